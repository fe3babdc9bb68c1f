/*
 * The schedule screen for a team or a person: a table of match cards grouped by day, with a past
 * and a current tab. Opening the screen, tapping a tab or pulling the list takes a ticket from the
 * manager's loader and queues a job; one job runs at a time, fetching in the background and
 * applying the page on the main thread. The tab state tableType_ (1 past, 0 current) decides what
 * a reload asks for and which of the manager's two lists the table reads. Taps on a card push the
 * dressing room or the score sheet.
 */
#include "kivora/match/KivoraMyGameView.h"

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/KRView.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SwipeGestureRecognizer.h"

namespace {

// The matchType whose cards are 15 points lower than the others in rowHeight.
constexpr std::int64_t kGameActivity = 128;
constexpr ui::Color kAddTint = ui::Color::rgb(85, 85, 85);

// Text that does not start with a number, or a number too large for the type, gives 0. Trailing
// characters are ignored by stoll, so "12ab" gives 12.
std::int64_t integerOf(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Valid only while a shared_ptr owns the screen, so it cannot be used in a constructor. Callbacks
// take a weak pointer made from it and do not keep the screen alive.
std::shared_ptr<KivoraMyGameView> KivoraMyGameView::self() {
    return std::static_pointer_cast<KivoraMyGameView>(shared_from_this());
}

// A personal schedule is never another team's. An id that cannot be read counts as 0 and is
// compared as such.
bool KivoraMyGameView::isOtherTeamSchedule() const {
    if (!isTeamSchedule()) return false;
    return integerOf(requetID) != ModelUser::shareUser()->teamUserBelongToMainTeamInstance()->teamId;
}

// --- Set-up ----------------------------------------------------------------------------------

void KivoraMyGameView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    // The past list comes first. Another team's schedule gets no tabs below, so it stays on this
    // value. Nothing is loaded here; viewWillAppear does that once the manager exists.
    tableType_ = 1;
    if (isOtherTeamSchedule()) {
        setNavigationBarWithTitle(kOtherTeamTitle);
    } else {
        setUpTabs();
    }
    setUpAddButton();
    setUpList();
}

// Each direction needs a recognizer of its own, and both lead to the same handler, which tells
// them apart by direction.
void KivoraMyGameView::setUpTabs() {
    std::weak_ptr<KivoraMyGameView> weak = self();
    auto swipe = [&](ui::SwipeDirection direction) {
        auto recognizer = ui::make<ui::SwipeGestureRecognizer>();
        recognizer->setDirection(direction);
        recognizer->addTarget(weak, &KivoraMyGameView::SwipeGestureRecognizer);
        view()->addGestureRecognizer(recognizer);
        return recognizer;
    };
    leftSwipeGestureRecognizer_ = swipe(ui::SwipeDirection::Left);
    rightSwipeGestureRecognizer_ = swipe(ui::SwipeDirection::Right);

    indicator_ = KivoraIndicator::initWithNavigationIndicatorFrame(ui::Rect{0, 0, 120, 44}, 2, {kPastTab, kCurrentTab});
    navigationItem().setTitleView(indicator_);
    // Selected before the screen listens, so this selection loads nothing.
    indicator_->highLightIndicatorAtIndex(0);
    // Must stay after the first selection: the manager is created later, in setUpList, and a load
    // started from here would use it before it exists.
    indicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
}

void KivoraMyGameView::setUpAddButton() {
    // There is no button on a personal schedule, nor for a user who is neither captain nor
    // administrator of the team shown.
    if (isPersonalSchedulePage) return;
    if (!ModelUser::shareUser()->isCaptainOrAdminOfTeam(integerOf(requetID))) return;
    std::weak_ptr<KivoraMyGameView> weak = self();
    // The screen holds the button through its navigation item, so a strong capture would tie the
    // two together and neither would be released.
    auto item = getBarButtonItemWithImage(ui::Image::named(kAddImage), [weak] {
        if (auto s = weak.lock()) s->addGameSchedule();
    });
    item->setTintColor(kAddTint);
    navigationItem().setRightBarButtonItem(item);
}

void KivoraMyGameView::setUpList() {
    const ui::Rect screen = ui::Screen::main().bounds();
    tableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - navigationBarHeight() - 20},
                                         ui::TableViewStyle::Plain);
    auto me = self();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    // Registered for the interface file's sake; rows are always built afresh (makeRow).
    tableView_->registerCellFactory(kReuseIdentifier, [] {
        return MyGameCell::initHistoryCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier, nullptr);
    });
    view()->addSubview(tableView_);

    progressHud_ = std::make_shared<KivoraProgressHud>();
    // The table callbacks and the loading methods use the manager without checking it, so it has
    // to be in place before the first layout or refresh.
    matchManager_ = std::make_shared<KivoraMatchManager>();
    std::weak_ptr<KivoraMyGameView> weak = me;
    header_ = kit::RefreshHeader::attach(*tableView_, weak, &KivoraMyGameView::headRefreshing);
    footer_ = kit::LoadMoreFooter::attach(*tableView_, weak, &KivoraMyGameView::footReshing);
    matchManager_->loader().attach(header_, footer_);
}

