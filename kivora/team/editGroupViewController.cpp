/*
 * Edits one group through three lists of shared member records: those shown and saved, those found
 * on loading, and those offered by the picker. The entry fields must be set before the view loads,
 * because viewDidLoad() fills the lists from them and then builds the controls. A negative id is
 * the picker's mark: confirming adds the marked candidates, and ids are made absolute again before
 * a request. Saving an existing group sends the difference between the loaded and the shown
 * members, while a new group sends the shown ones. Save and delete both end in showReply(), which
 * decides whether the editor closes.
 */
#include "kivora/team/editGroupViewController.h"

#include <cstdlib>

#include "base/Text.h"
#include "base/Timer.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/editMemberCell.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

constexpr ui::Color kCaptionGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kDeleteRed = ui::Color::rgb(230, 108, 108);
constexpr ui::Color kDeleteTitle = ui::Color::rgb(229, 229, 229);

// Strips the picker's mark, so -7 and 7 name the same member. A null record gives 0, which is why
// the callers test for null themselves.
std::int64_t absoluteId(const std::shared_ptr<PlayerListModel>& m) { return m ? std::llabs(m->usersId) : 0; }

// Finds id 2 in a record marked -2 as well. The null test comes first, or an empty entry would
// pass for a member with id 0.
bool holdsAbsoluteId(const editGroupViewController::Members& list, std::int64_t id) {
    for (const auto& m : list)
        if (m && absoluteId(m) == id) return true;
    return false;
}

// Keeps the list's order and drops null entries, so {3, -2} gives 3, 2, and that is the order a
// new group's ids are handed to the request in.
std::vector<std::int64_t> absoluteIds(const editGroupViewController::Members& list) {
    std::vector<std::int64_t> ids;
    for (const auto& m : list)
        if (m) ids.push_back(absoluteId(m));
    return ids;
}

std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const char* text) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setFont(widget::helveticaNeue(13));
    label->setTextColor(kCaptionGrey);
    return label;
}

}  // namespace

// Made on first use and then kept, so showReply() asks the object that made the request for its
// failure text.
KivoraRequestController& editGroupViewController::requestController() {
    if (!request_) request_ = std::make_shared<KivoraRequestController>();
    return *request_;
}

void editGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The save action holds the editor weakly; a strong pointer in a button of the editor's own
    // would keep the editor alive after it closes.
    std::weak_ptr<editGroupViewController> weak =
        std::static_pointer_cast<editGroupViewController>(shared_from_this());
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(titleStr);
    setRightButtonWithString(kSaveTitle, [weak] {
        if (auto s = weak.lock()) s->save();
    }, kAccentColor);
    // Comes before buildScreen(), since the table built there takes its rows from members_ and
    // nothing afterwards in this method reloads it.
    loadMembers();
    buildScreen();
}

// Fills the list of members shown and, for an existing group, the baseline that save() compares
// with. An existing group's members appear in team order: a team of {4, 2, 9, 1} and group items
// {1, 2, 5} give 2, 1. Member 5 is in neither list, so a save never reports it as removed.
void editGroupViewController::loadMembers() {
    members_.clear();
    loaded_.clear();
    if (isNew) {
        for (const auto& m : temCreateGroupArray) {
            // Zero and positive ids carry no mark, so these members were not chosen for the new
            // group.
            if (!m || m->usersId >= 0) continue;
            // Writes to the record shared with whoever handed it over, so the mark disappears from
            // that list as well.
            m->usersId = -m->usersId;
            members_.push_back(m);
        }
        return;
    }
    // Without a group to compare with, both lists stay empty.
    if (!model) return;
    for (const auto& m : editAllArray) {
        if (!m) continue;
        bool inGroup = false;
        // Both sides are made absolute, so a mark left on a team record doesn't hide a member of
        // the group.
        for (const auto& item : model->groupItems) inGroup = inGroup || std::llabs(item.usersId) == absoluteId(m);
        if (!inGroup) continue;
        members_.push_back(m);
        // The same record goes into both lists. From here on just members_ changes; loaded_ stays
        // as it is for the editor's life.
        loaded_.push_back(m);
    }
}

