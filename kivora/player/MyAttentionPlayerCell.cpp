/*
 * Builds and fills one table row for a followed player. cellWithTableView hands out a queued or
 * new row whose subviews the constructor has laid out, and configModel then puts a record into
 * them. A reused row keeps its former player's content until configModel runs, so the two calls
 * belong together. The rule and area text take their colours from MyAttentionTeamCell, so a change
 * there shows here too.
 */
#include "kivora/player/MyAttentionPlayerCell.h"

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/player/MyAttentionTeamCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

MyAttentionPlayerCell::MyAttentionPlayerCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : BaseTableViewCell(style, reuseIdentifier) {
    const double w = widget::screenWidth();
    setSelectedBackgroundView(ui::make<ui::View>());
    layer().addSublayer(widget::ruleLayer({0, 79.5, w, 0.5}, MyAttentionTeamCell::kLineColor));
    icon_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 60, 60});
    icon_->layer().setCornerRadius(5);
    icon_->layer().setMasksToBounds(true);
    name_ = setLabelWithFrame({87, 10, w - 142, 20}, widget::helveticaNeue(16), "", ui::Color::white(),
                              ui::TextAlignment::Left);
    // The age sits on the gender badge: the badge spans x 87 to 117 and the label 101 to 117. The
    // position badge follows after a gap of 4, at 121.
    sex_ = ui::make<ui::ImageView>(ui::Rect{87, 36, 30, 12});
    age_ = setLabelWithFrame({101, 36, 16, 11}, widget::helveticaNeue(11), "", ui::Color::white(),
                             ui::TextAlignment::Left);
    position_ = ui::make<ui::ImageView>(ui::Rect{121, 36, 30, 12});
    location_ = setLabelWithFrame({87, 55, w - 172, 15}, widget::helveticaNeue(12), "", MyAttentionTeamCell::kGrey,
                                  ui::TextAlignment::Left);
    // The order matters: age_ is added after sex_, so the number is drawn above the badge.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{icon_, name_, sex_, age_, position_, location_})
        contentView().addSubview(v);
}

std::shared_ptr<MyAttentionPlayerCell> MyAttentionPlayerCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<MyAttentionPlayerCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    return ui::make<MyAttentionPlayerCell>(ui::TableViewCellStyle::Default, kReuseIdentifier);
}

std::string MyAttentionPlayerCell::ageText(const std::string& birthday) {
    const auto date = getNormalDateFromString(birthday);
    return date ? BaseViewFromXib::ageWithDateOfBirth(date) : kUnknownAge;
}

void MyAttentionPlayerCell::configModel(const MyAttentionPlayerModel& player) {
    setImageWithURLString(*icon_, player.userImage, ui::Image::named(kPlaceholder));
    name_->setText(player.userName);
    // Any gender value other than 0 gets the male picture.
    sex_->setImage(ui::Image::named(player.userGender != 0 ? kMaleImage : kFemaleImage));
    age_->setText(ageText(player.userBirthday));
    // Stays null when there is no LocationUtil and is set below all the same, so a reused row
    // drops the former player's badge.
    std::shared_ptr<ui::Image> position;
    if (auto util = LocationUtil::shareInstance()) position = util->getPositionIconById(player.position);
    position_->setImage(position);
    location_->setText(FindTeamTableViewCell::areaText(player.userAreaId));
}
