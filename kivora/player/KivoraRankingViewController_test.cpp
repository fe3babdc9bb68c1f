/*
 * Drives the rankings page with taps, drags and pull-ups against canned HTTP replies, then checks
 * the requests sent, the rows each category keeps and the texts on screen. The fixture gives each
 * of the six ranking paths a default reply; a test wanting another body routes it before the
 * action that asks for it. open() pushes the page and waits for the load the page starts by
 * itself, so the count of finished loads stands at one when a test begins to act. The helpers read
 * that count, act, and wait for it to grow, which keeps the checks behind the asynchronous loads.
 */
#include "kivora/player/KivoraRankingViewController.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "base/Dispatch.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/net/RequestTimeouts.h"
#include "kivora/player/KivoraRankManager.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/player/RankTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

using uitest::Reply;
using Page = KivoraRankingViewController;

namespace {

// Indexed by category, in the order of the page's captions: 0 is 场次, 1 is 进球, 2 is 球币. Reordering
// either side alone would make the tests look at the wrong requests.
const char* const kTeamPaths[] = {"apis/discover/team/ranking/match", "apis/discover/team/ranking/goal",
                                  "apis/discover/team/ranking/clockScore"};
// Same index as the team paths; category 2 is 助攻 here, where teams have 球币.
const char* const kPlayerPaths[] = {"apis/discover/player/ranking/attend", "apis/discover/player/ranking/goal",
                                    "apis/discover/player/ranking/assist"};

// `n` team rows named 队0, 队1, …; an own entry when `own` is given.
std::string teams(int n, const std::string& own = "") {
    std::string datas;
    // The id is the digits 900000000 with i appended, so row 1 has 9000000001. That exceeds 32
    // bits, which lets a test notice an id cut short on its way to the team page.
    for (int i = 0; i < n; ++i)
        datas += (i ? "," : "") + std::string(R"({"teamName":"队)") + std::to_string(i) +
                 R"(","teamId":900000000)" + std::to_string(i) +
                 R"(,"memberCount":18,"teamAreaId":998,"matchCount":12,"goalCount":3,"clockScore":35})";
    // `own` goes in as raw JSON, so it has to be a complete object. When it is empty the myRanking
    // key is left out altogether rather than sent as null.
    return R"({"status":1,"datas":[)" + datas + "]" + (own.empty() ? "" : R"(,"myRanking":)" + own) + "}";
}

// Player rows numbered from 球员0 with ids from 500, so row 1 is user 501. Area 4242 is not among
// the areas SetUp inserts, while the teams' area 998 is; the two take different ways to the same
// 暂无.
std::string players(int n, const std::string& own = "") {
    std::string datas;
    for (int i = 0; i < n; ++i)
        datas += (i ? "," : "") + std::string(R"({"userName":"球员)") + std::to_string(i) + R"(","usersId":)" +
                 std::to_string(500 + i) + R"(,"userAreaId":4242,"attendCount":9,"userGoal":4,"assistCount":2})";
    return R"({"status":1,"datas":[)" + datas + "]" + (own.empty() ? "" : R"(,"myRanking":)" + own) + "}";
}

}  // namespace

