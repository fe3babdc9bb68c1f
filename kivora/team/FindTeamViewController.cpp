/*
 * Loads one team by its id into a two-row table and handles what the user does with it: following,
 * writing to the captain, and opening the schedule, roster and album. viewDidLoad builds the bar
 * and the table and then sends the load; the reply fills teamAllInfo_, and the handlers do nothing
 * useful until it is there. Follow changes wait in a queue and are sent one at a time; each answer
 * updates isFollow in the record, which the header row and the contact bar go by. sourceVC decides
 * which bars appear and which notices are posted, so it and teamID must be set before the view
 * loads.
 */
#include "kivora/team/FindTeamViewController.h"

#include <cstdio>

#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamHeadTableViewCell.h"
#include "kivora/team/FindTeamMiddleTableViewCell.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// How a successful follow change shows, by the page's source: the notice posted for a follow and
// for an unfollow (none when empty) and whether the contact bar follows the change.
struct SourceRule {
    std::int32_t source;
    const char* followed;
    const char* unfollowed;
    bool movesContactBar;
};
// Source 3 posts one notice for both directions, source 4 a different one for each. An invitation
// (2) has no row, so a follow made there posts nothing and leaves the bars alone. The empty
// strings are tested by their first character, so a null must not be put in their place.
constexpr SourceRule kSourceRules[] = {
    {0, "", "", false},
    {1, "", "", true},
    {3, kivora::notification::kAttentionTeamChange, kivora::notification::kAttentionTeamChange, true},
    {4, kivora::notification::kChangeAttentionUI, kivora::notification::kCancleAttentionUI, true},
};

// Gives null for a source without a row, which the caller has to check. The pointer leads into the
// constant table and stays valid.
const SourceRule* ruleFor(std::int32_t source) {
    for (const auto& rule : kSourceRules)
        if (rule.source == source) return &rule;
    return nullptr;
}

// The sourceVC value that leaves out the apply button, adds the answer bar and keeps the contact
// bar from showing after the load.
constexpr std::int32_t kInvitation = 2;

}  // namespace

FindTeamViewController::FindTeamViewController() = default;
FindTeamViewController::~FindTeamViewController() = default;

// Needs a shared_ptr that already owns the page, so it cannot be used from the constructor. The
// callbacks below turn the result into a weak_ptr, so a pending request does not keep a closed
// page alive.
std::shared_ptr<FindTeamViewController> FindTeamViewController::self() {
    return std::static_pointer_cast<FindTeamViewController>(shared_from_this());
}

std::int64_t FindTeamViewController::teamNumber() const { return base::integerValue(teamID); }

// On a 480-point screen with a 44-point bar this is 480 - (44 + 20) = 416, the height used in the
// examples below.
double FindTeamViewController::contentHeight() const {
    return ui::Screen::main().bounds().height() - (navigationBarHeight() + 20);
}

// The order matters: sendNextFollow uses followHud_ without a check, and the load's reply reloads
// mainTableView_ without one, so both must exist before the request goes out.
void FindTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    followHud_ = std::make_shared<KivoraProgressHud>();
    setNavigationBar();
    creatUI();
    netRequest();
}

void FindTeamViewController::setNavigationBar() {
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // navigationRightBtn_ stays null on an invitation; code that touches the button has to check
    // for that, as the apply panel's does.
    if (sourceVC == kInvitation) return;
    navigationRightBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 80, 44});
    navigationRightBtn_->setTitle(kApplyTitle, ui::ControlState::Normal);
    navigationRightBtn_->setTitleColor(ui::Color::lightGray(), ui::ControlState::Highlighted);
    navigationRightBtn_->addTarget(std::weak_ptr<FindTeamViewController>(self()),
                                   &FindTeamViewController::applyToJoinTeam, ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(navigationRightBtn_));
}

