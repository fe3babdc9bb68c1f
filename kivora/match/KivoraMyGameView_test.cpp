/*
 * Drives the schedule screen in a window and navigation controller against a routed test server,
 * and checks the rows shown, the requests sent and the changes to a row's match. The fixture
 * stores a user and routes a schedule page; a test may replace either, then open() pushes the
 * screen and waits for its first load. Later steps act through taps, swipes and pulls, and helpers
 * count requests before and after, so a wait ends on the load the step caused. Match times are
 * built from the current time, which keeps each record in the same tab on whatever day the tests
 * run. The attendance fixture adds a current tab with one coming game and the choice of a leave
 * reason.
 */
#include "kivora/match/KivoraMyGameView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/common/KRView.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/LeaveReasonTesting.h"
#include "testing/InputDriver.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/Window.h"

namespace {

using json = nlohmann::json;
using Screen = KivoraMyGameView;

// Both ids are also written out in the routed paths ("teams/42", "users/7") and in open()'s
// default, so they must change together.
constexpr std::int64_t kUser = 7;
constexpr std::int64_t kTeam = 42;

// A time in the device zone as the schedule sends it.
std::string timeText(base::Date date) { return base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(date); }
base::Date now() { return base::now(); }
// `hour`:`minute` of the day `days` from today, far from any midnight.
base::Date dayAt(int days, int hour, int minute = 0) {
    // The shift picks the calendar day and the given clock time replaces the current one. Records
    // at 12:00 and 12:30 thus share a day group whatever the hour of the run.
    const base::Calendar calendar;
    const auto c = calendar.components(now() + std::chrono::hours(24 * days));
    return *calendar.date(c.year, c.month, c.day, hour, minute);
}

// The defaults are a game (type 7) the user has not answered (state 404), with 5 players and 2 on
// leave. The attendance cases work out their expected counts from these numbers.
json record(std::int64_t id, base::Date start, std::int64_t type = 7, std::int64_t state = 404) {
    return {{"matchId", id},          {"teamA", kTeam},
            {"teamB", 50},            {"matchTime", timeText(start)},
            {"matchType", type},      {"matchRunState", 0},
            {"userState", state},     {"playerCount", 5},
            {"leaveCount", 2},        {"signUpCount", 5},
            {"isTeamACaptainOrAdmin", 1},
            {"teamTeamAInstance", {{"teamId", kTeam}, {"teamName", "星河FC"}}},
            {"teamTeamBInstance", {{"teamId", 50}, {"teamName", "蓝鲸"}}},
            {"pitchMatchPitchInstance", {{"pitchName", "朝阳公园"}}}};
}
// Status 1 marks a successful reply; the failure tests send -1 or a body that is not JSON.
std::string page(const json& datas) { return json{{"status", 1}, {"datas", datas}}.dump(); }

// Server order: two past matches of one day, one that started 2 h 5 min ago, one in two days and
// an activity that started an hour ago.
json mixedPage() {
    // Records 3 and 4, at 125 and 60 minutes ago, lie on either side of the past/current split.
    // Record 3 falls on today or yesterday, so it cannot join the group of three days ago. Record
    // 5 stands before 4 to show that groups keep the server's order.
    return json::array({record(1, dayAt(-3, 12)), record(2, dayAt(-3, 12, 30), 128),
                        record(3, now() - std::chrono::minutes(125)), record(5, dayAt(2, 12)),
                        record(4, now() - std::chrono::minutes(60), 128)});
}

// Asks the screen as its data source instead of reading laid-out views, so rows scrolled out of
// sight are included.
std::vector<std::vector<std::int64_t>> shownGroups(Screen& s) {
    std::vector<std::vector<std::int64_t>> out;
    ui::TableView& t = *s.tableView();
    for (int section = 0; section < s.numberOfSections(t); ++section) {
        std::vector<std::int64_t> ids;
        for (int row = 0; row < s.numberOfRows(t, section); ++row) {
            auto cell = std::dynamic_pointer_cast<MyGameCell>(s.cellForRow(t, {section, row}));
            // A cell of another type shows as -1 and fails the comparison instead of crashing the
            // test.
            ids.push_back(cell ? cell->model()->matchId : -1);
        }
        out.push_back(ids);
    }
    return out;
}

// Every row is a list card of the open tab, and its height leaves the card its timeline bar above,
// and below for the last row of a day group.
void expectListRows(Screen& s) {
    ui::TableView& t = *s.tableView();
    for (int section = 0; section < s.numberOfSections(t); ++section) {
        const int rows = s.numberOfRows(t, section);
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE(testing::Message() << section << "." << row);
            auto cell = std::dynamic_pointer_cast<MyGameCell>(s.cellForRow(t, {section, row}));
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->reuseIdentifier(), "MyGameCellDDD");
            EXPECT_EQ(cell->layout(), s.tableType() == 1 ? MyGameCell::Layout::History : MyGameCell::Layout::Schedule);
            // The last row of a day group is 15 points taller, for the bar below its card.
            const double bars = row == rows - 1 ? 15 : 0;
            EXPECT_NEAR(*s.heightForRow(t, {section, row}), cell->backView()->frame().maxY() + bars, 0.5);
        }
    }
}

// Null when no alert is up, so tests assert on it before pressing a button.
ui::AlertView* alert() { return dynamic_cast<ui::AlertView*>(ui::AlertPresenter::shared().visibleAlert()); }

}  // namespace