// Owns the page and the fake application, and holds the steps the tests share. Categories are
// passed as 0 to 2, the index of the path arrays, the tables and the footers alike.
class RankingPageTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        // The area table is shared by the whole process; dropping it here and again in TearDown
        // keeps one test's areas out of the next.
        LocationUtil::resetSharedInstanceForTesting();
        if (auto areas = LocationUtil::shareInstance()) {
            auto unnamed = std::make_shared<ModelLocation>();
            unnamed->locationId = 998;
            // An area that is known but whose name is the text "(null)". Team rows carry its id,
            // and the row test expects 暂无 for it instead of that text.
            unnamed->area = "(null)";
            areas->insertWithLocations({unnamed});
        }
        // Teams answer with three rows and players with two, so a row count alone tells which list
        // was loaded. These routes stay in force for repeated requests, so each further page
        // brings the same rows again.
        for (int c = 0; c < 3; ++c) {
            routeTeams(c, teams(3));
            routePlayers(c, players(2));
        }
    }
    void TearDown() override {
        // Background loads have to end before the page is released and the shared objects they may
        // use are reset. The base fixture goes last, undoing what its SetUp built first.
        base::dispatch::waitForGlobalIdle();
        page.reset();
        ui::Application::shared().setDelegate({});
        LocationUtil::resetSharedInstanceForTesting();
        ScreenTestFixture::TearDown();
    }

    void routeTeams(int category, const std::string& body) {
        server().route("GET", api(kTeamPaths[category]), Reply::json(body));
    }
    void routePlayers(int category, const std::string& body) {
        server().route("GET", api(kPlayerPaths[category]), Reply::json(body));
    }

    // Opens the page as the discover page does and waits for its first load.
    void open() {
        showStack();
        page = Page::initKivoraRankViewControllerWithTeamId(77);
        push(page);
        settle(1);
    }
    // Until `n` loads have finished in all and the overlay is gone.
    void settle(int n) {
        // A failed load counts as finished, so this also returns after an error reply. The
        // assertion ends only this helper: after a timeout the calling test is marked failed but
        // still runs on.
        ASSERT_TRUE(advanceUntil([&] { return page->loadsFinished() >= n && !page->loadRunning(); })) << n;
        drain();
    }
    // A finger on a strip's caption, then until its load has finished.
    void tapCaption(ui::View& strip, const std::string& title) {
        auto* caption = uitest::find(strip, title);
        ASSERT_NE(caption, nullptr) << title;
        // Read before the tap, since the load the tap starts is the one to wait for. A caption
        // that starts no load would therefore time out here.
        const int before = page->loadsFinished();
        uitest::tap(*caption);
        settle(before + 1);
    }
    void pullUp(int category) {
        const int before = page->loadsFinished();
        // Stands in for the finger's pull and starts the load as a pull-up would.
        page->footerAt(category)->beginRefreshing();
        settle(before + 1);
    }
    void chooseFilter(const std::string& title) {
        // The title toggles the panel, so it must be closed when this is called. The 0.3 s wait
        // outlasts the 0.2 s panel animation, after which the filter caption can be tapped.
        uitest::tap(*page->navigationTitleButton());
        advance(0.3);
        ASSERT_NE(page->filterfeldBackView(), nullptr);
        tapCaption(*page->filterfeldBackView(), title);
    }

    // The `start` of each request to the path, oldest first. Two pages in a row give "0", "20"; a
    // repeated value means that a page was asked for again.
    std::vector<std::string> starts(const char* path) {
        std::vector<std::string> out;
        for (const auto& r : requestsTo("GET", path)) out.push_back(r.queryValue("start"));
        return out;
    }
    // Asks the page directly, so it also reaches tables that are off screen and indexes past the
    // list. Null means that the cell is of another kind, such as the notice row.
    std::shared_ptr<RankTableViewCell> row(int category, int index) {
        return std::dynamic_pointer_cast<RankTableViewCell>(page->cellForRow(*page->tableAt(category), {0, index}));
    }
    std::vector<std::string> headTitles() {
        std::vector<std::string> out;
        for (const auto& v : page->headIndicator()->subviews())
            if (auto* b = dynamic_cast<ui::Button*>(v.get())) out.push_back(b->titleLabel()->text());
        return out;
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    std::shared_ptr<Page> page;
};

TEST_F(RankingPageTest, OpensOnTeamMatchesOfAllAndPagesUpTwentyAtATime) {
    open();
    auto first = requestsTo("GET", kTeamPaths[0]);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].queryValue("filter"), "1");
    EXPECT_EQ(first[0].queryValue("count"), "20");
    EXPECT_EQ(page->teamId(), 77);
    EXPECT_EQ(page->navigationTitleButton()->titleLabel()->text(), "全部");
    EXPECT_EQ(headTitles(), (std::vector<std::string>{"场次", "进球", "球币"}));
    pullUp(0);
    pullUp(0);
    // The start advances by the page size, not by the rows received: each reply holds three rows,
    // yet the third request starts at 40. The table holds the rows of all three replies, 9.
    EXPECT_EQ(starts(kTeamPaths[0]), (std::vector<std::string>{"0", "20", "40"}));
    EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 9);
    EXPECT_EQ(page->footerAt(0)->state(), kit::RefreshState::Idle);
}