void KivoraMyGameView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(isTeamSchedule() ? kTeamPage : kPersonalPage);
    // Runs on each appearance, so coming back from a pushed screen, such as the one for adding a
    // game, fetches the first page again.
    headRefreshing();
}

void KivoraMyGameView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(isTeamSchedule() ? kTeamPage : kPersonalPage);
}

// --- One call at a time ----------------------------------------------------------------------

void KivoraMyGameView::enqueue(std::function<void()> start) {
    // The job starts at once if none is running and otherwise waits its turn, in the order of the
    // calls.
    jobs_.push_back(std::move(start));
    runNextJob();
}

// The flag is set and the job taken off the queue before it is called, because a superseded job
// finishes at once and comes back here through jobFinished while this call is still active.
void KivoraMyGameView::runNextJob() {
    if (jobRunning_ || jobs_.empty()) return;
    jobRunning_ = true;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
}

// A job must call this once on each way out while the screen lives. A path that forgets it would
// leave jobRunning_ set, and no later load would start.
void KivoraMyGameView::jobFinished() {
    jobRunning_ = false;
    runNextJob();
}

// --- Loading ---------------------------------------------------------------------------------

// The ticket is taken when the load is asked for, so a newer first page supersedes a page still
// waiting or on its way, and a pull-up during a first page asks nothing.
void KivoraMyGameView::headRefreshing() { enqueue(pageJob(matchManager_->loader().reload(tableType_ == 1 ? "1" : "0"))); }

// No ticket means no further page may be asked for now, and the pull-up ends without a job.
void KivoraMyGameView::footReshing() {
    if (auto ticket = matchManager_->loader().more()) enqueue(pageJob(*ticket));
}