class KivoraMyGameViewTest : public NetTestFixture {
protected:
    // The screen is pushed above a plain root controller, so tests can pop it and open another in
    // the same window.
    void SetUp() override {
        NetTestFixture::SetUp();
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        storeUser(true);
        // The default answer for team 42. A test that needs another routes it again before open().
        routeSchedule(page(mixedPage()));
    }
    void TearDown() override {
        // Lets a running call finish before the screen and the server go away. The screen is null
        // when a test stopped before creating one.
        if (screen) waitIdle();
        screen.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    // Sets up who is logged in, before open(). Team 42 as the main team is what makes open("42")
    // the user's own schedule. The captain flag is stored as a string and the admin flag as an
    // integer.
    static void storeUser(bool captain, bool admin = false) {
        auto user = std::make_shared<ModelUser>();
        user->usersId = kUser;
        user->userToken = "token";
        user->userBelongToMainTeam = kTeam;
        auto team = std::make_shared<ModelTeam>();
        team->teamId = kTeam;
        user->setTeamUserBelongToMainTeamInstance(team);
        user->save();
        CurrentUser::set(user);
        base::UserDefaults::standard().setString("isCaptain", captain ? "1" : "0");
        base::UserDefaults::standard().setInteger("isAdmin", admin ? 1 : 0);
    }
    // Routing a path again replaces its answer for later requests, which is how tests change the
    // reply between loads.
    void routeSchedule(const std::string& body, const std::string& path = "api/v1/teams/42/matches") {
        server().route("GET", api(path), uitest::Reply::json(body));
    }
    // Sign-up and leave share one address, for match 5 and user 7, and differ only in the method:
    // POST to join, DELETE to leave.
    void routeAttendance(uitest::Reply reply = uitest::Reply::json(R"({"status":1})")) {
        for (const char* method : {"POST", "DELETE"})
            server().route(method, api("apis/matches/5/users/7"), reply);
    }
    std::vector<uitest::RecordedRequest> requestsEndingIn(const std::string& suffix) const {
        std::vector<uitest::RecordedRequest> out;
        // The length is checked before the subtraction, which would wrap around for a path shorter
        // than the suffix.
        for (auto& r : const_cast<KivoraMyGameViewTest*>(this)->server().requests())
            if (r.path.size() >= suffix.size() && r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(r);
        return out;
    }
    // Counts team and personal loads alike since the last server().clear(). Attendance calls end
    // in "/users/7" and stay out.
    std::size_t scheduleLoads() const { return requestsEndingIn("/matches").size(); }

    // Pushed as an opener would, then its first load answered.
    void open(const std::string& id = "42", const std::string& type = "teamId", bool personal = false,
              bool historyStyle = false) {
        // Each call makes a new screen, and its entry fields are set before the push that loads
        // it.
        screen = std::make_shared<Screen>();
        screen->mtitle = "球队赛程";
        screen->requetID = id;
        screen->requestType = type;
        screen->isPersonalSchedulePage = personal;
        screen->isHistoryGameStyle = historyStyle;
        // Taken before the push, so loads of an earlier screen in the same test do not satisfy the
        // wait.
        const std::size_t before = scheduleLoads();
        uitest::push(*nav, screen);
        ASSERT_TRUE(advanceUntil([&] { return scheduleLoads() > before && screen->refreshHeader() && !busy(); }));
        // The pull-down strip slides back before rows take taps.
        advance(1);
    }
    // A call is under way while a progress overlay is a direct subview of the screen's view. An
    // overlay deeper in the tree, or on the navigation view, would not be seen.
    bool busy() const { return screen->view()->subviews().end() != std::find_if(screen->view()->subviews().begin(),
        screen->view()->subviews().end(), [](const auto& v) { return dynamic_cast<kit::ProgressOverlay*>(v.get()); }); }
    // Runs on for a while after the overlay has gone, so that what one step leaves on screen is
    // not met by the next step's checks.
    void waitIdle() { advanceUntil([&] { return !busy(); }); advance(3); }
    // Waits for the load that `action` asks for.
    void reloadAfter(const std::function<void()>& action) {
        // The count comes first because the action may send its request at once.
        const std::size_t before = scheduleLoads();
        action();
        ASSERT_TRUE(advanceUntil([&] { return scheduleLoads() > before && !busy(); }));
        // The rows of the page laid out.
        advance(0.3);
    }
    // "1" is the past tab and "0" the current one. At least one load must have been recorded.
    std::string lastHistory() const { return requestsEndingIn("/matches").back().queryValue("history"); }
    ui::View* tabButton(const char* title) { return uitest::find(*screen->indicator(), title); }
    std::shared_ptr<MyGameCell> card(std::int64_t matchId) {
        // Walks the table's view tree, so it finds only cards laid out in the open tab; otherwise
        // the result is null.
        for (auto* cell : uitest::findAllOfType<MyGameCell>(*screen->tableView()))
            if (cell->model()->matchId == matchId)
                return std::static_pointer_cast<MyGameCell>(cell->shared_from_this());
        return nullptr;
    }
    // A finger's swipe across the middle of the screen.
    void swipeAcross(double direction) {
        // Starts over the list and moves 100 points sideways: direction -1 ends at x = 87, +1 at x
        // = 287.
        const ui::Point from{187, 350};
        uitest::drag(*screen->view()->rootView(), from, {from.x + 100 * direction, from.y}, 5);
    }
    // The load-more footer, pulled; waits for its answer.
    void loadMore() {
        // Waits for the footer to leave its refreshing state, not for the overlay, because the
        // footer's state is what ends a pull-up.
        const std::size_t before = scheduleLoads();
        screen->loadMoreFooter()->beginRefreshing();
        ASSERT_TRUE(advanceUntil([&] {
            return scheduleLoads() > before && screen->loadMoreFooter()->state() != kit::RefreshState::Refreshing;
        }));
    }
    // Searches the whole tree below `view`, so a toast on the table is also found from the
    // screen's view.
    bool toastOn(ui::View& view, const std::string& text) { return uitest::find(view, text) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Screen> screen;
};

TEST_F(KivoraMyGameViewTest, OpensOnThePastTabHoweverItIsOpened) {
    for (bool historyStyle : {true, false}) {
        SCOPED_TRACE(historyStyle);
        // Both values of isHistoryGameStyle must give the same result, so the checks below do not
        // depend on it.
        open("42", "teamId", false, historyStyle);
        EXPECT_EQ(screen->tableType(), 1);
        ASSERT_TRUE(screen->indicator());
        EXPECT_EQ(screen->navigationItem().titleView().get(), screen->indicator());
        EXPECT_EQ(screen->indicator()->selectedItem()->tag(), Screen::kPastTabTag);
        // The strip's first selection loaded nothing: one load, of the past.
        EXPECT_EQ(scheduleLoads(), 1u);
        EXPECT_EQ(lastHistory(), "1");
        EXPECT_EQ(requestsEndingIn("/matches").back().queryValue("start"), "0");
        EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{{1, 2}, {3}}));
        EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Screen::kTeamPage});
        uitest::pop(*nav);
        waitIdle();
        // The second pass expects exactly one load and one open page again, so the records of the
        // first are dropped after its screen has gone.
        server().clear();
        kit::Services::standInAnalytics().reset();
    }
}