TEST_F(RankingPageTest, FollowedOnPlayersOfAssistsEmptiesEveryListAndAsksTheFirstPage) {
    open();
    tapCaption(*page->bottomIndicator(), "球员排名");
    tapCaption(*page->headIndicator(), "助攻");
    // The manager's counts go by category and serve teams and players alike, so the two rows here
    // are players despite the getter's name.
    EXPECT_EQ(page->rankManager().getRankTeamMatchCount(), 2);  // players of category 0, left aside
    chooseFilter("关注");
    auto assists = requestsTo("GET", kPlayerPaths[2]);
    // The first of the two came from tapping 助攻, the second from the filter. Choosing 关注, the
    // third filter, sends 3 and starts again at 0.
    ASSERT_EQ(assists.size(), 2u);
    EXPECT_EQ(assists[1].queryValue("filter"), "3");
    EXPECT_EQ(assists[1].queryValue("start"), "0");
    // Category 0 was not reloaded, so its zero shows that a new filter empties the lists left
    // aside too. Otherwise they would still show rows of the old filter. Category 2 holds the two
    // rows just loaded.
    EXPECT_EQ(page->rankManager().getRankTeamMatchCount(), 0);
    EXPECT_EQ(page->rankManager().getRankIconCount(), 2);
    EXPECT_EQ(page->type(), 3);
    EXPECT_EQ(page->navigationTitleButton()->titleLabel()->text(), "关注");
    EXPECT_FALSE(page->navigationTitleButton()->isSelected());
    // The panel object outlives its closing; only its superview tells whether it is shown.
    EXPECT_EQ(page->filterfeldBackView()->superview(), nullptr);

    // The filter already chosen reloads all the same.
    chooseFilter("关注");
    EXPECT_EQ(requestsTo("GET", kPlayerPaths[2]).size(), 3u);
}

TEST_F(RankingPageTest, TheTitleOpensAndClosesTheFilterPanelAndThePageIsCounted) {
    open();
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"排行榜页面"});
    auto& title = *page->navigationTitleButton();
    uitest::tap(title);
    advance(0.3);
    ASSERT_NE(page->filterfeldBackView(), nullptr);
    EXPECT_EQ(page->filterfeldBackView()->superview(), page->view().get());
    EXPECT_TRUE(title.isSelected());
    EXPECT_EQ(page->arrowImageView()->transform(), ui::AffineTransform::rotation(std::numbers::pi));
    uitest::tap(title);
    advance(0.3);
    EXPECT_FALSE(title.isSelected());
    EXPECT_EQ(page->filterfeldBackView()->superview(), nullptr);
    EXPECT_EQ(page->arrowImageView()->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(page->loadsFinished(), 1);  // opening and closing loads nothing
}

TEST_F(RankingPageTest, PlayersKeepTheCategoryAndRetitleTheHeader) {
    // `property` comes as a string here and as a number in another test; the header shows it with
    // the category's unit, so "4" with ranking 2 reads 4球  |  2.
    routePlayers(1, players(1, R"({"name":"陈志远","property":"4","ranking":2})"));
    open();
    tapCaption(*page->headIndicator(), "进球");
    tapCaption(*page->bottomIndicator(), "球员排名");
    ASSERT_EQ(requestsTo("GET", kPlayerPaths[1]).size(), 1u);
    EXPECT_EQ(page->headIndex(), 1);
    EXPECT_EQ(page->bottomIndex(), 1);
    EXPECT_EQ(headTitles(), (std::vector<std::string>{"场次", "进球", "助攻"}));
    EXPECT_EQ(page->rankLabel()->text(), "4球  |  2");
    EXPECT_EQ(page->nameLabel()->text(), "陈志远");
    // The class already shown reloads too.
    tapCaption(*page->bottomIndicator(), "球员排名");
    EXPECT_EQ(requestsTo("GET", kPlayerPaths[1]).size(), 2u);
}

TEST_F(RankingPageTest, ASwipeThatComesToRestReloadsTheCategoryItShows) {
    open();
    auto& pager = *page->mainScrollView();
    // A drag that ends on the same page still counts as coming to rest, so category 0 is requested
    // a second time.
    uitest::ListDriver::drag(pager, {-40, 0});  // not far enough: back on the first page
    ASSERT_TRUE(advanceUntil([&] { return page->loadsFinished() >= 2 && !page->loadRunning(); }));
    EXPECT_EQ(requestsTo("GET", kTeamPaths[0]).size(), 2u);
    EXPECT_EQ(page->headIndex(), 0);

    uitest::ListDriver::drag(pager, {-pager.bounds().width() * 0.8, 0});
    ASSERT_TRUE(advanceUntil([&] { return page->loadsFinished() >= 3 && !page->loadRunning(); }));
    EXPECT_EQ(page->headIndex(), 1);
    EXPECT_EQ(page->currentTabelView(), page->tableAt(1));
    EXPECT_EQ(requestsTo("GET", kTeamPaths[1]).size(), 1u);
}