void FindTeamViewController::creatUI() {
    const double width = ui::Screen::main().bounds().width();
    const auto me = self();
    mainTableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, width, contentHeight()}, ui::TableViewStyle::Plain);
    mainTableView_->setBackgroundColor(ui::Color::clear());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setTableFooterView(ui::make<ui::View>());
    mainTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    mainTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(mainTableView_);
    if (sourceVC != kInvitation) return;
    // With a content height of 416 the bar starts at 416 - 55 = 361. layoutTable then cuts the
    // table to the same 361, so the last row can scroll clear of the bar.
    agreeView_ = AgreeOrRejectView::initWithFrame(
        ui::Rect{0, contentHeight() - kAnswerBarHeight, width, kAnswerBarHeight});
    agreeView_->setDelegate(std::weak_ptr<AgreeOrRejectViewDelegate>(me));
    view()->addSubview(agreeView_);
    layoutTable();
    view()->bringSubviewToFront(agreeView_.get());
}

// A failed request and an unreadable reply both end in `failed`, which leaves teamAllInfo_ null;
// nothing here tries again. The callbacks hold the page weakly, so an answer that arrives after
// the page is gone is dropped.
void FindTeamViewController::netRequest() {
    auto& overlay = *progressHud();
    view()->bringSubviewToFront(progressHud().get());
    overlay.setLabelText(kLoadingText);
    overlay.show(true);
    const std::weak_ptr<FindTeamViewController> weak = self();
    auto failed = [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->progressHud()->setLabelText(kLoadFailed);
        s->progressHud()->hide(true, kLoadFailedHide);
    };
    API::getPath(
        kLoadPath, {{"teamId", teamID}},
        [weak, failed](const APIRequestOperation& op) {
            auto s = weak.lock();
            if (!s) return;
            // A reply that does not read is a failed load: the two rows stay empty.
            auto info = WrapperTeamAllInfo::objectFromJSON(op.responseString());
            if (!info) return failed();
            s->progressHud()->hide(true);
            s->teamAllInfo_ = std::move(info);
            // Uses the record just stored, so it must follow the assignment above: `info` is empty
            // once moved. The bar appears without animation here because the page is only now
            // being filled.
            if (s->sourceVC != kInvitation && s->teamAllInfo_->isFollow != 0) s->showContactBar(false);
            s->mainTableView_->reloadData();
        },
        [failed](const APIRequestOperation&, int) { failed(); });
}

// Without a navigation controller the screen is simply dropped.
void FindTeamViewController::push(std::shared_ptr<ui::ViewController> screen) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

// --- Follow --------------------------------------------------------------------------------------

void FindTeamViewController::FindFollowTeam(const std::string& teamId) {
    // Counts the tap itself, before changeFollow finds out whether the team has loaded.
    kit::Services::analytics().event(kFollowEvent);
    changeFollow(true, teamId);
}

void FindTeamViewController::FindCancleFollowTeam(const std::string& teamId) { changeFollow(false, teamId); }

void FindTeamViewController::changeFollow(bool follow, const std::string& teamId) {
    // Nothing loaded, nothing to follow: the button goes back.
    if (!teamAllInfo_) return redrawHeader();
    // Follows this page's team; an unfollow takes the id the header hands in.
    pendingFollows_.push_back({follow, follow ? teamID : teamId});
    // While a change is running the new one only waits. A follow and then a quick unfollow are
    // thus sent in that order, the second after the first has been answered.
    if (!followRunning_) sendNextFollow();
}

// Takes the oldest change and comes back here after its answer, until the queue is empty and
// followRunning_ is cleared. That flag is what lets changeFollow start the next round, so each
// path that ends the chain while the page lives must clear it.
void FindTeamViewController::sendNextFollow() {
    if (pendingFollows_.empty()) {
        followRunning_ = false;
        return;
    }
    followRunning_ = true;
    const FollowChange change = pendingFollows_.front();
    pendingFollows_.pop_front();
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    // The work block holds the controller and the result text by shared_ptr and never touches the
    // page, so it can finish even if the page is closed meanwhile.
    auto request = requestVC_;
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<FindTeamViewController> weak = self();
    followHud_->showAnimated(
        true,
        [request, result, change] {
            // The failure text is read from the same controller straight after the call. Two
            // changes running on it at once could mix up their messages, which is one reason for
            // the queue.
            const auto answer = change.follow ? request->followTeam(change.teamId) : request->unfollowTeam(change.teamId);
            *result = answer ? *answer : request->requestFailMsg();
        },
        [weak, result, follow = change.follow] {
            auto s = weak.lock();
            if (!s) return;
            // The answer is written to the record before the next change starts, so a refused
            // change puts the button back to the latest confirmed state.
            s->followAnswered(follow, *result);
            s->sendNextFollow();
        });
}

