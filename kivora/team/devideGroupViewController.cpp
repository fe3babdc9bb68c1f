/*
 * Lists a team's groups and leads to the group editor, either for a tapped group or for a new one
 * whose first members are marked in the picker. Members are loaded with the view and again for
 * each new group; the groups are loaded at each appearance. A loader for each list decides whether
 * a reply replaces what is held, so a failure leaves the earlier records usable. Marks made in the
 * picker are read back through members_, which is why the picker must hold the same records as
 * this screen.
 */
#include "kivora/team/devideGroupViewController.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/team/GroupListCell.h"
#include "kivora/team/editGroupViewController.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// Read at each load, so a screen left open over New Year asks for the new year's members next
// time.
int currentYear() { return base::Calendar().components(base::now()).year; }

}  // namespace

KivoraRequestController& devideGroupViewController::requestController() {
    if (!request_) request_ = std::make_shared<KivoraRequestController>();
    return *request_;
}

void devideGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<devideGroupViewController>(shared_from_this());
    // The button's closure is kept by the screen's own button; a strong pointer in it would keep
    // the screen alive after it closes.
    std::weak_ptr<devideGroupViewController> weak = self;

    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    setRightButtonWithString(kNewTitle, [weak] {
        if (auto s = weak.lock()) s->newGroupClicked();
    }, kAccentColor);

    // The result is ignored, so a failure is silent at this point. The load is still needed:
    // openEditor hands members_ to the editor, and without it that list would be empty until "新建"
    // was pressed.
    loadMembers();

    const ui::Rect screen = ui::Screen::main().bounds();
    table_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.size.width, screen.size.height - navigationBarHeight() - 20}, ui::TableViewStyle::Plain);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setBackgroundColor(widget::colors::kRow);
    table_->setTableFooterView(ui::make<ui::View>());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(table_);
}

void devideGroupViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadGroups();
}

std::optional<devideGroupViewController::Groups> devideGroupViewController::groupsFromReply(
    const nlohmann::json* reply) {
    if (!reply || !reply->is_object() || !reply->contains("status")) return std::nullopt;
    Groups groups;
    ListReply::Rules rules;
    // A team without groups may come without the list.
    rules.missingIsEmpty = true;
    const auto taken = ListReply::read(
        reply, "datas",
        [&](const nlohmann::json& element) {
            // A group without its number would be edited or deleted as group 0; the default
            // groups are numbered 0 and below.
            if (!kv::wholeNumberAt(element, "groupId")) return false;
            auto group = std::make_shared<groupModel>();
            group->setValuesForKeysWithDictionary(element);
            groups.push_back(std::move(group));
            return true;
        },
        rules);
    // Nothing and an empty list mean different things to the caller: nothing is a failed load that
    // keeps the old groups, an empty list is a team without groups and clears the rows.
    if (!taken) return std::nullopt;
    return groups;
}

void devideGroupViewController::loadGroups() {
    // The groups shown stay until a list that reads replaces them.
    const auto ticket = groupsLoader_.reload();
    auto reply = requestController().TeamGroupList(teamID, matchID);
    // A reply without a status is refused here, so its msg is the reason.
    const bool statusless = reply && reply->is_object() && !reply->contains("status");
    const std::string why =
        ListReply::message(reply.get(), statusless ? StatusTest::PresentAndPositive : StatusTest::AtLeastZero);
    groupsLoader_.apply(ticket, groups_, groupsFromReply(reply.get()), why);
    // Reloaded after a failure too, since the failure row may have to appear. The table is missing
    // if the groups are loaded before viewDidLoad has built it.
    if (table_) table_->reloadData();
    // With no group shown the failure row says it; over rows a toast does.
    if (groupsLoader_.failed() && !showsFailureRow() && view())
        KivoraProgressHud::showProgressPaneWithString(groupsLoader_.failureText(), *view());
}

