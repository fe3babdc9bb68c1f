/*
 * Shows the entries of a shared recommendation list from the fourth onwards and keeps their follow
 * marks current. Table rows are shifted by three against the list, and cells, marks and
 * lastOpened_ all use list positions. A follow marks its entry without waiting for the answer, and
 * a refusal takes the mark back. Follow changes made elsewhere arrive as notifications and are
 * applied to the entry opened last. The opener sets isTeam before the view loads, since the title
 * is chosen then.
 */
#include "kivora/player/MoreTeamOrPlayerViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FindPlayerTableViewCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "ui/Make.h"
#include "ui/Screen.h"

MoreTeamOrPlayerViewController::MoreTeamOrPlayerViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
MoreTeamOrPlayerViewController::~MoreTeamOrPlayerViewController() = default;

std::shared_ptr<MoreTeamOrPlayerViewController> MoreTeamOrPlayerViewController::self() {
    // Works only once a shared_ptr owns the page, which is why the wiring that uses it sits in
    // viewDidLoad and not in the constructor.
    return std::static_pointer_cast<MoreTeamOrPlayerViewController>(shared_from_this());
}

void MoreTeamOrPlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    user_ = ModelUser::shareUser();
    request_ = std::make_shared<KivoraRequestController>();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(isTeam ? kTeamsTitle : kPlayersTitle);
    const ui::Rect screen = ui::Screen::main().bounds();
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setTableFooterView(ui::make<ui::View>());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(table_);

    // The observers capture the page weakly, so a registered callback does not keep it alive.
    const std::weak_ptr<MoreTeamOrPlayerViewController> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    followed_ = center.addObserver(kivora::notification::kChangeAttentionUI, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->setAttention();
    });
    unfollowed_ = center.addObserver(kivora::notification::kCancleAttentionUI, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->cancleAttention();
    });
}

// The result points into the shared list's own storage, so writes through it change the record
// itself. Adding or removing entries can invalidate it; don't keep it beyond the immediate use. A
// missing list or an index outside it gives null.
FindTeamListModel::Row* MoreTeamOrPlayerViewController::entry(int index) {
    if (!teamListModel || index < 0 || static_cast<std::size_t>(index) >= teamListModel->RecommendMarr.size())
        return nullptr;
    return &teamListModel->RecommendMarr[static_cast<std::size_t>(index)];
}

// An index outside the list is ignored. Both record types have isFollow, so one generic lambda
// serves either.
void MoreTeamOrPlayerViewController::mark(int index, int isFollow) {
    if (auto* e = entry(index)) std::visit([isFollow](auto& r) { r.isFollow = isFollow; }, *e);
}

int MoreTeamOrPlayerViewController::numberOfRows(ui::TableView&, int) {
    const std::size_t all = teamListModel ? teamListModel->RecommendMarr.size() : 0;
    // The comparison comes before the subtraction because the sizes are unsigned: 2 - 3 would wrap
    // to a huge number. Five entries give two rows; three or fewer give none.
    return all > kShownElsewhere ? static_cast<int>(all - kShownElsewhere) : 0;
}

std::shared_ptr<ui::TableViewCell> MoreTeamOrPlayerViewController::cellForRow(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    const int index = indexPath.row + static_cast<int>(kShownElsewhere);
    // The list is used without a null check because numberOfRows reports no rows when there is
    // none.
    const FindTeamListModel::Row& row = teamListModel->RecommendMarr.at(index);
    if (const auto* team = std::get_if<FindTeamModel>(&row)) {
        auto cell = FindTeamTableViewCell::cellWithTabelView(tableView);
        cell->setDelegate(std::weak_ptr<FindTeamTableViewCellDelegate>(self()));
        cell->setSectionType(0);
        // This is the list index, not the table row: table row 0 passes 3. The cell reports it
        // back and mark uses it as it stands.
        cell->setRowNum(index);
        // The cell gets a copy of the record, so a mark set later in the list reaches the screen
        // only when the row is built again.
        cell->setTeamModel(std::make_shared<FindTeamModel>(*team));
        return cell;
    }
    auto cell = FindPlayerTableViewCell::cellWithTabelView(tableView);
    cell->setDelegate(std::weak_ptr<FindPlayerTableViewCellDelegate>(self()));
    cell->setSectionType(0);
    cell->setRowNum(index);
    cell->setPlayerModel(std::make_shared<FindPlayerModel>(std::get<FindPlayerModel>(row)));
    return cell;
}

std::optional<double> MoreTeamOrPlayerViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // Player rows use the team cell's height as well.
    return FindTeamTableViewCell::kHeight;
}

void MoreTeamOrPlayerViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Checked before anything else, so a signed-out tap leaves lastOpened_ unchanged and logs no
    // event.
    if (!user_ || !user_->isLogined()) return showLogin();
    const int index = indexPath.row + static_cast<int>(kShownElsewhere);
    const auto* row = entry(index);
    if (!row) return;
    // Stored before the page is pushed, because a follow change reported from there is applied to
    // this index.
    lastOpened_ = index;
    // The record's own type picks the page here, whereas follow goes by isTeam.
    if (const auto* team = std::get_if<FindTeamModel>(row)) {
        kit::Services::analytics().event(kTeamsEvent);
        auto page = ui::make<FindTeamViewController>();
        page->sourceVC = kTeamPageSource;
        page->teamID = std::to_string(team->teamId);
        pushHidingBottomBar(page);
        return;
    }
    const auto& player = std::get<FindPlayerModel>(*row);
    kit::Services::analytics().event(kPlayersEvent);
    auto page = ui::make<PlayerViewController>();
    page->isSub = true;
    page->sourceVC = kPlayerPageSource;
    page->userID = std::to_string(player.usersId);
    page->chartName = player.userName;
    pushHidingBottomBar(page);
}

void MoreTeamOrPlayerViewController::followTeam(const std::string& teamId) { follow(teamId); }
void MoreTeamOrPlayerViewController::attentionPlayerClick(const std::string& userId) { follow(userId); }

// The row reports its index after the id: the mark goes on at once and survives row reuse.
void MoreTeamOrPlayerViewController::returnTeamRowNum(int rowNum) { mark(rowNum, 1); }
void MoreTeamOrPlayerViewController::returnRowNum(int rowNum) { mark(rowNum, 1); }

void MoreTeamOrPlayerViewController::follow(const std::string& id) {
    // Copied so that the answer is handled as the kind that was requested, without reading the
    // page again.
    const bool team = isTeam;
    const std::weak_ptr<MoreTeamOrPlayerViewController> weak = self();
    follows_.follow(request_, team, id, [weak, team, id](const std::string& result) {
        auto s = weak.lock();
        // The page may be gone by the time the answer arrives; then there is nothing to update.
        if (!s) return;
        s->serverResult_ = result;
        const std::string text = RecommendedFollow::toastText(result, team);
        if (!text.empty()) KivoraProgressHud::showProgressPaneWithString(text, *s->view());
        // Nothing to redo on success: the entry was marked when the row reported its index.
        if (result == RecommendedFollow::kFollowed) return;
        // A refused follow did not happen: the entry of that id shows unfollowed again.
        if (!s->teamListModel) return;
        // Searched by id because the request carries no index. If an id occurs twice, both entries
        // are cleared.
        for (auto& row : s->teamListModel->RecommendMarr)
            std::visit([&id](auto& r) {
                std::int64_t rid;
                // The two record types name their id differently. if constexpr drops the branch
                // that does not fit, which a plain if would still have to compile.
                if constexpr (std::is_same_v<std::decay_t<decltype(r)>, FindTeamModel>)
                    rid = r.teamId;
                else
                    rid = r.usersId;
                // Ids are compared as decimal text, so 42 matches "42" but not "042".
                if (std::to_string(rid) == id) r.isFollow = 0;
            }, row);
        if (s->table_) s->table_->reloadData();
    });
}

void MoreTeamOrPlayerViewController::setAttention() {
    // The notification's content is not read; lastOpened_ alone decides the entry. After table row
    // 2 was opened, entry 5 is marked.
    if (teamListModel && teamListModel->RecommendMarr.size() > kShownElsewhere) mark(lastOpened_, 1);
    if (table_) table_->reloadData();
}

void MoreTeamOrPlayerViewController::cancleAttention() {
    // The counterpart of setAttention, clearing the mark on the same entry.
    if (teamListModel && teamListModel->RecommendMarr.size() > kShownElsewhere) mark(lastOpened_, 0);
    // Cells hold copies of their records, so the table has to be reloaded to show the change.
    if (table_) table_->reloadData();
}

void MoreTeamOrPlayerViewController::showLogin() { LoginViewController::presentOver(*this); }
