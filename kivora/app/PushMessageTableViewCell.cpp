#include "kivora/app/PushMessageTableViewCell.h"

#include "base/DateFormatter.h"
#include "kivora/app/PushMessageCategories.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/model/ModelMessageContent.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kRowColor = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kBadgeColor = ui::Color::rgb(225, 70, 89);
constexpr ui::Color kSecondaryTextColor = ui::Color::rgb(153, 153, 153);

// Team messages of this type come from a team and show its picture under the category's name.
constexpr std::int64_t kTeamSentType = 62;
constexpr int kKivoraCategory = 3;
constexpr int kTeamCategory = 4;

std::shared_ptr<ui::Label> label(double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>();
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(color);
    return l;
}

std::shared_ptr<ui::Button> badge() {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom);
    b->setBackgroundColor(kBadgeColor);
    b->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    if (auto* title = b->titleLabel()) title->setFont(ui::Font::systemFont(11));
    b->setUserInteractionEnabled(false);
    b->setHidden(true);
    return b;
}

}  // namespace

PushMessageTableViewCell::PushMessageTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      nameLabel_(label(15, ui::Color::white())),
      iconImageView_(ui::make<ui::ImageView>()),
      detaileLabel_(label(13, kSecondaryTextColor)),
      messageNumButton_(badge()),
      timeLabel_(label(12, kSecondaryTextColor)),
      redButton_(badge()) {
    setFrame({0, 0, 320, 70});
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    detaileLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             iconImageView_, nameLabel_, timeLabel_, detaileLabel_, messageNumButton_, redButton_})
        contentView().addSubview(view);
}

std::shared_ptr<PushMessageTableViewCell> PushMessageTableViewCell::create() {
    return ui::make<PushMessageTableViewCell>();
}

std::shared_ptr<PushMessageTableViewCell> PushMessageTableViewCell::cellWithTableView(ui::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<PushMessageTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (!cell) cell = objectOfInterfaceFile<PushMessageTableViewCell>(kInterfaceFile, InterfaceFileEnd::First, &create);
    cell->setBackgroundColor(kRowColor);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void PushMessageTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView().bounds().size.width;
    iconImageView_->setFrame({12, 10, 50, 50});
    messageNumButton_->setFrame({50, 4, 18, 18});
    redButton_->setFrame({56, 6, 8, 8});
    nameLabel_->setFrame({74, 14, w - 74 - 110, 20});
    timeLabel_->setFrame({w - 112, 14, 100, 18});
    detaileLabel_->setFrame({74, 38, w - 74 - 12, 18});
    kr__makeRounded(*messageNumButton_);
    kr__makeRounded(*redButton_);
}

std::string PushMessageTableViewCell::stringFromDate(const std::optional<base::Date>& date) {
    static const base::DateFormatter formatter(kDatePattern);
    return date ? formatter.format(*date) : std::string();
}

void PushMessageTableViewCell::showImageNamed(const std::string& name) {
    // A picture still loading for the row's previous message must not replace this one.
    cancelCurrentImageLoad(*iconImageView_);
    iconImageView_->setImage(ui::Image::named(name));
}

void PushMessageTableViewCell::showServerPicture() {
    setImageWithURLString(*iconImageView_, messageModel_->messageImgUrl, ui::Image::named(kPlaceholderImage));
}

void PushMessageTableViewCell::setHomePageIndex(std::int32_t index) {
    homePageIndex_ = index;
    redButton_->setHidden(true);
    kr__makeRounded(*messageNumButton_);
    messageNumButton_->setHidden(messageNum_ <= 0);
    if (messageNum_ > 0) messageNumButton_->setTitle(std::to_string(messageNum_), ui::ControlState::Normal);

    detaileLabel_->setText(messageModel_ ? messageModel_->messageTitle : std::string());
    timeLabel_->setText(messageModel_ ? stringFromDate(messageModel_->messageTime) : std::string());

    const PushMessageCategory* category = pushMessageCategoryAt(index);
    nameLabel_->setText(category ? std::string(category->name) : std::string());
    showImageNamed(category ? std::string(category->icon) : std::string());
}

void PushMessageTableViewCell::setSecondaryIndex(std::int32_t index) {
    kr__makeRoundedWithRadius(*iconImageView_, 3);
    secondaryIndex_ = index;
    messageNumButton_->setHidden(true);
    redButton_->setHidden(true);
    kr__makeRounded(*messageNumButton_);
    kr__makeRounded(*redButton_);
    if (!messageModel_) {
        nameLabel_->setText("");
        detaileLabel_->setText("");
        timeLabel_->setText("");
        showImageNamed("");
        return;
    }

    auto content = messageModel_->content();
    detaileLabel_->setText(content ? content->msg : std::string());
    timeLabel_->setText(stringFromDate(messageModel_->messageTime));
    nameLabel_->setText(messageModel_->messageTitle);

    if (index < 0 || index >= kPushMessageCategoryCount) return;
    if (index < kKivoraCategory) {
        showServerPicture();
    } else if (index == kKivoraCategory) {
        showImageNamed("news_kivora_bg@2x");
    } else if (messageModel_->messageType == kTeamSentType) {
        showServerPicture();
        nameLabel_->setText(std::string(pushMessageCategoryAt(kTeamCategory)->name));
    } else {
        showImageNamed("noticeLogo");
    }

    if (messageModel_->messageState == 0) redButton_->setHidden(false);
}

std::shared_ptr<ui::TableView> PushMessageTableViewCell::makeTable(double barHeight,
                                                                   std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                                   std::weak_ptr<ui::TableViewDelegate> delegate) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, screen.size.width, screen.size.height - (barHeight + 20)},
                                         ui::TableViewStyle::Plain);
    table->setTableFooterView(ui::make<ui::View>());
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    return table;
}