bool devideGroupViewController::loadMembers() {
    // A new list once one arrived: the records of the last load, and their marks, are dropped.
    const auto ticket = membersLoader_.reload();
    const auto reply = requestController().getLivenList(teamID, currentYear());
    // The number is also where a mark is kept, as a negative usersId, so a record without one
    // could not be marked. A missing reply becomes no list at all, which the loader takes as a
    // failure.
    auto members = reply ? ListReply::models<PlayerListModel>(
                               *reply, "datas", {},
                               [](const nlohmann::json& element) { return ListReply::numbered(element, "usersId"); })
                         : std::nullopt;
    const bool arrived = membersLoader_.apply(ticket, members_, std::move(members),
                                              reply ? ListReply::message(*reply) : std::string());
    // A picker left from an earlier opening must get the new records. Otherwise the user would
    // mark old ones, and memberPickerConfirmed, which looks in members_, would find nobody chosen.
    if (arrived && picker_) picker_->setMembers(members_);
    return arrived;
}

void devideGroupViewController::newGroupClicked() {
    // Without the members nobody could be marked: the failure is said instead of an empty picker.
    if (!loadMembers()) {
        if (view()) KivoraProgressHud::showProgressPaneWithString(membersLoader_.failureText(), *view());
        return;
    }
    // The picker is built once and shown again later. Its first list is set by hand because the
    // load above ran while there was no picker to receive it.
    if (!picker_) {
        auto self = std::static_pointer_cast<devideGroupViewController>(shared_from_this());
        picker_ = MemberPicker::make(kPickerCellType, kPickerReuseIdentifier, navigationBarHeight(),
                                     std::weak_ptr<MemberPickerOwner>(self));
        picker_->setMembers(members_);
    }
    // The view has no window while it is off screen, hence the fallback. `key` stays in scope
    // until the picker is shown, so the raw pointer taken from it remains valid.
    ui::Window* window = view()->window();
    auto key = ui::Application::shared().keyWindow();
    if (!window) window = key.get();
    if (window) picker_->showInWindow(*window);
}

void devideGroupViewController::memberPickerConfirmed() {
    if (!picker_) return;
    // Tested before the picker is dismissed, so with nobody marked it stays open under the message
    // and the user can go on choosing.
    if (!MemberPicker::anyMarked(members_)) {
        KivoraProgressHud::showProgressPaneWithString(kNoPlayerChosen, picker_->memberBackView());
        return;
    }
    picker_->dismiss();
    auto* nav = navigationController();
    if (!nav) return;
    auto editor = ui::make<editGroupViewController>();
    editor->titleStr = kNewGroupTitle;
    editor->teamID = teamID;
    editor->isNew = true;
    // The whole list goes along, unmarked members included; the marks in it tell the editor who
    // was chosen.
    editor->temCreateGroupArray = members_;
    nav->pushViewController(editor, true);
}

void devideGroupViewController::memberPickerCancelled() {
    // Marks are not cleared here: the next "新建" loads fresh, unmarked records.
    if (picker_) picker_->dismiss();
}

void devideGroupViewController::openEditor(const std::shared_ptr<groupModel>& group) {
    auto* nav = navigationController();
    // Only a missing group is refused. A groupId of 0 or below is a default group and opens like
    // the others.
    if (!nav || !group) return;
    auto editor = ui::make<editGroupViewController>();
    editor->titleStr = group->groupName;
    editor->model = group;
    editor->teamID = teamID;
    editor->groupID = group->groupId;
    editor->isNew = false;
    editor->editAllArray = members_;
    nav->pushViewController(editor, true);
}

// Groups already shown win over a failure: with three groups and a failed reload the table still
// has three rows. The row count, the cells and the heights all ask this one question, so that they
// agree on what row 0 is.
bool devideGroupViewController::showsFailureRow() const { return groups_.empty() && groupsLoader_.showsFailureFace(); }

int devideGroupViewController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : static_cast<int>(groups_.size());
}

std::shared_ptr<ui::TableViewCell> devideGroupViewController::cellForRow(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
    if (showsFailureRow()) {
        auto notice = NodataTableViewCell::cellWithTabelView(tableView);
        notice->setNoticeStr(groupsLoader_.failureText());
        notice->setBackgroundColor(widget::colors::kRow);
        return notice;
    }
    auto cell = GroupListCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end gets an empty cell instead of reading outside the list.
    cell->setGroup(row < groups_.size() ? groups_[row].get() : nullptr);
    return cell;
}

std::optional<double> devideGroupViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if (showsFailureRow()) return NodataTableViewCell::kHeight;
    return GroupListCell::kHeight;
}

void devideGroupViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The bound also covers a tap on the failure row: groups_ is empty then, so row 0 opens
    // nothing.
    if (row < groups_.size()) openEditor(groups_[row]);
}