// Only the text "1" counts as success; anything else is shown to the user as it came. teamAllInfo_
// is used unchecked because changeFollow queues nothing before the load and the record is not
// cleared afterwards.
void FindTeamViewController::followAnswered(bool follow, const std::string& result) {
    serverResult_ = result;
    if (result != "1") {
        // Refused: the button goes back to what the team's record says.
        redrawHeader();
        return KivoraProgressHud::showProgressPaneWithString(result, *view());
    }
    // Has to come before the bar is moved: the end of hideContactBar's animation reads isFollow to
    // decide whether the bar may go.
    teamAllInfo_->isFollow = follow ? 1 : 0;
    const auto* rule = ruleFor(sourceVC);
    if (rule) {
        const char* notice = follow ? rule->followed : rule->unfollowed;
        if (*notice) base::NotificationCenter::defaultCenter().post(notice);
        if (rule->movesContactBar) follow ? showContactBar(true) : hideContactBar();
    }
    KivoraProgressHud::showProgressPaneWithString(follow ? kFollowed : kUnfollowed, *view());
}

// Reloading row 0 runs cellForRow again, which hands the record to the header and so undoes a
// button state the server did not confirm.
void FindTeamViewController::redrawHeader() {
    if (mainTableView_) mainTableView_->reloadRows({ui::IndexPath::forRow(0, 0)}, ui::TableViewRowAnimation::None);
}

// --- Contact bar ---------------------------------------------------------------------------------

void FindTeamViewController::layoutTable() {
    double height = contentHeight();
    if (sourceVC == kInvitation) height -= kAnswerBarHeight;
    else if (chartView_ && chartView_->superview()) height -= kContactShrink;
    ui::Rect frame = mainTableView_->frame();
    frame.size.height = height;
    mainTableView_->setFrame(frame);
}

void FindTeamViewController::showContactBar(bool animated) {
    if (!chartView_) {
        const double width = ui::Screen::main().bounds().width();
        // With a content height of 416 the bar runs from 378 to 414, leaving 2 points to the
        // table, which ends at 376, and 2 to the bottom.
        chartView_ = ui::make<ui::Label>(ui::Rect{15, contentHeight() - 38, width - 30, 36});
        chartView_->setText(kContactTitle);
        chartView_->setFont(widget::helveticaNeue(13));
        chartView_->setTextColor(widget::colors::kBar);
        chartView_->setBackgroundColor(widget::colors::kAccent);
        chartView_->setTextAlignment(ui::TextAlignment::Center);
        kr__makeRoundedWithRadius(*chartView_, 3);
        chartView_->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(std::weak_ptr<FindTeamViewController>(self()), &FindTeamViewController::leaveMessage);
        chartView_->addGestureRecognizer(tap);
    }
    // The label is made once and reused, and hideContactBar leaves it at alpha 0, so it has to be
    // made opaque again.
    chartView_->setAlpha(1);
    if (!chartView_->superview()) view()->addSubview(chartView_);
    if (!animated) return layoutTable();
    ui::View::animate(kContactAnimation, [this] { layoutTable(); });
}