std::function<void()> KivoraMyGameView::pageJob(const ListLoader::Ticket& ticket) {
    std::weak_ptr<KivoraMyGameView> weak = self();
    return [weak, ticket] {
        auto s = weak.lock();
        if (!s) return;
        // The background work holds the manager itself, so it stays alive for the fetch even if
        // the screen is closed meanwhile.
        auto manager = s->matchManager_;
        // Superseded while it waited: nothing to ask.
        if (!manager->loader().isCurrent(ticket)) return s->jobFinished();
        // Copied before the switch of threads, so the background part reads no field of the
        // screen.
        const bool team = s->isTeamSchedule();
        const std::string id = s->requetID;
        // A first page covers the list with the overlay; a further page loads below rows that stay
        // usable.
        if (ticket.replaces) {
            s->view()->addSubview(s->progressHud_);
            s->progressHud_->show(true);
        }
        // The page applies when its reply is read, not when the overlay has faded.
        base::dispatch::global([weak, manager, team, id, ticket] {
            // Held by shared pointer because captures of a plain lambda are const: this way the
            // main-thread part can still move the page out instead of copying it.
            auto page = std::make_shared<KivoraMatchManager::SchedulePage>(
                team ? manager->fetchTeamSchedulePage(id, ticket) : manager->fetchPersonalSchedulePage(id, ticket));
            base::dispatch::main([weak, ticket, page] {
                auto s = weak.lock();
                if (!s) return;
                // The ticket goes along so the manager can match the page to the load it was asked
                // for. An empty result means there is nothing to show.
                const std::string result = s->matchManager_->applySchedulePage(ticket, std::move(*page));
                if (!result.empty()) s->showPageResult(result, !ticket.fromFooter);
                if (ticket.replaces) {
                    s->progressHud_->hide(false);
                    s->progressHud_->removeFromSuperview();
                }
                // Comes last: the next job may put up the same overlay at once, and hiding it
                // afterwards would take it away from that job.
                s->jobFinished();
            });
        });
    };
}

// "0" shows the page, "-1" shows it with the manager's text, anything else is the failure text
// (or the end of the list) over what was shown.
void KivoraMyGameView::showPageResult(const std::string& result, bool failureOnList) {
    serverResult_ = result;
    // After a failure the table is not reloaded, as its rows have not changed. A failed first page
    // is announced on the list, a failed or final further page on the whole view.
    if (result == "0" || result == "-1") tableView_->reloadData();
    if (result == "-1") {
        toastOnList(matchManager_->getRequestMag());
    } else if (result != "0") {
        if (failureOnList) toastOnList(result);
        else toastOnView(result);
    }
}

void KivoraMyGameView::toastOnList(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *tableView_);
}

void KivoraMyGameView::toastOnView(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// --- Tabs ------------------------------------------------------------------------------------

void KivoraMyGameView::indicatorButtonClicked(ui::Button& sender) {
    // The type has to change before the reload, which reads it to choose the history flag. An
    // unknown tag changes nothing and loads nothing.
    if (sender.tag() == kPastTabTag) {
        tableType_ = 1;
    } else if (sender.tag() == kCurrentTabTag) {
        tableType_ = 0;
    } else {
        return;
    }
    headRefreshing();
}

// A swipe to the left selects index 1, the current tab, and a swipe to the right index 0, the past
// one.
void KivoraMyGameView::SwipeGestureRecognizer(ui::SwipeGestureRecognizer& recognizer) {
    if (!indicator_) return;
    indicator_->highLightIndicatorAtIndex(recognizer.direction() == ui::SwipeDirection::Left ? 1 : 0);
}

// --- The list --------------------------------------------------------------------------------

int KivoraMyGameView::numberOfSections(ui::TableView&) {
    // One section is one day group of the list that belongs to the selected tab.
    return tableType_ == 1 ? matchManager_->getHistoryMatchListCount() : matchManager_->getCurrentMatchListCount();
}

int KivoraMyGameView::numberOfRows(ui::TableView&, int section) {
    auto group = tableType_ == 1 ? matchManager_->getHistoryMatchScheduleAtIndex(section)
                                 : matchManager_->getCurrentMatchScheduleAtIndex(section);
    // A section the manager no longer has counts as empty, which covers a table asking with an
    // index from before a change.
    return group ? static_cast<int>(group->size()) : 0;
}

// Returns null for a section or row outside the list. lastOfGroup is written only when a match is
// found, so the caller must give it a starting value.
std::shared_ptr<ModelMatch> KivoraMyGameView::matchAt(const ui::IndexPath& indexPath, bool* lastOfGroup) const {
    auto group = tableType_ == 1 ? matchManager_->getHistoryMatchScheduleAtIndex(indexPath.section)
                                 : matchManager_->getCurrentMatchScheduleAtIndex(indexPath.section);
    if (!group || indexPath.row < 0 || indexPath.row >= static_cast<int>(group->size())) return nullptr;
    if (lastOfGroup) *lastOfGroup = indexPath.row == static_cast<int>(group->size()) - 1;
    return (*group)[static_cast<std::size_t>(indexPath.row)];
}

// The tab chooses the card layout. The match may be null here, since cellForRow passes on whatever
// matchAt found.
std::shared_ptr<MyGameCell> KivoraMyGameView::makeRow(const std::shared_ptr<ModelMatch>& match) const {
    return tableType_ == 1
               ? MyGameCell::initHistoryCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier, match)
               : MyGameCell::initScheduleCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier, match);
}

