/*
 * Lays out a notice above two side-by-side buttons and copies a support contact when one of them
 * is tapped. The constructor builds and styles the subviews, create() connects the buttons once a
 * shared_ptr exists, and cellWithTabelView() either takes a queued row or loads a new one. Both
 * taps end in copyToPasteboard(), which also shows the toast. The hide flag drives button
 * visibility at once and the notice height at the next layout pass.
 */
#include "kivora/common/NodataTableViewCell.h"

#include <algorithm>

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/AppConfig.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Pasteboard.h"
#include "ui/TableView.h"

namespace {

constexpr const char* kBuildSupportChatId = "kivora_service";
constexpr const char* kBuildSupportQQ = "800012345";

std::shared_ptr<ui::Button> copyButton(const std::string& title) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb(253, 188, 7), ui::ControlState::Normal);
    return button;
}

}  // namespace

NodataTableViewCell::NodataTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      noticeLabel_(ui::make<ui::Label>()),
      weChatBtn_(copyButton("复制客服微信号")),
      qqBtn_(copyButton("复制客服QQ号")) {
    setFrame({0, 0, 320, kHeight});
    noticeLabel_->setTextAlignment(ui::TextAlignment::Center);
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setFont(ui::Font::systemFont(15));
    noticeLabel_->setTextColor(ui::Color::rgb(153, 153, 153));
    contentView().addSubview(noticeLabel_);
    contentView().addSubview(weChatBtn_);
    contentView().addSubview(qqBtn_);
}

std::shared_ptr<NodataTableViewCell> NodataTableViewCell::create() {
    auto cell = ui::make<NodataTableViewCell>();
    // Targets are added here and not in the constructor because addTarget is given the owning
    // pointer, which does not exist while the constructor runs.
    cell->weChatBtn_->addTarget(cell, &NodataTableViewCell::wechatPast, ui::ControlEvents::TouchUpInside);
    cell->qqBtn_->addTarget(cell, &NodataTableViewCell::qqPastClik, ui::ControlEvents::TouchUpInside);
    return cell;
}

std::shared_ptr<NodataTableViewCell> NodataTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    // A queued row comes back as it was left, with its earlier notice and button flag, so a screen
    // that needs other values has to set both again. An empty queue or a row of another type makes
    // the cast null and falls through to loading.
    if (auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<NodataTableViewCell>(kInterfaceFile, InterfaceFileEnd::First, &create);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void NodataTableViewCell::setNoticeStr(const std::string& notice) {
    noticeStr_ = notice;
    noticeLabel_->setText(notice);
}

void NodataTableViewCell::setIsShowQQAndWechat(bool flag) {
    isShowQQAndWechat_ = flag;
    weChatBtn_->setHidden(flag);
    qqBtn_->setHidden(flag);
    // The notice height depends on the flag, so hiding the buttons alone would leave the label at
    // its old size.
    setNeedsLayout();
}

void NodataTableViewCell::wechatPast(ui::Button&) { copyToPasteboard(supportChatId()); }

void NodataTableViewCell::qqPastClik(ui::Button&) { copyToPasteboard(supportQQ()); }

void NodataTableViewCell::copyToPasteboard(const std::string& contact) {
    // Replaces whatever the pasteboard held; the toast is attached to this row, not to the whole
    // screen.
    ui::Pasteboard::general().setString(contact);
    KivoraProgressHud::showProgressPaneWithString(contact + " 已复制到剪切版", *this);
}

std::string NodataTableViewCell::supportChatId() { return AppConfig::value("KIVORA_SUPPORT_CHAT_ID", kBuildSupportChatId); }

std::string NodataTableViewCell::supportQQ() { return AppConfig::value("KIVORA_SUPPORT_QQ", kBuildSupportQQ); }

void NodataTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The notice takes the whole row when the buttons are hidden, else the part above them.
    const ui::Rect area = contentView().bounds();
    constexpr double kInset = 15, kButtonHeight = 30, kGap = 8;
    const bool buttons = !isShowQQAndWechat_;
    // In a row 120 high with buttons, the notice gets 120 - 30 - 16 = 74, the buttons start at 82
    // and end at 112, and a gap of 8 remains below them. The clamp keeps the height from going
    // negative in a very low row.
    const double noticeHeight = buttons ? std::max(0.0, area.height() - kButtonHeight - 2 * kGap) : area.height();
    noticeLabel_->setFrame({kInset, 0, std::max(0.0, area.width() - 2 * kInset), noticeHeight});
    // Two insets and the middle gap come off before halving: a width of 320 gives (320 - 30 - 8) /
    // 2 = 141, so the second button starts at 164 and ends at 305, 15 short of the edge.
    const double buttonWidth = std::max(0.0, (area.width() - 2 * kInset - kGap) / 2);
    const double buttonY = noticeHeight + kGap;
    weChatBtn_->setFrame({kInset, buttonY, buttonWidth, kButtonHeight});
    qqBtn_->setFrame({kInset + buttonWidth + kGap, buttonY, buttonWidth, kButtonHeight});
}