TEST_F(KivoraMyGameViewTest, SectionsAreTheOpenTabsDayGroupsWithTheirHeadersAndHeights) {
    open();
    ui::TableView& t = *screen->tableView();
    auto headerText = [&](int section) { return uitest::textOf(*screen->viewForHeader(t, section)); };
    // The expected text comes from the same header builder the app uses, so this checks the date
    // and the style chosen per tab, not the wording.
    EXPECT_EQ(headerText(0), uitest::textOf(*getHistoryScheduleHeaderViewWith(dayAt(-3, 12), 25)));
    EXPECT_EQ(headerText(1), uitest::textOf(*getHistoryScheduleHeaderViewWith(now() - std::chrono::minutes(125), 25)));
    EXPECT_EQ(screen->heightForHeader(t, 0), 25);
    // Game not last, activity last; a game alone.
    EXPECT_EQ(screen->heightForRow(t, {0, 0}), 160);
    // An activity row is 145 points, plus 15 for closing its day group.
    EXPECT_EQ(screen->heightForRow(t, {0, 1}), 160);
    // A game row of 160 plus 15: alone in its group, it is also the last.
    EXPECT_EQ(screen->heightForRow(t, {1, 0}), 175);
    expectListRows(*screen);
    widget::writeShot(screen->view(), "KivoraMyGameView-past");

    // The same table pointer `t` serves the second half, since changing tabs reloads the table and
    // does not replace it.
    reloadAfter([&] { uitest::tap(*tabButton(Screen::kCurrentTab)); });
    EXPECT_EQ(screen->tableType(), 0);
    // The group started 2 h 5 min ago is past; the one an hour ago still current.
    EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{{5}, {4}}));
    EXPECT_EQ(headerText(0), uitest::textOf(*getCurrentScheduleHeaderViewWith(dayAt(2, 12), 25)));
    // On the current tab a game row starts from 170, so the lone game takes 185 and the lone
    // activity, from 155, takes 170.
    EXPECT_EQ(screen->heightForRow(t, {0, 0}), 185);
    EXPECT_EQ(screen->heightForRow(t, {1, 0}), 170);
    expectListRows(*screen);
    widget::writeShot(screen->view(), "KivoraMyGameView-current");
}

// rowHeight is static, so this needs no window or server. All the heights follow one sum: 160 on
// the past tab or 170 on the current one, 15 less for type 128, 15 more for the last row of a
// group.
TEST(KivoraMyGameViewRowHeight, ByTabLastRowAndType) {
    struct Case {
        int tab;
        bool last;
        std::int64_t type;
        double height;
    } cases[] = {{1, false, 7, 160}, {1, false, 128, 145}, {1, true, 7, 175},  {1, true, 128, 160},
                 {0, false, 7, 170}, {0, false, 128, 155}, {0, true, 30, 185}, {0, true, 128, 170}};
    for (const auto& c : cases)
        EXPECT_EQ(Screen::rowHeight(c.tab, c.last, c.type), c.height) << c.tab << c.last << c.type;
}