void editGroupViewController::buildScreen() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.size.width;
    // T is the height left to the content. The table starts at 130 and is T - 180 high, so it ends
    // at T - 50, exactly where the delete bar begins.
    const double T = screen.size.height - navigationBarHeight() - 20;
    auto self = std::static_pointer_cast<editGroupViewController>(shared_from_this());
    // The editor owns the two buttons and the buttons own their actions, so a strong pointer in an
    // action would close a cycle.
    std::weak_ptr<editGroupViewController> weak = self;
    auto& root = *view();

    root.addSubview(caption({15, 15, W - 30, 20}, kNameCaption));
    root.layer().addSublayer(widget::ruleLayer({0, 44.5, W, 0.5}, widget::colors::kSecondary));
    auto nameRow = ui::make<ui::View>(ui::Rect{0, 45, W, 40});
    nameRow->setBackgroundColor(widget::colors::kRow);
    nameField_ = ui::make<ui::TextField>(ui::Rect{15, 0, W - 30, 40});
    nameField_->setAttributedPlaceholder(
        ui::AttributedString(kNameCaption, {.font = widget::helveticaNeue(15), .color = widget::colors::kSecondary}));
    nameField_->setFont(widget::helveticaNeue(15));
    nameField_->setTextColor(ui::Color::white());
    nameField_->setTextAlignment(ui::TextAlignment::Left);
    nameField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    nameField_->setAdjustsFontSizeToFitWidth(true);
    // titleStr is the heading in both modes but the group's name in just one, so a new group
    // starts with an empty field.
    nameField_->setText(isNew ? std::string() : titleStr);
    nameRow->addSubview(nameField_);
    root.addSubview(nameRow);
    // Added after the name row, because the line covers the row's last half point, from 84.5 to
    // 85.
    root.layer().addSublayer(widget::ruleLayer({0, 84.5, W, 0.5}, widget::colors::kSecondary));

    root.addSubview(caption({15, 100, (W - 30) / 2, 20}, kMembersCaption));
    // Spans 85 to 130, filling the band between the name row and the table.
    addButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{W - 50, 85, 50, 45});
    addButton_->setTitle(std::string(kAddTitle), ui::ControlState::Normal);
    addButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    addButton_->setTitleColor(kCaptionGrey, ui::ControlState::Highlighted);
    if (auto* title = addButton_->titleLabel()) title->setFont(widget::helveticaNeue(13));
    addButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->addMembersClicked(); },
                          ui::ControlEvents::TouchUpInside);
    root.addSubview(addButton_);

    table_ = ui::make<ui::TableView>(ui::Rect{0, 130, W, T - 180}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setTableFooterView(ui::make<ui::View>());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    root.addSubview(table_);

    auto bar = ui::make<ui::View>(ui::Rect{0, T - 50, W, 50});
    bar->setBackgroundColor(widget::colors::kRow);
    deleteButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{15, 7.5, W - 30, 35});
    deleteButton_->setTitle(std::string(kDeleteGroupTitle), ui::ControlState::Normal);
    deleteButton_->setBackgroundColor(kDeleteRed);
    deleteButton_->setTitleColor(kDeleteTitle, ui::ControlState::Normal);
    deleteButton_->setTitleColor(kCaptionGrey, ui::ControlState::Highlighted);
    if (auto* title = deleteButton_->titleLabel()) title->setFont(widget::helveticaNeue(13));
    deleteButton_->layer().setCornerRadius(4);
    deleteButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->deleteGroupClicked(); },
                             ui::ControlEvents::TouchUpInside);
    bar->addSubview(deleteButton_);
    root.addSubview(bar);
}

// --- Members ------------------------------------------------------------------------------------