void FindTeamViewController::hideContactBar() {
    if (!chartView_ || !chartView_->superview()) return;
    const std::weak_ptr<FindTeamViewController> weak = self();
    ui::View::animate(
        kContactAnimation,
        [this] {
            // layoutTable would not do here: the bar keeps its superview until the fade ends and
            // would still be counted. The full height is set directly instead.
            ui::Rect frame = mainTableView_->frame();
            frame.size.height = contentHeight();
            mainTableView_->setFrame(frame);
            chartView_->setAlpha(0);
        },
        [weak](bool) {
            auto s = weak.lock();
            // A follow that came back meanwhile keeps its bar.
            if (!s || !s->teamAllInfo_ || s->teamAllInfo_->isFollow != 0) return;
            // Removed first, so that layoutTable no longer leaves room for it.
            s->chartView_->removeFromSuperview();
            s->layoutTable();
        });
}

// Opens a chat with the team's leader; a team without one opens nothing, though the tap has been
// counted.
void FindTeamViewController::leaveMessage() {
    kit::Services::analytics().event(kContactEvent);
    const auto* leader = teamAllInfo_ ? teamAllInfo_->leader.get() : nullptr;
    if (!leader) return;
    auto chat = ui::make<ContactCapitainViewController>();
    chat->capitainID = leader->usersId;
    chat->capitainName = leader->userName;
    push(chat);
}

// --- Links ---------------------------------------------------------------------------------------

void FindTeamViewController::FindJumpToMyGameView() {
    if (!teamAllInfo_) return;
    auto schedule = ui::make<KivoraMyGameView>();
    schedule->mtitle = kScheduleTitle;
    // The schedule takes the id as text, while the roster and the album get it as a number from
    // teamNumber().
    schedule->requetID = teamID;
    schedule->requestType = "teamId";
    schedule->isPersonalSchedulePage = false;
    schedule->isHistoryGameStyle = false;
    pushHidingBottomBar(schedule);
}

// Lists the leader, then the admins, then the members, leaving out null entries. Nobody is looked
// for twice, so a person in two lists appears twice. The title counts the finished list: a leader,
// 2 admins and 9 members give "大名单(12)".
void FindTeamViewController::FindJumpToPlayers() {
    if (!teamAllInfo_) return;
    auto roster = ui::make<KivoraNewPlayerListViewController>(0);
    if (teamAllInfo_->leader) roster->playerList.push_back(teamAllInfo_->leader);
    for (const auto* list : {&teamAllInfo_->admins, &teamAllInfo_->members})
        for (const auto& person : *list)
            if (person) roster->playerList.push_back(person);
    roster->teamID = teamNumber();
    char title[64];
    // The cast matches %lu in the format. Even a 20-digit count needs only 32 of the 64 bytes, the
    // three Chinese characters taking 9 in UTF-8.
    std::snprintf(title, sizeof title, kRosterTitle, static_cast<unsigned long>(roster->playerList.size()));
    roster->natitle = title;
    push(roster);
}

void FindTeamViewController::FindJumpToGalleryClick() {
    if (!teamAllInfo_) return;
    auto album = ui::make<PlayerAlbumViewController>();
    album->PlayerOrTeam = 1;
    album->teamId = teamNumber();
    pushHidingBottomBar(album);
}

// --- Table ---------------------------------------------------------------------------------------

int FindTeamViewController::numberOfRows(ui::TableView&, int) { return 2; }

// Also runs before the load, when both cells are handed a null record. The header has to stay at
// row 0, since redrawHeader reloads that row by its number.
std::shared_ptr<ui::TableViewCell> FindTeamViewController::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto head = FindTeamHeadTableViewCell::cellWithTableView(tableView);
        head->setDelegate(std::weak_ptr<FindTeamHeadTableViewCellDelegate>(self()));
        head->setTeamModel(teamAllInfo_);
        return head;
    }
    auto record = FindTeamMiddleTableViewCell::cellWithTableView(tableView);
    record->setTeamModel(teamAllInfo_);
    return record;
}

// Splits the rows the same way as cellForRow; a change to the row order has to be made in both.
std::optional<double> FindTeamViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.row == 0 ? FindTeamHeadTableViewCell::kHeight : FindTeamMiddleTableViewCell::kHeight;
}