TEST_F(KivoraMyGameViewTest, TabsAndSwipesReloadTheFirstPageOfTheirTab) {
    open();

    // The steps run in this order on one screen, each starting from the tab the one before left
    // open. "load more" comes before the last tap to show that a tab tap starts again from the
    // first page.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* history;
        // The position in the strip, 0 for the past and 1 for the current tab. This is the reverse
        // of tableType().
        int tab;
    } steps[] = {
        // Over the list: its rows offer no delete, so the table leaves the swipe to the screen.
        {"swipe left", [&] { swipeAcross(-1); }, "0", 1},
        {"swipe right", [&] { swipeAcross(+1); }, "1", 0},
        {"tap 当前", [&] { uitest::tap(*tabButton(Screen::kCurrentTab)); }, "0", 1},
        {"tap 历史 again", [&] { uitest::tap(*tabButton(Screen::kPastTab)); }, "1", 0},
        {"pull", [&] { screen->refreshHeader()->beginRefreshing(); }, "1", 0},
        {"load more", [&] { loadMore(); }, "1", 0},
        {"tap 历史", [&] { uitest::tap(*tabButton(Screen::kPastTab)); }, "1", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The "load more" step waits inside loadMore() already; its request is counted from before
        // the action, so the outer wait is satisfied too.
        reloadAfter(step.act);
        // The next page starts at 20 although the routed page holds five records: the offset moves
        // by page size, not by rows received.
        EXPECT_EQ(lastHistory(), step.history);
        // Every reload asks for the first page, after a later one too.
        EXPECT_EQ(requestsEndingIn("/matches").back().queryValue("start"), std::string(step.what) == "load more" ? "20" : "0");
        // The tab tags are consecutive, so 1001 - 1000 gives position 1 for the current tab.
        EXPECT_EQ(screen->indicator()->selectedItem()->tag() - Screen::kPastTabTag, step.tab);
    }
    // Coming back to the screen reloads the open tab.
    uitest::push(*nav, std::make_shared<BaseViewController>());
    // The count is taken after the other controller has been pushed, so only a load caused by
    // coming back can end the wait.
    reloadAfter([&] { uitest::pop(*nav); });
    EXPECT_EQ(lastHistory(), "1");
}

TEST_F(KivoraMyGameViewTest, AnotherTeamsScheduleShowsOnlyItsPastAndItsPastCardsAreInert) {
    json datas = mixedPage();
    // The records must belong to team 99 as well, so that nothing in them points to the user's own
    // team.
    for (auto& r : datas) r["teamA"] = 99;
    routeSchedule(page(datas), "api/v1/teams/99/matches");
    open("99");
    EXPECT_EQ(screen->navigationItem().title(), Screen::kOtherTeamTitle);
    // Without the tab strip there is no way to the current tab; the missing swipe recognizers
    // close the other way there.
    EXPECT_FALSE(screen->indicator());
    EXPECT_FALSE(screen->navigationItem().titleView());
    for (const auto& g : screen->view()->gestureRecognizers())
        EXPECT_FALSE(dynamic_cast<ui::SwipeGestureRecognizer*>(g.get()));
    // The stored user is a captain, but of team 42, so the add button is missing here too.
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{{1, 2}, {3}}));

    auto past = card(3);
    ASSERT_TRUE(past);
    ASSERT_TRUE(past->recordeScoreImageView());
    // Both tap targets of a past card are tried, the score mark and the area around it; neither
    // may push a screen.
    uitest::tap(*past->recordeScoreImageView());
    uitest::tap(*past->topArea());
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen.get());
    // The screen's own past cards do open.
    uitest::pop(*nav);
    // The first screen finishes its work before open() replaces the pointer to it.
    waitIdle();
    open();
    // The same tap on the same record now opens the match details, which shows that the checks
    // above did not pass through a missed tap.
    uitest::tap(*card(3)->recordeScoreImageView());
    advance(1);
    auto* sheet = dynamic_cast<KivraMatchDetailsViewController*>(nav->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->matchModel->matchId, 3);
}

// A card on the current tab opens the hub with dressRoomType 1.
TEST_F(KivoraMyGameViewTest, ComingCardsOpenTheHubOfAComingMatch) {
    open();
    reloadAfter([&] { uitest::tap(*tabButton(Screen::kCurrentTab)); });
    advance(1);
    uitest::tap(*card(5)->topArea());
    advance(1);
    auto* hub = dynamic_cast<DressesViewController*>(nav->topViewController());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->match->matchId, 5);
    EXPECT_EQ(hub->dressRoomType, 1);
}

TEST_F(KivoraMyGameViewTest, PastCardsOpenTheHubOfThePast) {
    open();
    advance(1);
    // Beside the record-score mark in the middle.
    ui::View& top = *card(1)->topArea();
    // The point is given in the card's own coordinates and converted to the window's root, where
    // the tap is delivered. The middle must be avoided, since the mark there opens another screen.
    uitest::tapAt(*top.rootView(), top.convertPointTo({20, 80}, nullptr));
    advance(1);
    auto* hub = dynamic_cast<DressesViewController*>(nav->topViewController());
    ASSERT_TRUE(hub);
    // Compares the objects, not just the ids: the hub works on the very match the row shows.
    EXPECT_EQ(hub->match, card(1)->model());
    EXPECT_EQ(hub->dressRoomType, 0);
}

