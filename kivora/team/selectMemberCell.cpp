/*
 * Shows one group member with a tick and hands out reusable rows. The tick is worked out once per
 * fill from the sign of the id, so after the owner changes a record it must call config again for
 * the row to follow.
 */
#include "kivora/team/selectMemberCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

selectMemberCell::selectMemberCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      avatar_(ui::make<ui::ImageView>()),
      name_(ui::make<ui::Label>()),
      tick_(ui::make<ui::ImageView>()) {
    const double w = widget::screenWidth();
    // The row is 20 points narrower than the screen; the rule below and layoutSubviews subtract
    // the same 20, so change them together.
    setFrame({0, 0, w - 20, kHeight});
    setBackgroundColor(widget::colors::kRow);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    kr__makeRoundedWithRadius(*avatar_, 4);
    name_->setFont(widget::helveticaNeue(13));
    name_->setTextColor(ui::Color::white());
    name_->setTextAlignment(ui::TextAlignment::Left);
    contentView().addSubview(avatar_);
    contentView().addSubview(name_);
    contentView().addSubview(tick_);
    contentView().layer().addSublayer(widget::ruleLayer({0, kHeight - 0.5, w - 20, 0.5}, widget::colors::kSecondary));
}

std::shared_ptr<selectMemberCell> selectMemberCell::cellWithTableView(ui::TableView& tableView,
                                                                     const std::string& reuseIdentifier) {
    auto cell = std::dynamic_pointer_cast<selectMemberCell>(tableView.dequeueReusableCell(reuseIdentifier));
    if (!cell) cell = ui::make<selectMemberCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    return cell;
}

void selectMemberCell::config(const memberModel& member) {
    // The copy keeps the sign as it was at this fill.
    member_ = member;
    setImageWithURLString(*avatar_, member.userImage, ui::Image::named(kPlaceholderImage));
    name_->setText(member.userName);
    // Zero counts as unpicked: ids 0 and 5 get the unselected image, -5 the selected one.
    tick_->setImage(ui::Image::named(member.usersId < 0 ? kSelectedImage : kUnselectedImage));
}

void selectMemberCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = widget::screenWidth();
    avatar_->setFrame({15, 10, 30, 30});
    // On a 320-point screen the row is 300 wide: the name spans 55 to 245 and the tick 267 to 285,
    // 15 points from the row's edge.
    name_->setFrame({55, 10, w - 20 - 110, 30});
    tick_->setFrame({w - 20 - 33, 16, 18, 18});
}
