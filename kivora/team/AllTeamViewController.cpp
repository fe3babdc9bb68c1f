/*
 * Loads the memberships of one user into a table, opens a team from the user's own list and
 * changes the main team. A load runs from the refresh header through FindAllTeam to received,
 * where a ticket tells the latest load from older ones. A change of main team runs from
 * gaibianzhuqiudui through the alert to changeMainTeam, whose request works in the background, and
 * ends in mainTeamChanged, which loads the list again. Request callbacks hold the screen weakly,
 * so a reply that arrives after it has gone does nothing.
 */
#include "kivora/team/AllTeamViewController.h"

#include <nlohmann/json.hpp>

#include "base/Value.h"
#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/TeamViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

std::int64_t mainTeamOfCurrentUser() {
    // Without a current user the rows are given 0 as the main team.
    const auto user = CurrentUser::get();
    return user ? user->userBelongToMainTeam : 0;
}

// A membership is opened by its team's id (the nested team's when it comes with one): without it
// the row would open team 0.
bool numberedMembership(const nlohmann::json& element) {
    if (!element.is_object()) return false;
    const auto team = element.find("teamTeamMembersTeamInstance");
    // A nested team object decides alone: if its id does not pass, the outer id is not tried.
    // didSelectRow prefers the nested id in the same way, so the id checked here is the one that
    // gets opened.
    if (team != element.end() && team->is_object()) return ListReply::numbered(*team, "teamId");
    return ListReply::numbered(element, "teamMembersTeamId");
}

}  // namespace

AllTeamViewController::AllTeamViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
AllTeamViewController::~AllTeamViewController() = default;

bool AllTeamViewController::isOwnList() const {
    // userID is text and is parsed on each call, so the answer follows both the entry value and
    // the stored user.
    return base::integerValueOfText(userID) == ModelUser::shareUser()->usersId;
}

void AllTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);

    const auto self = std::static_pointer_cast<AllTeamViewController>(shared_from_this());
    const ui::Size size = ui::Screen::main().bounds().size;
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, size.width, size.height - (navigationBarHeight() + 20)},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(kTableColor);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    TweetFind2ViewCell::registerOn(*table_);
    view()->addSubview(table_);
    auto header =
        kit::RefreshHeader::attach(*table_, std::weak_ptr<AllTeamViewController>(self), &AllTeamViewController::FindAllTeam);
    // The loader gets the header before the first refresh starts, because that refresh leads to
    // FindAllTeam and its loader_.reload().
    loader_.attach(header, nullptr);
    header->beginRefreshing();

    // Decided once, while the view loads, so userID must be set before then for the plus to
    // appear.
    if (isOwnList()) {
        // The screen owns its navigation item and thereby the button, so a strong capture would be
        // a cycle.
        const std::weak_ptr<AllTeamViewController> weak = self;
        navigationItem().setRightBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kCreateImage), [weak] {
            if (auto s = weak.lock()) s->createTeam();
        }));
    }
}

void AllTeamViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kPageName);
    // On the first appearance viewDidLoad has just begun a refresh, and startPullDown leaves a
    // running one alone; on later appearances this call is what reloads the list.
    startPullDown();
}

void AllTeamViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kPageName);
}

kit::RefreshControl* AllTeamViewController::pullDownControl() const {
    // The header is not kept in a field, so it is looked up among the table's subviews. Before
    // viewDidLoad there is no table and the result is null.
    if (table_)
        for (const auto& v : table_->subviews())
            if (auto* header = dynamic_cast<kit::RefreshHeader*>(v.get())) return header;
    return nullptr;
}

void AllTeamViewController::startPullDown() {
    // A load under way already brings the list up to date.
    if (auto* header = pullDownControl(); header && !header->isRefreshing()) header->beginRefreshing();
}

void AllTeamViewController::createTeam() {
    auto* nav = navigationController();
    if (!nav) return;
    auto page = ui::make<CreatTeamController>();
    // Set before the push, so the page has it by the time it appears.
    page->isfromallteam = true;
    nav->pushViewController(page, true);
}

void AllTeamViewController::FindAllTeam() {
    // Each load takes its own ticket and both callbacks carry it, so received can recognise a
    // reply that a newer load has overtaken.
    const auto ticket = loader_.reload();
    const std::weak_ptr<AllTeamViewController> weak = std::static_pointer_cast<AllTeamViewController>(shared_from_this());
    API::getPath(
        kListPath, {{"userId", userID}},
        [weak, ticket](const APIRequestOperation& op) {
            if (auto self = weak.lock()) self->received(ticket, &op.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto self = weak.lock()) self->received(ticket, nullptr);
        });
}