// The button needs three things at once: a captain or an admin, the user's main team, and a page
// not marked personal. Each hidden case fails at least one of them.
TEST_F(KivoraMyGameViewTest, TheAddButtonIsForCaptainsAndAdminsOfTheTeamOnly) {
    struct Case {
        bool captain, admin;
        const char* id;
        const char* type;
        bool personal, shown;
    } cases[] = {
        {true, false, "42", "teamId", false, true},  {false, true, "42", "teamId", false, true},
        {false, false, "42", "teamId", false, false}, {true, false, "99", "teamId", false, false},
        {true, false, "42", "teamId", true, false},   {true, true, "42", "userId", true, false},
    };
    // The other team's page and the personal one load from their own paths, so they need answers
    // for open() to finish.
    routeSchedule(page(mixedPage()), "api/v1/teams/99/matches");
    routeSchedule(page(mixedPage()), "api/v1/user/matches");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + c.type + (c.captain ? " captain" : "") + (c.admin ? " admin" : "") +
                     (c.personal ? " personal" : ""));
        // Stored before the screen opens, because the button is checked right after opening and
        // the role must be in place by then.
        storeUser(c.captain, c.admin);
        open(c.id, c.type, c.personal);
        auto item = screen->navigationItem().rightBarButtonItem();
        EXPECT_EQ(item != nullptr, c.shown);
        if (item) {
            EXPECT_TRUE(uitest::tapBarButton(*nav, *item));
            advance(1);
            EXPECT_TRUE(dynamic_cast<KivoraAddGameViewController*>(nav->topViewController()));
            // Coming back reloads the schedule, so that load is waited out before the screen
            // itself is popped.
            uitest::pop(*nav);
            waitIdle();
        }
        uitest::pop(*nav);
        waitIdle();
    }
}

TEST_F(KivoraMyGameViewTest, ThePersonalScheduleIsTheUsersOwn) {
    routeSchedule(page(mixedPage()), "api/v1/user/matches");
    // The id differs from the stored user's 7, yet the load goes to the "user/matches" path. A
    // requestType other than "teamId" chooses that path, and the id plays no part in it.
    open("1001", "userId", true);
    ASSERT_EQ(requestsEndingIn("/user/matches").size(), 1u);
    EXPECT_EQ(requestsEndingIn("/user/matches").back().queryValue("history"), "1");
    EXPECT_TRUE(requestsEndingIn("/teams/42/matches").empty());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Screen::kPersonalPage});
}

TEST_F(KivoraMyGameViewTest, FirstPageAndLoadMoreNoticesGoWhereTheyBelong) {
    // Replaces the fixture's page before the first load, so the screen opens on an empty schedule.
    routeSchedule(page(json::array()));
    open();
    EXPECT_TRUE(toastOn(*screen->tableView(), KivoraMatchManager::kNoSchedule));
    // No placeholder section stands in for missing matches; the notice alone tells the user.
    EXPECT_EQ(screen->numberOfSections(*screen->tableView()), 0);
    waitIdle();

    // A page, then an empty one: the end notice on the screen's view, the rows kept.
    routeSchedule(page(mixedPage()));
    // Rows must be present before the empty page arrives, or the end of the list could not be told
    // from an empty schedule.
    reloadAfter([&] { screen->refreshHeader()->beginRefreshing(); });
    routeSchedule(page(json::array()));
    loadMore();
    EXPECT_TRUE(toastOn(*screen->view(), KivoraMatchManager::kScheduleLoaded));
    // Needed beside the line above, because a toast on the table would also be found from the
    // screen's view.
    EXPECT_FALSE(toastOn(*screen->tableView(), KivoraMatchManager::kScheduleLoaded));
    EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{{1, 2}, {3}}));
    waitIdle();

    // A reply that cannot be read is a failed load: its toast on the list, the rows kept.
    routeSchedule("<html>busy</html>");
    reloadAfter([&] { screen->refreshHeader()->beginRefreshing(); });
    EXPECT_TRUE(toastOn(*screen->tableView(), KivoraMatchManager::kFallbackFailure));
    EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{{1, 2}, {3}}));
}

// `n` past games from `first` on, a day apart, the newest first.
json pastPage(std::int64_t first, int n) {
    // Days are counted from `first`, so consecutive pages join without gap or overlap: pastPage(1,
    // 20) covers 2 to 21 days ago and pastPage(21, 20) covers 22 to 41. Each record is a day group
    // of its own.
    json datas = json::array();
    for (int i = 0; i < n; ++i) datas.push_back(record(first + i, dayAt(-1 - static_cast<int>(first) - i, 12)));
    return datas;
}

// Drops the grouping where only the order of the matches matters.
std::vector<std::int64_t> flat(const std::vector<std::vector<std::int64_t>>& groups) {
    std::vector<std::int64_t> out;
    for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

// The expected ids of `n` rows in order, such as 1 to 40 for two full pages.
std::vector<std::int64_t> idsFrom(std::int64_t first, int n) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(first + i);
    return out;
}

TEST_F(KivoraMyGameViewTest, AFailedRefreshKeepsTheRowsAndThePageAfterThem) {
    routeSchedule(page(pastPage(1, 20)));
    open();
    // Routed only after the first page has been shown, so the pull-up receives ids 21 to 40.
    routeSchedule(page(pastPage(21, 20)));
    loadMore();
    ASSERT_EQ(flat(shownGroups(*screen)), idsFrom(1, 40));
    waitIdle();

    // Two kinds of failure with one outcome: an HTTP 500 with an unreadable body, and a readable
    // reply with status -1 and no message. The second round also shows that repeated failures do
    // not wear the rows down.
    for (auto bad : {uitest::Reply::json("<html>500</html>", 500), uitest::Reply::json(R"({"status":-1})")}) {
        server().route("GET", api("api/v1/teams/42/matches"), bad);
        reloadAfter([&] { screen->refreshHeader()->beginRefreshing(); });
        EXPECT_TRUE(toastOn(*screen->tableView(), KivoraMatchManager::kFallbackFailure));
        // A failed load must not be presented as an empty schedule.
        EXPECT_FALSE(toastOn(*screen->tableView(), KivoraMatchManager::kNoSchedule));
        EXPECT_EQ(flat(shownGroups(*screen)), idsFrom(1, 40));
        waitIdle();
    }
    // The next pull-up goes on after the rows shown, not after the first page again.
    routeSchedule(page(pastPage(41, 1)));
    loadMore();
    // Two pages of 20 are kept, so the offset is 40. Had a failed refresh reset the paging, it
    // would be 0 or 20.
    EXPECT_EQ(requestsEndingIn("/matches").back().queryValue("start"), "40");
    EXPECT_EQ(flat(shownGroups(*screen)), idsFrom(1, 41));
}

