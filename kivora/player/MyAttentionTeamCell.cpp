/*
 * Builds and fills one table row for a followed team and passes taps on its contact button to a
 * delegate. cellWithTableView supplies a queued or new row, configModel copies the team into
 * model_ and shows it, and a later tap sends that record on. The delegate is not set here: whoever
 * fills the table has to assign it after getting the row, or the button does nothing.
 */
#include "kivora/player/MyAttentionTeamCell.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/player/AttentionTeamCellDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

MyAttentionTeamCell::MyAttentionTeamCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : BaseTableViewCell(style, reuseIdentifier) {
    const double w = widget::screenWidth();
    setSelectedBackgroundView(ui::make<ui::View>());
    layer().addSublayer(widget::ruleLayer({0, 79.5, w, 0.5}, kLineColor));
    icon_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 60, 60});
    // Half of the 60-point side, which together with the masking makes the logo a circle.
    icon_->layer().setCornerRadius(30);
    icon_->layer().setMasksToBounds(true);
    name_ = setLabelWithFrame({87, 10, w - 172, 20}, widget::helveticaNeue(16), "", ui::Color::white(),
                              ui::TextAlignment::Left);
    number_ = setLabelWithFrame({87, 35, 120, 15}, widget::helveticaNeue(12), "", kGrey, ui::TextAlignment::Left);
    location_ =
        setLabelWithFrame({87, 55, w - 172, 15}, widget::helveticaNeue(12), "", kGrey, ui::TextAlignment::Left);
    // The button starts at w - 85, exactly where the name and area labels end (87 + w - 172), and
    // leaves 15 points at the right. On a screen 375 wide it covers 290 to 360.
    contact_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 85, 27, 70, 25});
    contact_->setTitle(std::string(kContact), ui::ControlState::Normal);
    contact_->setTitleColor(widget::colors::kAccent, ui::ControlState::Normal);
    contact_->titleLabel()->setFont(widget::helveticaNeue(13));
    contact_->layer().setCornerRadius(2.5);
    contact_->layer().setBorderWidth(0.5);
    contact_->layer().setBorderColor(widget::colors::kAccent);
    // model_ is read at the time of the tap, so a reused row reports the team it was last filled
    // with. If the delegate is gone by then, the tap is dropped.
    contact_->addTarget([this](ui::Control&) {
        if (auto d = delegate.lock()) d->contactCapitain(model_);
    }, ui::ControlEvents::TouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{icon_, name_, number_, location_, contact_})
        contentView().addSubview(v);
}

std::shared_ptr<MyAttentionTeamCell> MyAttentionTeamCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<MyAttentionTeamCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    return ui::make<MyAttentionTeamCell>(ui::TableViewCellStyle::Default, kReuseIdentifier);
}

std::string MyAttentionTeamCell::areaName(std::int64_t areaId) {
    std::string name;
    if (auto util = LocationUtil::shareInstance())
        if (auto location = util->locationWithLocationId(areaId))
            name = location->areaName(LocationUtil::sharedParentLookup());
    // An area whose name comes out as the text "(null)" is treated like an unknown one.
    return name == "(null)" ? std::string() : name;
}

void MyAttentionTeamCell::configModel(const MyAttentionTeamModel& team) {
    model_ = team;
    setImageWithURLString(*icon_, team.teamImage, ui::Image::named(kPlaceholder));
    name_->setText(team.teamName);
    number_->setText("球员数：" + std::to_string(team.memberCount) + "人");
    location_->setText(areaName(team.teamAreaId));
}
