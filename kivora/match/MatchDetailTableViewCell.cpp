#include "kivora/match/MatchDetailTableViewCell.h"

#include "kivora/common/ColorFun.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

MatchDetailTableViewCell::MatchDetailTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier),
      iconImageView_(ui::make<ui::ImageView>()),
      cellName_(ui::make<ui::Label>()),
      playerCountLabel_(ui::make<ui::Label>()),
      detailsLabel_(ui::make<ui::Label>()) {
    setFrame({0, 0, widget::screenWidth(), kHeight});
    setBackgroundColor(ui::Color::clear());
    cellName_->setFont(widget::helveticaNeue(16));
    playerCountLabel_->setFont(widget::helveticaNeue(24));
    playerCountLabel_->setTextColor(ui::Color::white());
    playerCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    detailsLabel_->setFont(widget::helveticaNeue(13));
    detailsLabel_->setTextColor(ui::Color::rgb(199, 199, 199));
    detailsLabel_->setNumberOfLines(2);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{iconImageView_, cellName_, playerCountLabel_,
                                                                          detailsLabel_})
        contentView().addSubview(v);
}

std::shared_ptr<MatchDetailTableViewCell> MatchDetailTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<MatchDetailTableViewCell>(tableView.dequeueReusableCell(kIdentifier)))
        return cell;
    auto cell = lastObjectOfInterfaceFile<MatchDetailTableViewCell>(kInterfaceFile);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void MatchDetailTableViewCell::setIndex(std::int32_t index) {
    index_ = index;
    changeUI();
}

void MatchDetailTableViewCell::changeUI() {
    const BoxScoreKind& kind = PlayerBoxScoreManager::kind(index_);
    iconImageView_->setImage(ui::Image::named(kind.icon));
    cellName_->setText(kind.title);
    cellName_->setTextColor(colorForNameIndex(index_));
    detailsLabel_->setText(getDetails());
    playerCountLabel_->setText(std::to_string(playerCount_));
}

std::string MatchDetailTableViewCell::getDetails() {
    playerCount_ = 0;
    auto& store = PlayerBoxScoreManager::ShareTaskManager();
    std::string details;
    for (const auto& player : store.playerMarr()) {
        if (!player) continue;
        const auto n = PlayerBoxScoreManager::entries(*player, index_).size();
        if (n == 0) continue;
        if (!details.empty()) details += ",";
        details += player->playName + "(" + std::to_string(n) + ")";
        playerCount_ += static_cast<std::int32_t>(n);
    }
    return playerCount_ == 0 ? kNoData : details;
}

void MatchDetailTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    constexpr double kInset = 15, kIcon = 30, kCount = 60;
    iconImageView_->setFrame({kInset, 15, kIcon, kIcon});
    const double textX = kInset + kIcon + 12;
    const double textW = std::max(0.0, area.width() - textX - kCount - kInset);
    cellName_->setFrame({textX, 12, textW, 24});
    detailsLabel_->setFrame({textX, 40, textW, 40});
    playerCountLabel_->setFrame({area.width() - kInset - kCount, 0, kCount, area.height()});
}