std::shared_ptr<ui::TableViewCell> KivoraMyGameView::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = makeRow(matchAt(indexPath));
    cell->setDelegate(std::weak_ptr<MyGameCellDelegate>(self()));
    return cell;
}

// The last card of a group is 15 points higher, and cards on the past tab are 10 lower than on the
// current one. A past activity that ends its group reads kHeights[1][1][1], which is 160. A
// tableType other than 1 counts as current.
double KivoraMyGameView::rowHeight(int tableType, bool lastOfGroup, std::int64_t matchType) {
    // [tab: current, past][not last, last][game, activity]
    static constexpr double kHeights[2][2][2] = {{{170, 155}, {185, 170}}, {{160, 145}, {175, 160}}};
    return kHeights[tableType == 1][lastOfGroup][matchType == kGameActivity];
}

std::optional<double> KivoraMyGameView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    bool last = false;
    auto match = matchAt(indexPath, &last);
    // A row without a match gets type 0 and so the height of an ordinary game.
    return rowHeight(tableType_, last, match ? match->matchType : 0);
}

std::optional<double> KivoraMyGameView::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> KivoraMyGameView::viewForHeader(ui::TableView&, int section) {
    // The first match stands for the whole group, which shares one day. A group without a start
    // time gets a clear view of the same height, so it still matches heightForHeader.
    auto first = matchAt({section, 0});
    if (!first || !first->matchTime) {
        auto blank = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), kHeaderHeight});
        blank->setBackgroundColor(ui::Color::clear());
        return blank;
    }
    return tableType_ == 1 ? getHistoryScheduleHeaderViewWith(*first->matchTime, kHeaderHeight)
                           : getCurrentScheduleHeaderViewWith(*first->matchTime, kHeaderHeight);
}

// --- Card pushes -----------------------------------------------------------------------------

void KivoraMyGameView::pushScreen(std::shared_ptr<ui::ViewController> screen) {
    // Outside a navigation controller nothing is pushed and the new screen is simply released.
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

// Opens the dressing room with type 1, where the past card below uses 0. It has no check for
// another team, whose schedule stays on the past list.
void KivoraMyGameView::currentGameGengYiClick(const std::shared_ptr<ModelMatch>& match) {
    auto hub = std::make_shared<DressesViewController>();
    hub->match = match;
    hub->dressRoomType = 1;
    pushScreen(hub);
}

// Past matches of another team can be looked at, but their dressing room does not open from here.
void KivoraMyGameView::historyGameGengYiClick(const std::shared_ptr<ModelMatch>& match) {
    if (isOtherTeamSchedule()) return;
    auto hub = std::make_shared<DressesViewController>();
    hub->match = match;
    hub->dressRoomType = 0;
    pushScreen(hub);
}

// The sheet receives the same match object as the card. For another team the tap does nothing.
void KivoraMyGameView::recordScoreClick(const std::shared_ptr<ModelMatch>& match) {
    if (isOtherTeamSchedule()) return;
    auto sheet = std::make_shared<KivraMatchDetailsViewController>();
    sheet->matchModel = match;
    pushScreen(sheet);
}

// Passes nothing to the new screen; a game added there appears through the reload in
// viewWillAppear.
void KivoraMyGameView::addGameSchedule() { pushScreen(std::make_shared<KivoraAddGameViewController>()); }