TEST_F(RankingPageTest, ASwipeDuringALoadStartsItsLoadAfterwards) {
    // Keeps the reply delayed by 1500 ms below from ending as a timeout; the test needs that load
    // to succeed late.
    RequestTimeouts::set({5, 5, 5});
    open();
    Reply slow = Reply::json(teams(3));
    slow.delay = std::chrono::milliseconds(1500);
    // Only the next request gets the slow reply; later ones fall back to the route from SetUp.
    server().routeOnce("GET", api(kTeamPaths[0]), slow);
    page->footerAt(0)->beginRefreshing();
    drain();
    // The opening request was the first, so the second is the pull-up's. Once the server has it,
    // the load is surely under way when the swipe comes.
    ASSERT_TRUE(server().waitForRequests(2, std::chrono::seconds(5)));
    drain();
    ASSERT_TRUE(page->loadRunning());
    // The pager comes to rest on the second page while the overlay covers it.
    auto& pager = *page->mainScrollView();
    uitest::ListDriver::scrollTo(pager, {pager.bounds().width(), 0});
    // scrollTo only places the pager, so the delegate call that reports its rest is made by hand.
    page->scrollViewDidEndDecelerating(pager);
    EXPECT_EQ(page->loadsWaiting(), 1u);
    EXPECT_TRUE(requestsTo("GET", kTeamPaths[1]).empty());
    // Three loads in all: the opening one, the slow pull-up and the swipe's, which waited its
    // turn.
    settle(3);
    EXPECT_EQ(page->loadsFinished(), 3);
    EXPECT_EQ(starts(kTeamPaths[0]), (std::vector<std::string>{"0", "20"}));
    EXPECT_EQ(starts(kTeamPaths[1]), (std::vector<std::string>{"0"}));
    // The slow page belongs to the category it was asked for, though the pager had moved on:
    // category 0 has 3 + 3 rows and category 1 its own 3.
    EXPECT_EQ(page->rankManager().getRankTeamMatchCount(), 6);
    EXPECT_EQ(page->rankManager().getRankScoreCount(), 3);
}

TEST_F(RankingPageTest, RowsShowPlaceBadgesMembersAreaAndTheMeasure) {
    // Four rows, because only the first three places have a coloured badge; the fourth checks that
    // the colour is cleared.
    routeTeams(0, teams(4, R"({"name":"星河FC","property":"12","ranking":3})"));
    routeTeams(2, teams(1, R"({"name":"星河FC","property":35,"ranking":7})"));
    open();
    const struct {
        int index;
        const char* badge;
        ui::Color color;
    } badges[] = {{0, "1", RankTableViewCell::kFirstColor},
                  {1, "2", ui::Color::rgb(255, 189, 46)},
                  {2, "3", ui::Color::rgb(81, 193, 98)},
                  {3, "4", ui::Color::clear()}};
    for (const auto& b : badges) {
        auto cell = row(0, b.index);
        ASSERT_TRUE(cell) << b.index;
        EXPECT_EQ(cell->rankLabel()->text(), b.badge);
        EXPECT_EQ(cell->rankLabel()->backgroundColor(), b.color) << b.index;
    }
    auto first = row(0, 0);
    EXPECT_EQ(first->nameLabel()->text(), "队0");
    EXPECT_EQ(first->placeLabel()->text(), "18人  |  暂无");
    EXPECT_EQ(first->sessonsLabel()->text(), "12场");
    EXPECT_EQ(page->rankLabel()->text(), "12场  |  3");
    EXPECT_EQ(page->nameLabel()->text(), "星河FC");

    tapCaption(*page->headIndicator(), "进球");
    EXPECT_EQ(row(1, 0)->sessonsLabel()->text(), "3球");
    tapCaption(*page->headIndicator(), "球币");
    EXPECT_EQ(row(2, 0)->sessonsLabel()->text(), "35");
    EXPECT_EQ(page->rankLabel()->text(), "35  |  7");
    // The table left aside keeps its rows and their measure.
    EXPECT_EQ(row(0, 3)->sessonsLabel()->text(), "12场");

    tapCaption(*page->bottomIndicator(), "球员排名");
    auto player = row(2, 0);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->placeLabel()->text(), "所在地：暂无");
    EXPECT_EQ(player->sessonsLabel()->text(), "2次");
    // A stale table asking past its list: an empty row, never another record.
    auto stale = row(2, 5);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->nameLabel()->text(), "");
    EXPECT_EQ(stale->sessonsLabel()->text(), "");
}