void editGroupViewController::removeMember(const std::shared_ptr<PlayerListModel>& member) {
    if (!member) return;
    // The sign counts: the given record's id as it is now.
    const std::int64_t id = member->usersId;
    // Takes out every entry with this id and leaves loaded_ alone, which is how save() can later
    // tell that a loaded member was removed.
    std::erase_if(members_, [id](const auto& m) { return m && m->usersId == id; });
    table_->reloadData();
}

// Both kinds of removal change members_ and nothing else. The two modes part again in save(),
// where a new group has no baseline to compare with.
void editGroupViewController::deleteEditMember(const std::shared_ptr<PlayerListModel>& member) { removeMember(member); }
void editGroupViewController::deleteNewMember(const std::shared_ptr<PlayerListModel>& member) { removeMember(member); }

void editGroupViewController::addMembersClicked() {
    // Rebuilt on each tap, since members added or removed in the meantime change who can be
    // offered.
    candidates_.clear();
    for (const auto& m : isNew ? temCreateGroupArray : editAllArray) {
        if (!m) continue;
        bool listed = false;
        // Signed ids are enough here: members_ was filled from this same list, so a listed member
        // is the same record with the same sign.
        for (const auto& shown : members_) listed = listed || (shown && shown->usersId == m->usersId);
        if (listed) continue;
        // A member added as -4 and then removed still carries -4. Without this it would come up
        // already marked, and confirming would add it without a tap.
        if (m->usersId < 0) m->usersId = -m->usersId;
        candidates_.push_back(m);
    }
    // The picker is made once; later taps just give it the new candidates.
    if (!picker_) {
        auto self = std::static_pointer_cast<editGroupViewController>(shared_from_this());
        picker_ = MemberPicker::make(kPickerCellType, kPickerReuseIdentifier, navigationBarHeight(),
                                     std::weak_ptr<MemberPickerOwner>(self));
    }
    picker_->setMembers(candidates_);
    // Prefers the window the editor is in and falls back to the key window. The shared pointer in
    // key keeps that window alive until the picker is shown; with neither window nothing appears.
    ui::Window* window = view()->window();
    auto key = ui::Application::shared().keyWindow();
    if (!window) window = key.get();
    if (window) picker_->showInWindow(*window);
}

void editGroupViewController::memberPickerConfirmed() {
    // Adds in candidate order, not in the order of the taps: with 2, 3, 4 offered and 4 tapped
    // before 2, the list gains -2, -4. The marks stay on and are stripped when the ids are sent.
    for (const auto& m : candidates_)
        if (m && m->usersId < 0) members_.push_back(m);
    table_->reloadData();
    if (picker_) picker_->dismiss();
}

void editGroupViewController::memberPickerCancelled() {
    // Marks set before cancelling stay on the records; the next addMembersClicked() clears them.
    if (picker_) picker_->dismiss();
}

// --- Saving and deleting ------------------------------------------------------------------------

editGroupViewController::Changes editGroupViewController::changesOf(const Members& loaded, const Members& members) {
    Changes changes;
    Members kept;
    // Compares by absolute id. Loaded {1, 2} and shown {1, -4, 3} give removed 2 and added 4, 3.
    // Member 2 removed and then picked again is shown as -2, still counts as kept and appears in
    // neither result.
    for (const auto& m : loaded) {
        if (!m) continue;
        if (holdsAbsoluteId(members, absoluteId(m))) kept.push_back(m);
        else changes.removed.push_back(absoluteId(m));
    }
    for (const auto& m : members)
        if (m && !holdsAbsoluteId(kept, absoluteId(m))) changes.added.push_back(absoluteId(m));
    return changes;
}

