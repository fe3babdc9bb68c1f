/*
 * Fills, lays out and reuses one member row, and turns a tap on its button into a delegate call.
 * Both public fill methods go through show, which stores the member and a type number;
 * deleteClicked later reads those two to choose which delegate method to call. A tap therefore
 * reports whatever the last fill stored, so a row taken from the queue must be filled again before
 * it is shown.
 */
#include "kivora/team/editMemberCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kDeleteTitleColor = ui::Color::rgb(153, 153, 153);

}  // namespace

editMemberCell::editMemberCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      avatar_(ui::make<ui::ImageView>()),
      name_(ui::make<ui::Label>()),
      delete_(ui::make<ui::Button>(ui::ButtonType::Custom)) {
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(widget::colors::kRow);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    kr__makeRoundedWithRadius(*avatar_, 4);
    name_->setFont(widget::helveticaNeue(13));
    name_->setTextColor(ui::Color::white());
    delete_->setTitle(std::string(kDeleteTitle), ui::ControlState::Normal);
    delete_->setTitleColor(kDeleteTitleColor, ui::ControlState::Normal);
    if (auto* title = delete_->titleLabel()) title->setFont(widget::helveticaNeue(13));
    // The handler holds a bare this, so it is valid just while the cell lives. A shared pointer
    // here would let the cell own itself through its button.
    delete_->addTarget([this](ui::Control&) { deleteClicked(); }, ui::ControlEvents::TouchUpInside);
    contentView().addSubview(avatar_);
    contentView().addSubview(name_);
    contentView().addSubview(delete_);
    contentView().layer().addSublayer(widget::ruleLayer({0, kHeight - 0.5, w, 0.5}, widget::colors::kSecondary));
}

std::shared_ptr<editMemberCell> editMemberCell::cellWithTableView(ui::TableView& tableView,
                                                                 const std::string& reuseIdentifier) {
    // The cast gives null both when no row is queued and when the queued row is of another class;
    // either way a new row is made.
    auto cell = std::dynamic_pointer_cast<editMemberCell>(tableView.dequeueReusableCell(reuseIdentifier));
    if (!cell) cell = ui::make<editMemberCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    return cell;
}

void editMemberCell::config(const std::shared_ptr<PlayerListModel>& member) { show(member, false); }
void editMemberCell::newConfig(const std::shared_ptr<PlayerListModel>& member) { show(member, true); }

void editMemberCell::show(const std::shared_ptr<PlayerListModel>& member, bool isNew) {
    // A null member is accepted: the row then shows the placeholder and an empty name, and
    // deleteClicked ignores taps.
    member_ = member;
    memberType_ = isNew ? kNewMember : kGroupMember;
    setImageWithURLString(*avatar_, member ? member->userImage : std::string(), ui::Image::named(kPlaceholderImage));
    name_->setText(member ? member->userName : std::string());
}

void editMemberCell::deleteClicked() {
    auto owner = delegate();
    if (!owner || !member_) return;
    // The owner may redraw the list and so reuse this row: report a record it keeps alive.
    auto member = member_;
    // The initial type 0 never reaches the else branch, because member_ is still null before the
    // first fill and the check above returns.
    if (memberType_ == kGroupMember) owner->deleteEditMember(member);
    else owner->deleteNewMember(member);
}

void editMemberCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = widget::screenWidth();
    avatar_->setFrame({15, 10, 30, 30});
    // On a 320-point screen the name spans 55 to 265, leaving 5 points before the button at 270.
    name_->setFrame({55, 10, w - 110, 30});
    delete_->setFrame({w - 50, 0, 50, 45});
}