TEST_F(RankingPageTest, RowsOpenTheTeamOrThePlayer) {
    open();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*page->tableAt(0), {0, 1}));
    drain();
    auto* team = dynamic_cast<FindTeamViewController*>(nav->topViewController());
    ASSERT_NE(team, nullptr);
    // Row 1 of the default teams, with all ten digits of its id intact.
    EXPECT_EQ(team->teamID, "9000000001");
    EXPECT_EQ(team->sourceVC, 1);
    nav->popViewController(false);
    drain();

    tapCaption(*page->bottomIndicator(), "球员排名");
    // Still table 0, as the switch to players keeps the category; the same row now has to open a
    // player page.
    ASSERT_TRUE(uitest::ListDriver::selectRow(*page->tableAt(0), {0, 1}));
    drain();
    auto* player = dynamic_cast<PlayerViewController*>(nav->topViewController());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->userID, "501");
    EXPECT_EQ(player->chartName, "球员1");
    EXPECT_TRUE(player->isSub);
    EXPECT_EQ(player->sourceVC, 1);
}

TEST_F(RankingPageTest, AnEmptyListShowsOneNoticeRowThatOpensNothing) {
    routeTeams(0, R"({"status":1,"datas":[]})");
    open();
    ASSERT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 1);
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(page->cellForRow(*page->tableAt(0), {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeStr(), ">_<");
    EXPECT_TRUE(cell->isShowQQAndWechat());
    // The notice row has no record behind it, so selecting it must neither read the empty list nor
    // push a page.
    uitest::ListDriver::selectRow(*page->tableAt(0), {0, 0});
    drain();
    EXPECT_EQ(nav->topViewController(), page.get());
}

TEST_F(RankingPageTest, AFailureToastsItsTextEndsTheFooterAndKeepsTheRows) {
    open();
    // A refusal shows the server's own msg. A body that is not JSON, and `datas` of the wrong
    // type, both show the fixed text instead.
    const struct {
        Reply reply;
        const char* text;
    } failures[] = {{Reply::json(R"({"status":0,"msg":"请先登录"})"), "请先登录"},
                    {Reply::json("<html>portal</html>"), "服务器忙,请稍后再试"},
                    {Reply::json(R"({"status":1,"datas":"many"})"), "服务器忙,请稍后再试"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.text);
        server().routeOnce("GET", api(kTeamPaths[0]), f.reply);
        pullUp(0);
        EXPECT_EQ(page->serverResult(), f.text);
        EXPECT_NE(uitest::find(*page->view(), f.text), nullptr);
        EXPECT_EQ(page->footerAt(0)->state(), kit::RefreshState::Idle);
        EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 3);
        // The last two failures share one text, so a toast still on screen would satisfy the
        // search for the next one.
        advance(3);  // the toast goes
    }
    // Each failed page is asked again; the next success adds its rows once.
    pullUp(0);
    // The opening 0, three failures at 20 and the success at 20: a failure does not advance the
    // page, so no rows are skipped.
    EXPECT_EQ(starts(kTeamPaths[0]), (std::vector<std::string>{"0", "20", "20", "20", "20"}));
    EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 6);
}

TEST_F(RankingPageTest, AFailedFirstPageShowsTheFailureAndThePullUpAsksItAgain) {
    routeTeams(0, "<html>portal</html>");
    open();
    ASSERT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 1);
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(page->cellForRow(*page->tableAt(0), {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeStr(), "服务器忙,请稍后再试") << "a failure, not an empty ranking";
    routeTeams(0, teams(3));
    pullUp(0);
    EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 3);
    // A failed refresh of the category shown keeps its rows; the next pull-up follows them.
    server().routeOnce("GET", api(kTeamPaths[0]), Reply::json("<html>portal</html>"));
    const int before = page->loadsFinished();
    page->refreshTeamRankTableType();
    settle(before + 1);
    EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 3);
    pullUp(0);
    // In order: the failed opening, the pull-up that repeated it, the failed refresh and the next
    // page. The failed refresh does not set the page back, so the last request starts at 20 and
    // adds to the rows kept.
    EXPECT_EQ(starts(kTeamPaths[0]), (std::vector<std::string>{"0", "0", "0", "20"}));
    EXPECT_EQ(page->tableAt(0)->numberOfRowsInSection(0), 6);
}

// Passes once both pictures are written; it compares them with nothing, so their look has to be
// judged by eye.
TEST_F(RankingPageTest, Pictures) {
    routeTeams(0, teams(6, R"({"name":"星河FC","property":"12","ranking":3})"));
    open();
    EXPECT_TRUE(widget::writeShot(page->view(), "rankings-teams"));
    tapCaption(*page->bottomIndicator(), "球员排名");
    uitest::tap(*page->navigationTitleButton());
    advance(0.3);
    EXPECT_TRUE(widget::writeShot(page->view(), "rankings-players-filter"));
}