void editGroupViewController::save() {
    // Just negative ids are turned away here. A new group has id 0 and must get through.
    if (groupID < 0) return toast(kDefaultGroupNotEditable);
    // Ends the text input before the name is read from the field.
    view()->endEditing(true);
    const std::string name = nameField_->text();
    // Tests for an empty text and nothing more, so a name of blanks is sent as it is.
    if (name.empty()) return toast(kNameMissing);
    if (stringContainsEmoji(name)) return toast(kNameHasEmoji);

    if (isNew) {
        if (members_.empty()) return;
        showReply(requestController().createNewGroup(teamID, name, absoluteIds(members_)));
        return;
    }
    // Worked out afresh on each save against the members as loaded, so a second try after a failed
    // one sends the full difference again.
    const Changes changes = changesOf(loaded_, members_);
    showReply(requestController().updateGroup(teamID, groupID, name, changes.removed, changes.added));
}

void editGroupViewController::deleteGroupClicked() {
    // Asked before the id, because a new group also has id 0 and would otherwise get the default
    // group's message.
    if (isNew) return toast(kGroupNotCreated);
    if (groupID <= 0) return toast(kDefaultGroupNotDeletable);
    auto self = std::static_pointer_cast<editGroupViewController>(shared_from_this());
    // Only asks; the request goes out from clickedButtonAtIndex() once the confirming button is
    // pressed.
    ui::make<CustomAlertView>("", kDeleteQuestion, std::weak_ptr<ui::AlertViewDelegate>(self), kDeleteCancel,
                              std::vector<std::string>{kDeleteConfirm})
        ->show();
}

void editGroupViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The confirming title is the sole other button, so its index is the first one; cancelling
    // does nothing.
    if (index == alert.firstOtherButtonIndex()) sendDelete();
}

void editGroupViewController::sendDelete() { showReply(requestController().deleteGroup(groupID)); }

// Three outcomes leave the editor open: no reply, a body that gives no envelope, and a negative
// status. Any other status, 0 included, shows the msg and starts the timed close.
void editGroupViewController::showReply(const std::optional<std::string>& reply) {
    if (!reply) return toast(requestController().requestFailMsg());
    auto envelope = DataWrapper::objectFromJSON(*reply);
    // An unreadable body is shown as it came; an empty one would make an empty toast, so the
    // failure text takes its place.
    if (!envelope) return toast(reply->empty() ? requestController().requestFailMsg() : *reply);
    // A refused save or delete keeps the editor open with the name and members as they are.
    if (envelope->status < 0) return toast(KivoraResponseUnpacker::refusalAnswer(envelope->msg, {}));
    const std::string& text = envelope->msg;
    toast(text);
    // Picks the time the toast stays, by length in UTF-16 units, so the editor doesn't close over
    // a message still being read. An empty msg counts as short.
    const double delay = base::utf16Length(text) < KivoraProgressHud::kDetailFromLength
                             ? KivoraProgressHud::kTitleDuration
                             : KivoraProgressHud::kDetailDuration;
    // The editor owns the timer, so the timer's action holds the editor weakly, as the buttons do.
    std::weak_ptr<editGroupViewController> weak =
        std::static_pointer_cast<editGroupViewController>(shared_from_this());
    // A later reply replaces the pending close, so one editor closes once.
    popTimer_ = base::Timer::scheduled(delay, false, [weak](base::Timer&) {
        auto s = weak.lock();
        if (!s) return;
        // In the meantime the user may have gone back or opened another screen. Popping without
        // this test would then take away the wrong one.
        if (auto* nav = s->navigationController(); nav && nav->topViewController() == s.get())
            nav->popViewController(true);
    });
}

void editGroupViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// --- The member list ----------------------------------------------------------------------------

int editGroupViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(members_.size()); }

std::shared_ptr<ui::TableViewCell> editGroupViewController::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    auto cell = editMemberCell::cellWithTableView(tableView, kMemberReuseIdentifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the list gives the cell a null member instead of reading outside the
    // vector.
    auto member = row < members_.size() ? members_[row] : nullptr;
    if (isNew) cell->newConfig(member);
    else cell->config(member);
    cell->setDelegate(std::weak_ptr<deleteCellDelegate>(
        std::static_pointer_cast<editGroupViewController>(shared_from_this())));
    return cell;
}

std::optional<double> editGroupViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}