// A null reply means that the request itself failed. The text is only borrowed for this call and
// must not be kept.
void AllTeamViewController::received(const ListLoader::Ticket& ticket, const std::string* reply) {
    // An overtaken reply is still counted by the loader, but it touches neither the rows nor the
    // table.
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    // A membership that does not read is left out; a refusal or a text that does not read keeps
    // the rows, and a reply without the list lists no team.
    auto rows = reply ? ListReply::models<ModelTeamMembers>(*reply, "datas", {}, numberedMembership) : std::nullopt;
    // The rows are copied here because the call to apply below moves them away. After a failed
    // load the wrapper keeps the last list that could be read.
    if (rows) {
        wrapperteamnumber_ = std::make_shared<WrappersTeamMembers>();
        wrapperteamnumber_->datas = *rows;
    }
    const bool applied = loader_.apply(ticket, allteamarray_, std::move(rows), reply ? ListReply::message(*reply) : "");
    // Needed after a failure too: with no rows held, the failure row may have to appear.
    table_->reloadData();
    // The pane is for failures that the loader does not show in the list, so the same text does
    // not appear twice.
    if (!applied && loader_.failed() && !loader_.showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
}

// The row count, the cell and the height all ask this one question, so they agree on what the
// table shows. A successful load without teams is no failure and gives zero rows.
bool AllTeamViewController::showsFailureRow() const { return allteamarray_.empty() && loader_.showsFailureFace(); }

int AllTeamViewController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : static_cast<int>(allteamarray_.size());
}

std::shared_ptr<ui::TableViewCell> AllTeamViewController::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    if (showsFailureRow()) {
        auto notice = NodataTableViewCell::cellWithTabelView(tableView);
        notice->setNoticeStr(loader_.failureText());
        notice->setIsShowQQAndWechat(true);
        notice->setBackgroundColor(kTableColor);
        return notice;
    }
    auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
        tableView.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier, indexPath));
    if (!cell) cell = TweetFind2ViewCell::loadFromInterfaceFile();
    cell->setDelegte(std::static_pointer_cast<AllTeamViewController>(shared_from_this()));
    cell->userid = userID;
    // The cast turns a negative row into a huge number, so the single comparison below rejects it
    // as well. A row past the list is returned without being filled.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < allteamarray_.size()) cell->getmodelfromallteam(allteamarray_[row], mainTeamOfCurrentUser());
    return cell;
}

std::optional<double> AllTeamViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if (showsFailureRow()) return NodataTableViewCell::kHeight;
    return TweetFind2ViewCell::kRowHeight;
}

void AllTeamViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto* nav = navigationController();
    // The bounds check also covers a tap on the failure row, since that row exists only while the
    // array is empty.
    if (!isOwnList() || row >= allteamarray_.size() || !nav) return;
    const ModelTeamMembers& membership = *allteamarray_[row];
    // The pitch chooser finds its way back to the team form by this flag.
    if (auto app = KivoraApplication::shared()) app->isfromsecondpage = true;
    auto page = ui::make<TeamViewController>();
    page->teamID = std::to_string(membership.teamTeamMembersTeamInstance ? membership.teamTeamMembersTeamInstance->teamId
                                                                         : membership.teamMembersTeamId);
    nav->pushViewController(page, true);
}

void AllTeamViewController::gaibianzhuqiudui(const std::shared_ptr<ModelTeamMembers>& membership) {
    if (!membership) return;
    // The alert later reports just a button index, so the membership is kept here until the answer
    // comes. A newer question replaces it.
    modelteam_ = membership;
    ui::make<CustomAlertView>(kChangeTitle, kChangeMessage,
                              std::weak_ptr<ui::AlertViewDelegate>(
                                  std::static_pointer_cast<AllTeamViewController>(shared_from_this())),
                              std::string(kCancel), std::vector<std::string>{kConfirm})
        ->show();
}

void AllTeamViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is the confirm button, the one after cancel; any other answer changes nothing.
    if (index != 1 || !modelteam_) return;
    changeMainTeam(modelteam_->teamMembersTeamId);
}

void AllTeamViewController::changeMainTeam(std::int64_t teamId) {
    changeHud_ = std::make_shared<KivoraProgressHud>();
    // It leaves the view by itself once hidden: a completion holding it would be a cycle that
    // outlives the screen when the hide never ends.
    changeHud_->setRemoveFromSuperViewOnHide(true);
    view()->addSubview(changeHud_);
    auto request = std::make_shared<KivoraRequestController>();
    // Shared between the background work, which writes it, and the completion, which reads it
    // afterwards. Both hold it by value, so it outlives this method.
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<AllTeamViewController> weak = std::static_pointer_cast<AllTeamViewController>(shared_from_this());
    // The operation writes "teamChanged" itself, on this background queue.
    changeHud_->showAnimated(
        true, [request, result, teamId] { *result = request->changeMianTeamWithTeamId(teamId); },
        [weak, result, teamId] {
            if (auto self = weak.lock()) self->mainTeamChanged(teamId, *result);
        });
}

void AllTeamViewController::mainTeamChanged(std::int64_t teamId, const std::string& result) {
    // "0" is the only success; any other result is itself the text shown to the user.
    if (result != "0") {
        KivoraProgressHud::showProgressPaneWithString(result, *view());
        return;
    }
    // The live user is replaced, not changed in place: other threads may be reading it. The
    // stored record is left as it is; the next launch brings the server's main team.
    if (auto user = CurrentUser::get()) {
        auto changed = std::make_shared<ModelUser>(*user);
        changed->userBelongToMainTeam = teamId;
        CurrentUser::set(changed);
    }
    FindAllTeam();
    // Redraws the rows already held without waiting for the load just started. cellForRow reads
    // the main team from CurrentUser, so this must come after the new user is set.
    table_->reloadData();
}