TEST_F(KivoraMyGameViewTest, APullUpDuringTheFirstPageAsksNothing) {
    auto slow = uitest::Reply::json(page(pastPage(1, 20)));
    // The delay leaves time to pull the footer while the first page is still unanswered.
    slow.delay = std::chrono::milliseconds(300);
    server().route("GET", api("api/v1/teams/42/matches"), slow);
    // Built by hand, since open() would wait until the load is over.
    screen = std::make_shared<Screen>();
    screen->requetID = "42";
    screen->requestType = "teamId";
    uitest::push(*nav, screen);
    // The request has gone out and the footer exists, but the answer is still to come: the moment
    // this test is about.
    ASSERT_TRUE(advanceUntil([&] { return scheduleLoads() == 1 && screen->loadMoreFooter(); }));
    screen->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(advanceUntil([&] { return !screen->matchManager().loader().loading() && !busy(); }));
    waitIdle();
    EXPECT_EQ(scheduleLoads(), 1u);
    // The footer must stop although no request was made for it; otherwise it would keep turning
    // with nothing to end it.
    EXPECT_FALSE(screen->loadMoreFooter()->isRefreshing());
    EXPECT_EQ(flat(shownGroups(*screen)), idsFrom(1, 20));
}

class KivoraMyGameViewAttendanceTest : public KivoraMyGameViewTest {
protected:
    // The current tab with the coming game 5 in `state`.
    void openCurrentWith(std::int64_t state) {
        // The past tab that opens first therefore shows no rows. Opening and changing tabs make
        // two schedule loads, the number later tests count from.
        routeSchedule(page(json::array({record(5, dayAt(2, 12), 7, state)})));
        open();
        reloadAfter([&] { uitest::tap(*tabButton(Screen::kCurrentTab)); });
        ASSERT_TRUE(card(5));
    }
    // Picks the first preset reason on the pop-up and sends it.
    std::string chooseReason() {
        // Without a pop-up the reason comes back empty, and the caller's wait for the toast then
        // fails.
        auto* popUp = screen->leaveReasonView();
        if (!popUp) return {};
        // The pop-up must hang on the navigation controller's view, so that it covers the bars as
        // well.
        EXPECT_EQ(popUp->superview(), nav->view().get());
        uitest::tap(*popUp->reasonLabel(0));
        uitest::tap(*popUp->submitButton());
        return KivoraLeaveReasonView::reasonArray()[0];
    }
};

// Every row starts from 5 players and 2 on leave. Leaving from state 0 or 4 gives up a place, 5 to
// 4, while leaving from 404 or 1 keeps 5; joining from 2 also takes one off the leave count, 2 to
// 1.
TEST_F(KivoraMyGameViewAttendanceTest, EachButtonAsksItsDialogAndASuccessPatchesTheRow) {
    struct Case {
        const char* button;
        std::int64_t state;
        const char* message;
        const char* confirm;
        const char* method;
        // The counts expected after the call, not the changes to them.
        int leave, players;
        std::int64_t after;
        const char* toast;
    } cases[] = {
        {"sign-up", 2, "确认报名参加该场比赛？", "报名!", "POST", 1, 6, 0, "报名成功"},
        {"sign-up", 404, "确认报名参加该场比赛？", "报名!", "POST", 2, 6, 0, "报名成功"},
        {"sign-up", 4, "确认取消报名并请假？", "请假！", "DELETE", 3, 4, 3, "请假成功"},
        {"leave", 0, "确认取消报名并请假？", "请假！", "DELETE", 3, 4, 3, "请假成功"},
        {"leave", 404, "确认请假该场比赛？", "请假！", "DELETE", 3, 5, 2, "请假成功"},
        {"leave", 1, "确认请假该场比赛？", "请假！", "DELETE", 3, 5, 2, "请假成功"},
        {"leave", 2, "确认取消请假并参加？", "报名！", "POST", 1, 6, 0, "报名成功"},
    };
    routeAttendance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.state));
        // Cleared for each case, so that the one attendance request and the two schedule loads
        // below are this case's own.
        server().clear();
        kit::Services::standInAnalytics().reset();
        openCurrentWith(c.state);
        auto row = card(5);
        // The button alone does not decide the request: the expected method in the table differs
        // between rows with the same button.
        uitest::tap(std::string(c.button) == "leave" ? *row->leaveView() : *row->baomingView());
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), c.message);
        EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string>{"算了", c.confirm}));
        EXPECT_EQ(screen->selectedScheduleCell(), row);
        alert()->pressButtonAtIndex(1);
        // Gives the leave pop-up time to appear before a reason is chosen from it.
        advance(1);
        std::string reason;
        // Only a leave asks for a reason; for a sign-up the expected reason stays empty.
        if (std::string(c.method) == "DELETE") reason = chooseReason();
        ASSERT_TRUE(advanceUntil([&] { return toastOn(*screen->view(), c.toast); }));
        const auto sent = requestsEndingIn("/apis/matches/5/users/7");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, c.method);
        // Reads the reason from the query or the form, whichever carries it. Sent in both, it
        // would appear twice and fail.
        EXPECT_EQ(sent[0].queryValue("reason") + sent[0].formValue("reason"), reason);
        EXPECT_EQ(row->model()->leaveCount, c.leave);
        EXPECT_EQ(row->model()->playerCount, c.players);
        EXPECT_EQ(row->model()->userState, c.after);
        EXPECT_EQ(kit::Services::standInAnalytics().events().back().id, std::string(c.method) == "POST" ? "25" : "26");
        // Patched in place: no reload.
        EXPECT_EQ(scheduleLoads(), 2u);
        if (c.state == 0) widget::writeShot(nav->view(), "KivoraMyGameView-after-leave");
        uitest::pop(*nav);
        waitIdle();
    }
}

