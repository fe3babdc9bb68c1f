/*
 * Builds the member row's views once in the constructor, fills them from a member in config1 and
 * places them in layoutSubviews. Rows are reused, so config1 replaces the avatar, name and tick on
 * each call. The mark is read at that moment: a member marked later shows its new tick once
 * config1 runs again.
 */
#include "kivora/team/createNewGroupCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

createNewGroupCell::createNewGroupCell(ui::TableViewCellStyle style, std::string reuseIdentifier, int type)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      type_(type),
      avatar_(ui::make<ui::ImageView>()),
      name_(ui::make<ui::Label>()),
      tick_(ui::make<ui::ImageView>()) {
    const double w = widget::screenWidth();
    setFrame({0, 0, w - 20, kHeight});
    setBackgroundColor(widget::colors::kRow);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    kr__makeRoundedWithRadius(*avatar_, 4);
    name_->setFont(widget::helveticaNeue(13));
    name_->setTextColor(ui::Color::white());
    contentView().addSubview(avatar_);
    contentView().addSubview(name_);
    contentView().addSubview(tick_);
    // Added once here, at y 49.5; adding it in config1 would stack another line at each reuse.
    contentView().layer().addSublayer(widget::ruleLayer({0, kHeight - 0.5, w - 20, 0.5}, widget::colors::kSecondary));
}

std::shared_ptr<createNewGroupCell> createNewGroupCell::cellWithTableView(ui::TableView& tableView,
                                                                         const std::string& reuseIdentifier,
                                                                         int type) {
    // A queued row keeps the type it was built with, whatever `type` says. One of another class
    // fails the cast and is replaced by a new row.
    auto cell = std::dynamic_pointer_cast<createNewGroupCell>(tableView.dequeueReusableCell(reuseIdentifier));
    if (!cell) cell = ui::make<createNewGroupCell>(ui::TableViewCellStyle::Default, reuseIdentifier, type);
    return cell;
}

void createNewGroupCell::config1(const std::shared_ptr<PlayerListModel>& member) {
    member_ = member;
    setImageWithURLString(*avatar_, member ? member->userImage : std::string(), ui::Image::named(kPlaceholderImage));
    name_->setText(member ? member->userName : std::string());
    // An id of -7 shows the tick, while 7, 0 and a null member do not.
    const bool marked = member && member->usersId < 0;
    tick_->setImage(ui::Image::named(marked ? kSelectedImage : kUnselectedImage));
}

void createNewGroupCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = widget::screenWidth();
    avatar_->setFrame({15, 10, 30, 30});
    // On a 375-point screen the name is 245 wide and ends at 300, 22 points before the tick at
    // 322.
    name_->setFrame({55, 10, w - 20 - 110, 30});
    tick_->setFrame({w - 53, 16, 18, 18});
}
