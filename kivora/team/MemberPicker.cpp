/*
 * Builds the pop-up's views once and turns taps into sign changes on the shared member records.
 * The factory creates the object, stores the owner and then lays out the views; after that
 * setMembers fills the table and showInWindow puts both layers up. A row tap or select-all changes
 * the records and reloads the table, which draws its ticks from them again. Confirm and cancel are
 * merely passed to the owner, which has to call dismiss itself.
 */
#include "kivora/team/MemberPicker.h"

#include <cstdlib>

#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/createNewGroupCell.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

namespace {

constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kCancelRed = ui::Color::rgb(225, 70, 89);
// The tab bar and the margin the panel leaves below it, besides the bar and the status bar.
constexpr double kTabBarHeight = 49;
constexpr double kBottomMargin = 150;
// Also part of the table's height: the 98 taken off there is this 42 plus the 56 of the button
// strip, so the two must change together.
constexpr double kHeaderHeight = 42;

std::shared_ptr<ui::Button> button(const char* title, double fontSize) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom);
    b->setTitle(std::string(title), ui::ControlState::Normal);
    if (auto* label = b->titleLabel()) label->setFont(widget::helveticaNeue(fontSize));
    return b;
}

// A null record gives 0, the same as a record whose usersId is 0, so callers test for null before
// comparing.
std::int64_t absoluteId(const std::shared_ptr<PlayerListModel>& m) { return m ? std::llabs(m->usersId) : 0; }

}  // namespace

// Building waits until make_shared has returned, because weak_from_this is empty inside the
// constructor and the handlers and table links would then point at nothing. A picker constructed
// directly has no views, and its accessors would dereference null.
std::shared_ptr<MemberPicker> MemberPicker::make(int cellType, std::string reuseIdentifier, double barHeight,
                                                 std::weak_ptr<MemberPickerOwner> owner) {
    auto picker = std::make_shared<MemberPicker>(cellType, std::move(reuseIdentifier));
    picker->owner_ = std::move(owner);
    picker->build(barHeight);
    return picker;
}

MemberPicker::MemberPicker(int cellType, std::string reuseIdentifier)
    : cellType_(cellType), reuseIdentifier_(std::move(reuseIdentifier)) {}

void MemberPicker::build(double barHeight) {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.size.width;
    // On a 375 by 667 screen with a 44 point bar this is 667 - 49 - 64 - 150 = 404, the 20 being
    // the status bar.
    const double H = screen.size.height - kTabBarHeight - (barHeight + 20) - kBottomMargin;
    // The views belong to the picker and hold these handlers; a strong pointer in them would form
    // a cycle and the picker would never be freed.
    std::weak_ptr<MemberPicker> weak = weak_from_this();

    dim_ = ui::make<ui::View>(ui::Rect{0, 0, W, screen.size.height});
    dim_->setBackgroundColor(ui::Color::black());
    dim_->setAlpha(0.7);
    dim_->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->cancel();
    }));

    panel_ = ui::make<ui::View>(ui::Rect{10, 70, W - 20, H});
    panel_->setBackgroundColor(widget::colors::kPanel);
    panel_->setClipsToBounds(true);
    panel_->layer().setCornerRadius(3);
    panel_->layer().setShadowColor(ui::Color::black());
    panel_->layer().setShadowRadius(50);
    panel_->layer().setShadowOpacity(1);

    // Leaves 50 points free on both sides, the width of the select-all button, so the centred
    // title sits in the middle of the panel.
    auto title = ui::make<ui::Label>(ui::Rect{50, 0, W - 70 - 50, kHeaderHeight});
    title->setText(kTitle);
    title->setFont(widget::helveticaNeue(15));
    title->setTextColor(kGrey);
    title->setTextAlignment(ui::TextAlignment::Center);
    panel_->addSubview(title);

    selectAll_ = button(kSelectAllTitle, 13);
    selectAll_->setFrame({W - 20 - 50, 0, 50, kHeaderHeight});
    selectAll_->setTitleColor(widget::colors::kAccent, ui::ControlState::Normal);
    selectAll_->setTitleColor(kGrey, ui::ControlState::Highlighted);
    selectAll_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->selectAll(); },
                          ui::ControlEvents::TouchUpInside);
    panel_->addSubview(selectAll_);
    panel_->layer().addSublayer(widget::ruleLayer({0, kHeaderHeight - 0.5, W - 20, 0.5}, widget::colors::kSecondary));

    // Ends at 42 + H - 98 = H - 56, exactly where the rule above the buttons is drawn.
    table_ = ui::make<ui::TableView>(ui::Rect{0, kHeaderHeight, W - 20, H - 98}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(widget::colors::kPanel);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setTableFooterView(ui::make<ui::View>());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(weak_from_this()));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(weak_from_this()));
    panel_->addSubview(table_);

    panel_->layer().addSublayer(widget::ruleLayer({0, H - 56, W - 20, 0.5}, widget::colors::kSecondary));
    // The 45 is three gaps of 15: left, between and right. With W = 375 each button is 155 wide,
    // cancel from 15 to 170 and confirm from 185 to 340 in a panel of 355.
    const double buttonWidth = (W - 20 - 45) / 2;
    cancel_ = button(kCancelTitle, 15);
    cancel_->setFrame({15, H - 46, buttonWidth, 36});
    cancel_->setBackgroundColor(ui::Color::clear());
    cancel_->setTitleColor(kCancelRed, ui::ControlState::Normal);
    cancel_->layer().setBorderWidth(1);
    cancel_->layer().setBorderColor(kCancelRed);
    cancel_->layer().setCornerRadius(2.5);
    cancel_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->cancel(); },
                       ui::ControlEvents::TouchUpInside);
    panel_->addSubview(cancel_);

    confirm_ = button(kConfirmTitle, 15);
    confirm_->setFrame({15 + buttonWidth + 15, H - 46, buttonWidth, 36});
    confirm_->setBackgroundColor(widget::colors::kAccent);
    confirm_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    confirm_->layer().setCornerRadius(2.5);
    confirm_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->confirm(); },
                        ui::ControlEvents::TouchUpInside);
    panel_->addSubview(confirm_);
}