TEST_F(KivoraMyGameViewAttendanceTest, ATapOnTheOwnReasonFieldLetsTheMemberTypeOne) {
    routeAttendance();
    openCurrentWith(404);
    uitest::tap(*card(5)->leaveView());
    ASSERT_TRUE(alert());
    alert()->pressButtonAtIndex(1);
    advance(1);
    auto* popUp = screen->leaveReasonView();
    ASSERT_TRUE(popUp);
    // The tap on the field must reach the field and not count as one on the closing area around
    // it.
    ASSERT_TRUE(leavetest::tapOwnReasonField(*popUp));
    advance(0.5);
    // The same pop-up object is still up, so it was neither closed nor replaced by a new one.
    EXPECT_EQ(screen->leaveReasonView(), popUp);
    EXPECT_EQ(popUp->superview(), nav->view().get());
    ASSERT_TRUE(uitest::type(*popUp->reasonTextView(), "加班"));
    uitest::tap(*popUp->submitButton());
    ASSERT_TRUE(advanceUntil([&] { return toastOn(*screen->view(), "请假成功"); }));
    const auto sent = requestsEndingIn("/apis/matches/5/users/7");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].queryValue("reason") + sent[0].formValue("reason"), "加班");
}

TEST_F(KivoraMyGameViewAttendanceTest, CancelARefusalAndAClosedPopUpChangeNothing) {
    // The refusal's own text is what the user must see.
    routeAttendance(uitest::Reply::json(R"({"status":-1,"msg":"报名已截止"})"));
    openCurrentWith(404);
    auto row = card(5);
    uitest::tap(*row->baomingView());
    ASSERT_TRUE(alert());
    // Index 0 is the cancel button. That it sent nothing shows below, where the confirmed second
    // try accounts for the only request.
    alert()->pressButtonAtIndex(0);
    advance(1);

    uitest::tap(*row->baomingView());
    alert()->pressButtonAtIndex(1);
    ASSERT_TRUE(advanceUntil([&] { return toastOn(*screen->view(), "报名已截止"); }));
    EXPECT_EQ(requestsEndingIn("/apis/matches/5/users/7").size(), 1u);
    waitIdle();

    uitest::tap(*row->leaveView());
    ASSERT_TRUE(alert());
    alert()->pressButtonAtIndex(1);
    advance(1);
    ASSERT_TRUE(screen->leaveReasonView());
    widget::writeShot(nav->view(), "KivoraMyGameView-leave-reason");
    // The corner lies outside the pop-up's box, so this tap closes it without a reason.
    uitest::tapAt(*screen->leaveReasonView(), {5, 5});
    KivoraLeaveReasonView* popUp = nullptr;
    for (auto& v : nav->view()->subviews())
        if (auto* p = dynamic_cast<KivoraLeaveReasonView*>(v.get())) popUp = p;
    // The screen lets go of the pop-up at once, while the view itself may still be fading.
    EXPECT_FALSE(screen->leaveReasonView());
    advance(1);
    // Looks again after the fade, when the view must have left the navigation controller's view
    // too.
    popUp = nullptr;
    for (auto& v : nav->view()->subviews())
        if (auto* p = dynamic_cast<KivoraLeaveReasonView*>(v.get())) popUp = p;
    EXPECT_FALSE(popUp);

    // Still the one refused sign-up: closing the pop-up sent no leave. The counts and the state
    // keep the values the record came with.
    EXPECT_EQ(requestsEndingIn("/apis/matches/5/users/7").size(), 1u);
    EXPECT_EQ(row->model()->leaveCount, 2);
    EXPECT_EQ(row->model()->playerCount, 5);
    EXPECT_EQ(row->model()->userState, 404);
}

TEST_F(KivoraMyGameViewAttendanceTest, ARefusalWithoutATextStillSaysWhyAndKeepsTheMark) {
    // With no message in the reply, the general failure text has to appear instead of an empty
    // toast.
    routeAttendance(uitest::Reply::json(R"({"status":-1})"));
    openCurrentWith(404);
    auto row = card(5);
    uitest::tap(*row->baomingView());
    ASSERT_TRUE(alert());
    alert()->pressButtonAtIndex(1);
    ASSERT_TRUE(advanceUntil([&] { return toastOn(*screen->view(), KivoraMatchManager::kFallbackFailure); }));
    // The absence of the success text matters as much as the failure toast, since both would
    // appear on the same view.
    EXPECT_FALSE(toastOn(*screen->view(), Screen::kSignedUpText));
    EXPECT_EQ(requestsEndingIn("/apis/matches/5/users/7").size(), 1u);
    EXPECT_EQ(row->model()->userState, 404);
    EXPECT_EQ(row->model()->playerCount, 5);
    EXPECT_EQ(row->model()->leaveCount, 2);
}