// Copies pointers, not records, so marks made here show in the owner's list too. The reload is
// needed because the table keeps no link to the vector.
void MemberPicker::setMembers(Members members) {
    members_ = std::move(members);
    table_->reloadData();
}

void MemberPicker::showInWindow(ui::Window& window) {
    // The panel goes in second so that it lies above the dim layer and receives its own taps
    // instead of cancelling.
    window.addSubview(dim_);
    window.addSubview(panel_);
}

void MemberPicker::dismiss() {
    panel_->removeFromSuperview();
    dim_->removeFromSuperview();
}

bool MemberPicker::isShown() const { return panel_->superview() != nullptr; }

// Flips the tapped record, then assigns its value to the others with the same absolute id: tapping
// the second of {-5, 5} gives {-5, -5}. Assigning instead of negating keeps a record listed twice
// from flipping back. An id of 0 has no negative and stays unmarked; a null entry or an index past
// the end is ignored.
void MemberPicker::toggleMark(Members& members, std::size_t index) {
    if (index >= members.size() || !members[index]) return;
    auto& tapped = *members[index];
    tapped.usersId = -tapped.usersId;
    const std::int64_t id = std::llabs(tapped.usersId);
    for (auto& m : members)
        if (m && absoluteId(m) == id) m->usersId = tapped.usersId;
}

// Flips positive ids alone, so repeating it changes nothing and rows already marked stay marked.
void MemberPicker::markAll(Members& members) {
    for (auto& m : members)
        if (m && m->usersId > 0) m->usersId = -m->usersId;
}

bool MemberPicker::anyMarked(const Members& members) {
    for (const auto& m : members)
        if (m && m->usersId < 0) return true;
    return false;
}

void MemberPicker::selectAll() {
    markAll(members_);
    table_->reloadData();
}

void MemberPicker::confirm() {
    // An owner that is already gone makes the button do nothing; the picker does not keep it
    // alive.
    if (auto owner = owner_.lock()) owner->memberPickerConfirmed();
}

void MemberPicker::cancel() {
    if (auto owner = owner_.lock()) owner->memberPickerCancelled();
}

int MemberPicker::numberOfRows(ui::TableView&, int) { return static_cast<int>(members_.size()); }

std::shared_ptr<ui::TableViewCell> MemberPicker::cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = createNewGroupCell::cellWithTableView(tableView, reuseIdentifier_, cellType_);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->config1(row < members_.size() ? members_[row] : nullptr);
    return cell;
}

std::optional<double> MemberPicker::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void MemberPicker::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    toggleMark(members_, static_cast<std::size_t>(indexPath.row));
    // Reloads the whole table and not just the tapped row, since the same member may be listed in
    // other rows.
    tableView.reloadData();
}