TEST_F(KivoraMyGameViewAttendanceTest, ATabTapDuringASignUpLoadsAfterTheSignUpHasAnswered) {
    auto slow = uitest::Reply::json(R"({"status":1})");
    // Long enough for the tab tap to fall inside the call.
    slow.delay = std::chrono::milliseconds(400);
    routeAttendance(slow);
    openCurrentWith(404);
    auto row = card(5);
    uitest::tap(*row->baomingView());
    alert()->pressButtonAtIndex(1);
    // Two schedule loads and the sign-up make three, so the sign-up is on its way but not yet
    // answered when the tab is tapped.
    ASSERT_TRUE(server().waitForRequests(3, std::chrono::seconds(2)));
    uitest::tap(*tabButton(Screen::kPastTab));
    bool loadedBeforeAnswer = false;
    ASSERT_TRUE(advanceUntil([&] {
        // Checked on each poll: a third load recorded while the row's state is not yet 0 means it
        // did not wait for the sign-up.
        if (scheduleLoads() > 2 && row->model()->userState != 0) loadedBeforeAnswer = true;
        return scheduleLoads() > 2 && !busy();
    }));
    EXPECT_FALSE(loadedBeforeAnswer);
    // `row` keeps its cell and match alive across the reload, so the patch can still be read here.
    EXPECT_EQ(row->model()->userState, 0);
    EXPECT_EQ(lastHistory(), "1");
    // The past tab is empty because the only record is a game in two days.
    EXPECT_EQ(shownGroups(*screen), (std::vector<std::vector<std::int64_t>>{}));
}

TEST_F(KivoraMyGameViewTest, SharesCarryTheTitleTextAndPictureOfTheMatch) {
    struct Case {
        std::int64_t type;
        bool scored;
        // Sent as teamAColor; when it is empty the text has no kit line.
        const char* kit;
        const char* title;
        const char* text;  // %s: the start
        const char* image;
    } cases[] = {
        {7, false, "红", "比赛报名：星河FC V.S. 蓝鲸", "时间：%s\n地点：朝阳公园\n球衣：红", "wechat_warmup"},
        {7, false, "", "比赛报名：星河FC V.S. 蓝鲸", "时间：%s\n地点：朝阳公园", "wechat_warmup"},
        {7, true, "红", "战报：星河FC 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", "wechat_warmup"},
        {30, true, "", "联赛战报：星河FC 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", "wechat_league"},
        {30, false, "", "联赛报名： 星河FC V.S. 蓝鲸", "时间：%s\n地点：朝阳公园", "wechat_league"},
        {128, true, "红", "活动报名： 聚餐", "时间：%s\n地点：朝阳公园", "wechat_activity"},
        {200, true, "", "比赛战报：星河FC 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", ""},
        {200, false, "红", "比赛报名： 星河FC V.S. 蓝鲸", "时间：%s\n地点：朝阳公园\n球衣：红", ""},
    };
    // All the records share one start, so they form a single day group and row i is case i.
    const base::Date start = dayAt(2, 19, 30);
    json datas = json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The id ties each shared link to its case: row 0 carries matchId=100.
        json r = record(static_cast<std::int64_t>(100 + i), start, cases[i].type);
        // Every record has 3–1, the unscored ones too, so only teamAStatus can explain whether the
        // score appears.
        r["teamAScore"] = 3;
        r["teamBScore"] = 1;
        r["teamAStatus"] = cases[i].scored ? 1 : 0;
        r["teamAColor"] = cases[i].kit;
        r["matchDescription"] = "聚餐";
        datas.push_back(r);
    }
    routeSchedule(page(datas));
    open();
    reloadAfter([&] { uitest::tap(*tabButton(Screen::kCurrentTab)); });
    ASSERT_EQ(screen->numberOfSections(*screen->tableView()), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        // Clears the sheet of the previous case, which would otherwise end the wait below at once.
        kit::Services::standInShare().reset();
        // Taken from the data source, so rows below the visible part of the list can be shared as
        // well.
        auto row = std::dynamic_pointer_cast<MyGameCell>(
            screen->cellForRow(*screen->tableView(), {0, static_cast<int>(i)}));
        ASSERT_TRUE(row);
        screen->shareClick(row);
        ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
        const auto sheet = *kit::Services::standInShare().openSheet();
        char text[256];
        // The start appears to the minute, though the server sent seconds. Expected texts without
        // a %s leave the extra argument unused.
        std::snprintf(text, sizeof text, c.text, base::DateFormatter("yyyy-MM-dd HH:mm").format(start).c_str());
        EXPECT_EQ(sheet.content.title, c.title);
        EXPECT_EQ(sheet.content.text, text);
        // Type 200 belongs to no listed kind and has no picture name, so the expected image is
        // empty bytes.
        auto picture = *c.image ? ui::Image::named(c.image) : nullptr;
        EXPECT_EQ(sheet.content.image, picture ? picture->pngData() : std::vector<std::uint8_t>{});
        EXPECT_NE(sheet.content.url.find("matchId=" + std::to_string(100 + i)), std::string::npos);
    }
}
