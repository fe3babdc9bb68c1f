/*
 * Drives the feed tab against the fixture's local server: a test sets routes, opens a new tab
 * inside a navigation stack, acts through buttons, refresh controls or direct calls, then reads
 * the recorded requests, stored cursors and the screen. Page 0 is the followed list, page 1 the
 * square with its all and local filters, page 2 the news site. User, cursors and routes go in
 * before open() where the first load must see them, because opening the tab already sends
 * requests. drain() stands between an action and its checks so that queued work has run.
 */
#include "kivora/feed/KivoraNewsViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/UserDefaults.h"
#include "kit/PhotoBrowser.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/DetailNewsViewController.h"
#include "kivora/feed/FeedCursor.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

using nlohmann::json;
using C = KivoraNewsViewController;

namespace {

constexpr const char* kFollow = "apis/tweet/getList/myfollow";
constexpr const char* kFollowMore = "apis/tweet/getMore/myfollow";
constexpr const char* kAll = "apis/tweet/getlist";
constexpr const char* kAllMore = "apis/tweet/getmore";
constexpr const char* kLocal = "apis/tweet/getList/local";
constexpr const char* kLocalMore = "apis/tweet/getMore/local";

// Builds a post whose values follow from its id, so that tests can predict them: post(1) has the
// author 81 named 球员1. Photos become one comma-joined text, so post(4, 9) starts with
// img/4_0.jpg,img/4_1.jpg, and no photos give an empty text. A matchId other than 0 also marks the
// score as entered. isTeamBState is fixed at 1, which the tab treats as a dissolved team B.
json post(std::int64_t id, int photos = 0, std::int64_t matchId = 0) {
    std::string paths;
    for (int i = 0; i < photos; ++i) paths += (i ? ",img/" : "img/") + std::to_string(id) + "_" + std::to_string(i) + ".jpg";
    return {{"tId", id},         {"content", "第" + std::to_string(id) + "条动态"},
            {"contentUrl", "http://127.0.0.1:1/p/" + std::to_string(id)},
            {"imgUrl", paths},   {"matchId", matchId},
            {"userId", 80 + id}, {"userName", "球员" + std::to_string(id)},
            {"userAreaName", "上海"}, {"userMainTeamName", "星河FC"},
            {"teamAId", 5},      {"teamAName", "蓝队"},
            {"teamBId", 6},      {"teamBName", "红队"},
            {"isTeamBState", 1}, {"isScoreEntered", matchId ? 1 : 0},
            {"teamAScore", 2},   {"teamBScore", 1},
            {"createTime", "2016-03-05 10:30:00"}, {"praiseCount", 3}, {"commentCount", 1}};
}

// A null cursor leaves lastUpdateTime out of the reply instead of sending it as null. That is the
// default, so a plain listReply leaves a stored cursor untouched.
uitest::Reply listReply(const json& datas, const json& cursor = nullptr) {
    json body = {{"status", 1}, {"datas", datas}};
    if (!cursor.is_null()) body["lastUpdateTime"] = cursor;
    return uitest::Reply::json(body.dump());
}

// The title is what the tab reads back through document.title, and the relative link a1 leads from
// kivoranews/ to kivoranews/a1, which SetUp also serves.
uitest::Reply page(const std::string& title) {
    uitest::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<html><head><title>" + title + "</title></head><body><a href=\"a1\">a</a></body></html>";
    return reply;
}

}  // namespace

// Holds the window, the navigation stack and the tab under test. The stack starts on a plain
// controller; open() swaps it for the tab, and a test that calls open() in a loop gets a new tab
// each time over the same server and stored defaults.
class FeedTabTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // Both addresses have to be in the environment before a tab is built, since the tab loads
        // its news page on opening.
        setenv("KIVORA_NEWS_SITE", (server().baseUrl() + "kivoranews/").c_str(), 1);
        setenv("KIVORA_IMAGE_HOST", server().baseUrl().c_str(), 1);
        // Paths without a route get an empty object. The six list paths below get an empty list
        // without a cursor, so a test routes just the ones whose content it checks.
        server().setDefaultReply(uitest::Reply::json("{}"));
        server().route("GET", "/kivoranews/", page("资讯首页"));
        server().route("GET", "/kivoranews/a1", page("一条新闻"));
        for (const char* p : {kFollow, kAll, kLocal, kFollowMore, kAllMore, kLocalMore})
            server().route("GET", api(p), listReply(json::array()));
        window = ui::make<ui::Window>();
        root = ui::make<BaseViewController>();
        nav = ui::make<ui::NavigationController>(root);
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // A test may end before open() or before the web view exists, hence both checks. Loading
        // stops while the view is still alive, so that a page still on its way does not call back
        // into controllers being released.
        if (tab && tab->newsView()) tab->newsView()->stopLoading();
        nav.reset();
        window.reset();
        tab.reset();
        root.reset();
        // Runs work queued by the release while the environment still names the local server.
        drain();
        unsetenv("KIVORA_NEWS_SITE");
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }

    // Logs in user 7 with a main team and saves it, so that the tab finds the user when it looks.
    // mainTeam 0 stands for a member without a team. Calling it again while a tab is open changes
    // the team under that tab.
    void member(std::int64_t mainTeam = 42) {
        auto user = logIn(7, "tok-7");
        auto team = std::make_shared<ModelTeam>();
        team->teamId = mainTeam;
        user->setTeamUserBelongToMainTeamInstance(team);
        user->save();
    }
    // The tab as the stack's root, built and with its news start page loaded.
    void open() {
        tab = std::make_shared<C>();
        nav->setViewControllers({tab}, false);
        drain();
        window->layoutIfNeeded();
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(tab->newsView());
        ASSERT_TRUE(uitest::waitForLoad(*tab->newsView()));
        drain();
    }
    // Sums the requests to the six list paths, so 0 proves that neither a first page nor a next
    // one was asked under either filter.
    std::size_t listRequests() {
        std::size_t n = 0;
        for (const char* p : {kFollow, kAll, kLocal, kFollowMore, kAllMore, kLocalMore}) n += requestsTo(p).size();
        return n;
    }
    // Looks among the table's direct subviews: the footer loads the next page, the header reloads
    // the first. The pointer belongs to the table and is null when the table has no such control.
    static kit::RefreshControl* control(ui::TableView& table, bool footer) {
        for (const auto& v : table.subviews()) {
            if (footer) {
                if (auto* f = dynamic_cast<kit::LoadMoreFooter*>(v.get())) return f;
            } else if (auto* h = dynamic_cast<kit::RefreshHeader*>(v.get())) {
                return h;
            }
        }
        return nullptr;
    }
    void pullDown(ui::TableView& table) {
        ASSERT_TRUE(control(table, false));
        // Starts the control directly instead of dragging the table, so the result does not depend
        // on scroll distances.
        control(table, false)->beginRefreshing();
        drain();
    }
    void loadMore(ui::TableView& table) {
        ASSERT_TRUE(control(table, true));
        control(table, true)->beginRefreshing();
        drain();
    }
    // Searches the whole tab view, so it finds toasts as well as row text.
    bool shows(const std::string& text) { return uitest::find(*tab->view(), text) != nullptr; }
    // Back to the tab once the push has ended.
    void back() {
        // The push has to finish before the pop starts, so a second passes first; the pop is then
        // awaited until the tab is on top.
        advance(1);
        drain();
        uitest::popToIndex(*nav, 0);
        advanceUntil([&] { return nav->topViewController() == tab.get(); });
        drain();
    }
    // The row's cell as the square table shows it now.
    NewsCell* row(int index) {
        // Layout runs first so that the cells match the table's latest content. The cast gives
        // null for a row that is not a NewsCell, so callers assert the result.
        window->layoutIfNeeded();
        return dynamic_cast<NewsCell*>(tab->squareTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)).get());
    }
    // Reads the raw stored value, so a test can tell a number from text and a missing key from
    // both.
    static base::Value stored(const char* key) { return base::UserDefaults::standard().objectForKey(key); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<C> tab;
};

TEST_F(FeedTabTest, AMembersTabAsksEachFirstPageTwiceAndOpensOnTheSquare) {
    member();
    open();
    EXPECT_EQ(requestsTo(kFollow).size(), 2u);
    EXPECT_EQ(requestsTo(kAll).size(), 2u);
    // The filter starts at 全部, so the local path stays unasked until it is chosen.
    EXPECT_EQ(requestsTo(kLocal).size(), 0u);
    EXPECT_EQ(tab->navigationItem().title(), "动态");
    EXPECT_EQ(tab->currentPage(), 1);
    EXPECT_TRUE(tab->pageButton(1)->isSelected());
    EXPECT_FALSE(tab->pageButton(0)->isSelected());
    // The three pages share the indicator's track while the pager moves by full widths: page 1
    // puts the indicator at 1 * w / 3 and the pager at 1 * w.
    const double w = ui::Screen::main().bounds().width();
    EXPECT_DOUBLE_EQ(tab->indicator()->frame().x(), w / 3);
    EXPECT_DOUBLE_EQ(tab->pager()->contentOffset().x, w);
    EXPECT_EQ(tab->filterLabel()->text(), "全部");
    ASSERT_TRUE(tab->navigationItem().rightBarButtonItem());
    EXPECT_TRUE(tab->navigationItem().leftBarButtonItem());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), (std::vector<std::string>{"动态页面"}));
}

TEST_F(FeedTabTest, AGuestGetsLoginPanelsAndNoListRequest) {
    open();
    EXPECT_EQ(listRequests(), 0u);
    // For a guest the two list pages hold login panels in place of their tables; the tables exist
    // all the same but have no superview.
    ASSERT_TRUE(tab->guestPanel(0));
    ASSERT_TRUE(tab->guestPanel(1));
    EXPECT_FALSE(tab->followTable()->superview());
    EXPECT_FALSE(tab->squareTable()->superview());
    EXPECT_FALSE(tab->navigationItem().rightBarButtonItem());
    EXPECT_TRUE(uitest::find(*tab->guestPanel(1), C::kGuestText));
    // The news page works for guests too.
    EXPECT_EQ(tab->newsView()->request().url, server().baseUrl() + "kivoranews/");
    widget::writeShot(tab->view(), "feed-guest");

    auto* login = uitest::find(*tab->guestPanel(1), "登 录");
    ASSERT_TRUE(login);
    uitest::tap(*login);
    EXPECT_TRUE(dynamic_cast<ui::NavigationController*>(uitest::waitForPresented(*tab)));
    // The first login screen goes away without animation, so that the one found after IssueClick
    // is known to be newly presented. A guest's post button leads to the login screen, not to the
    // post form.
    tab->dismiss(false);
    drain();
    tab->IssueClick();
    auto* presented = dynamic_cast<ui::NavigationController*>(uitest::waitForPresented(*tab));
    ASSERT_TRUE(presented);
    EXPECT_TRUE(dynamic_cast<LoginViewController*>(presented->topViewController()));
}

TEST_F(FeedTabTest, TheCursorKeepsTheValueAsSentAndOnlyWhenItsIntegerIsNotZero) {
    member();
    // replaces says whether the reply's cursor takes the place of the stored 77; sent is the text
    // the next load-more request must carry. A fraction is stored as a number but sent as its
    // integer part: 1450000000.5 goes out as 1450000000.
    struct Case {
        const char* name;
        json cursor;  // null: missing
        bool replaces;
        const char* sent;
    } cases[] = {
        {"number", 1450000000, true, "1450000000"},
        {"text", "1450000000", true, "1450000000"},
        {"fraction", 1450000000.5, true, "1450000000"},
        {"zero", 0, false, "77"},
        {"missing", nullptr, false, "77"},
        {"not a number", "abc", false, "77"},
        {"object", json::object(), false, "77"},
        {"list", json::array({1}), false, "77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from 77 with a new tab and no recorded requests, so a value left by
        // the former case cannot pass for this one's.
        base::UserDefaults::standard().setString(kivora::defaults::kLastUpdateTimeAll, "77");
        server().route("GET", api(kAll), listReply(json::array({post(1)}), c.cursor));
        server().clear();
        open();
        const base::Value value = stored(kivora::defaults::kLastUpdateTimeAll);
        if (c.replaces) {
            // Text stays text and a number stays a number in the defaults; the two forms become
            // equal when they are sent.
            EXPECT_EQ(value.isNumber(), c.cursor.is_number());
        } else {
            EXPECT_EQ(value.asString(), "77");
        }
        loadMore(*tab->squareTable());
        const auto more = requestsTo(kAllMore);
        ASSERT_EQ(more.size(), 1u);
        EXPECT_EQ(more[0].queryValue("lastUpdateTime"), c.sent);
    }
}

TEST_F(FeedTabTest, TheLocalFilterUsesItsOwnPathsAndCursor) {
    member();
    // Two different cursors tell the keys apart: 333 must appear in the local request and 222 in
    // the one for 全部. The routed empty lists carry no cursor, so neither value is overwritten on
    // the way.
    base::UserDefaults::standard().setString(kivora::defaults::kLastUpdateTimeNearby, "333");
    base::UserDefaults::standard().setString(kivora::defaults::kLastUpdateTimeAll, "222");
    open();
    // Drops the requests made on opening, so that the counts below belong to the filter change.
    server().clear();
    tab->rightSelectClick();
    drain();
    ASSERT_TRUE(tab->isChooserOpen());
    widget::writeShot(tab->view(), "feed-chooser");
    auto* local = uitest::find(*tab->chooser(), "本地");
    ASSERT_TRUE(local);
    uitest::tap(*local);
    drain();
    EXPECT_FALSE(tab->isChooserOpen());
    EXPECT_EQ(tab->filterLabel()->text(), "本地");
    // Choosing a filter asks its first page once, unlike the two requests on opening.
    EXPECT_EQ(requestsTo(kLocal).size(), 1u);
    loadMore(*tab->squareTable());
    ASSERT_EQ(requestsTo(kLocalMore).size(), 1u);
    EXPECT_EQ(requestsTo(kLocalMore)[0].queryValue("lastUpdateTime"), "333");

    // Going back to 全部 must bring back the other pair of path and cursor, which shows that the
    // local choice does not stick.
    server().clear();
    tab->rightSelectClick();
    drain();
    uitest::tap(*uitest::find(*tab->chooser(), "全部"));
    drain();
    EXPECT_EQ(requestsTo(kAll).size(), 1u);
    loadMore(*tab->squareTable());
    ASSERT_EQ(requestsTo(kAllMore).size(), 1u);
    EXPECT_EQ(requestsTo(kAllMore)[0].queryValue("lastUpdateTime"), "222");
}

TEST_F(FeedTabTest, LoadMoreWithoutPostsANeverWrittenKeyAndADroppedConnectionChangeNothing) {
    member();
    // Two posts and the cursor 500 come first. The next page is still routed as an empty list
    // without a cursor, so it must leave both the rows and the 500 as they are.
    server().route("GET", api(kFollow), listReply(json::array({post(1), post(2)}), 500));
    open();
    auto& table = *tab->followTable();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    loadMore(table);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(requestsTo(kFollowMore).back().queryValue("lastUpdateTime"), "500");

    // Here there is no body at all, and the cursor must still be 500 so that another try asks for
    // the same page.
    server().route("GET", api(kFollowMore), uitest::Reply::dropped());
    loadMore(table);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(stored(kivora::defaults::kLastUpdateTimeFollowing).asInteger(), 500);

    // 广场 never got a cursor.
    loadMore(*tab->squareTable());
    // A key without a value is sent as the literal text (null), not left out of the query.
    EXPECT_EQ(requestsTo(kAllMore).back().queryValue("lastUpdateTime"), "(null)");
    EXPECT_FALSE(tab->isChooserOpen());
}

TEST_F(FeedTabTest, BrokenRepliesAddNoRows) {
    member();
    struct Case {
        const char* name;
        uitest::Reply reply;
    } cases[] = {
        {"not JSON", uitest::Reply::json("<html>")},
        {"a list", uitest::Reply::json("[1,2]")},
        {"datas a text", uitest::Reply::json(R"({"datas":"x","lastUpdateTime":9})")},
        {"numbers", uitest::Reply::json(R"({"datas":[1,2,"x",null]})")},
        {"wrong types", uitest::Reply::json(R"({"datas":[{"tId":"x"},{"tId":4,"content":5,"imgUrl":7,"matchId":"m"}]})")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(kAll), c.reply);
        open();
        // In the last case one of the two objects can be read as a post in spite of its wrong
        // field types; the other cases yield none.
        const bool oneRow = std::string(c.name) == "wrong types";
        EXPECT_EQ(tab->newsFrames2.size(), oneRow ? 1u : 0u);
        // One row in each case, either that post or the notice that fills an empty table, so the
        // row count alone could not tell them apart.
        EXPECT_EQ(tab->squareTable()->numberOfRowsInSection(0), 1);
        // The reply with datas as text does carry a cursor of 9; it must not be stored, or the
        // next page would be asked from a place that was not shown.
        EXPECT_TRUE(stored(kivora::defaults::kLastUpdateTimeAll).isNull());
        // A reply that does not read is a failure, never "no posts".
        if (!oneRow) {
            EXPECT_TRUE(uitest::ListDriver::findCell(*tab->squareTable(), ListLoader::kFailureText));
            EXPECT_FALSE(uitest::ListDriver::findCell(*tab->squareTable(), C::kNoPosts));
        }
    }
}

// Common servers write an empty list as null: with the list null or left out 广场 has no posts.
TEST_F(FeedTabTest, ANullOrMissingListIsNoPosts) {
    member();
    // The counterpart of the broken replies: the load succeeds with nothing in it, so the loader
    // must not count as failed and the notice is the one for no posts.
    for (const char* reply : {R"({"status":1,"datas":null,"lastUpdateTime":9})", R"({"status":1})"}) {
        SCOPED_TRACE(reply);
        server().route("GET", api(kAll), uitest::Reply::json(reply));
        open();
        EXPECT_TRUE(tab->newsFrames2.empty());
        EXPECT_FALSE(tab->loader(2).failed());
        EXPECT_TRUE(uitest::ListDriver::findCell(*tab->squareTable(), C::kNoPosts));
        EXPECT_FALSE(uitest::ListDriver::findCell(*tab->squareTable(), ListLoader::kFailureText));
    }
}

TEST_F(FeedTabTest, AFailedLoadSaysSoKeepsThePostsAndAsksTheFirstPageAgain) {
    member();
    server().route("GET", api(kAll), uitest::Reply::json("<html>500</html>", 500));
    open();
    EXPECT_TRUE(uitest::ListDriver::findCell(*tab->squareTable(), ListLoader::kFailureText));
    EXPECT_FALSE(uitest::ListDriver::findCell(*tab->squareTable(), C::kNoPosts));
    server().route("GET", api(kAll), listReply(json::array({post(1), post(2)}), 500));
    // A failed first load leaves no page to continue from, so the footer has to repeat kAll.
    loadMore(*tab->squareTable());
    EXPECT_TRUE(requestsTo(kAllMore).empty()) << "the first page, not the one after it";
    EXPECT_EQ(tab->squareTable()->numberOfRowsInSection(0), 2);
    // This reply is readable but refuses with status -1. The two posts stay, the server's own msg
    // is shown, and the header has to stop spinning although nothing new came.
    server().route("GET", api(kAll), uitest::Reply::json(R"({"status":-1,"msg":"维护中"})"));
    pullDown(*tab->squareTable());
    EXPECT_EQ(tab->squareTable()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(shows("维护中"));
    EXPECT_FALSE(control(*tab->squareTable(), false)->isRefreshing());
}

TEST_F(FeedTabTest, EmptyListsShowTheirNoticeInARowThatIgnoresTaps) {
    member();
    open();
    for (auto* table : {tab->followTable(), tab->squareTable()}) {
        // The notice counts as one row, so a table without posts reports 1 and not 0.
        ASSERT_EQ(table->numberOfRowsInSection(0), 1);
        EXPECT_DOUBLE_EQ(table->rectForRow({0, 0}).height(), 129);
    }
    EXPECT_TRUE(uitest::ListDriver::findCell(*tab->squareTable(), C::kNoPosts));
    tab->newsSelectButton(0);
    drain();
    EXPECT_TRUE(uitest::ListDriver::findCell(*tab->followTable(), C::kNoFollowed));
    // The notice row has no post behind it, so a tap that went on to open a detail page would
    // index an empty list.
    uitest::ListDriver::selectRow(*tab->followTable(), {0, 0});
    drain();
    EXPECT_EQ(nav->topViewController(), tab.get());
}

TEST_F(FeedTabTest, RowsOpenThePostItsAuthorAndItsTeams) {
    member();
    // The posts differ in layout: the first has a match and no photos, the others have 4, 1 and 9
    // photos. The first is the one tapped, so its match can lead to both teams.
    server().route("GET", api(kAll), listReply(json::array({post(1, 0, 9), post(2, 4), post(3, 1), post(4, 9)})));
    open();
    auto& table = *tab->squareTable();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_DOUBLE_EQ(table.rectForRow({0, 0}).height(), tab->newsFrames2[0]->cellHeight);
    widget::writeShot(tab->view(), "feed-square");

    ASSERT_TRUE(uitest::ListDriver::selectRow(table, {0, 0}));
    drain();
    auto* detail = dynamic_cast<DetailNewsViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail page is filled from the tapped post: post(1) gives the author 80 + 1 = 81, and
    // having no photos must give an empty imageUrl.
    EXPECT_EQ(detail->tweetsId, 1);
    EXPECT_EQ(detail->authorId, 81);
    EXPECT_EQ(detail->userName, "球员1");
    EXPECT_EQ(detail->content, "第1条动态");
    EXPECT_EQ(detail->contentUrl, "http://127.0.0.1:1/p/1");
    EXPECT_TRUE(detail->imageUrl.empty());
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    back();

    // Author, team A and the dissolved team B of the first row (the row's own taps are its tests').
    const auto first = tab->newsDataArray2[0];
    tab->iconClicked(first);
    drain();
    auto* player = dynamic_cast<PlayerViewController*>(nav->topViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->userID, "81");
    EXPECT_EQ(player->chartName, "球员1");
    EXPECT_TRUE(player->isSub);
    EXPECT_EQ(player->sourceVC, 1);
    back();
    tab->teamAClicked(first);
    drain();
    auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamID, "5");
    EXPECT_EQ(team->sourceVC, 1);
    back();
    // isTeamBState is 1, so a toast takes the place of the push and the tab stays on top, while
    // team A with the id 5 did open.
    tab->teamBClicked(first);
    drain();
    EXPECT_EQ(nav->topViewController(), tab.get());
    EXPECT_TRUE(shows(C::kDissolved));
}

TEST_F(FeedTabTest, APraiseSendsTheOldStateAndToastsTheReply) {
    member();
    server().route("GET", api(kAll), listReply(json::array({post(1)})));
    server().route("POST", api("apis/tweet/praise"), uitest::Reply::json(R"({"status":1,"msg":"点赞成功"})"));
    open();
    auto* cell = dynamic_cast<NewsCell*>(tab->squareTable()->cellForRowAtIndexPath({0, 0}).get());
    ASSERT_TRUE(cell);
    uitest::tap(*cell->praiseButton());
    drain();
    const auto sent = requestsTo("apis/tweet/praise");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("usersId"), "7");
    // praise carries the state before the tap: 0 goes out for a post not yet praised, and the row
    // then holds 1 with its count raised from 3 to 4.
    EXPECT_EQ(sent[0].formValue("praise"), "0");
    EXPECT_EQ(sent[0].formValue("tweetId"), "1");
    // Fixes the order of the last three fields as well as their values; what stands before them is
    // left open.
    EXPECT_TRUE(sent[0].body.ends_with("&usersId=7&praise=0&tweetId=1"));
    EXPECT_TRUE(shows("点赞成功"));
    // The event list may hold more than this tap's event, so the id is searched for instead of
    // expected at a fixed place.
    bool counted = false;
    for (const auto& e : kit::Services::standInAnalytics().events()) counted |= e.id == "1065";
    EXPECT_TRUE(counted);
    EXPECT_EQ(tab->newsDataArray2[0]->praised, 1);
    EXPECT_EQ(tab->newsDataArray2[0]->praiseCount, 4);

    // No reply: an empty toast, and the row has flipped all the same.
    server().route("POST", api("apis/tweet/praise"), uitest::Reply::dropped());
    advance(5);  // the toast goes
    drain();
    // The cell is looked up again because the first tap may have made the table replace it. This
    // tap takes praised from 1 back to 0 and the count from 4 to 3.
    ASSERT_TRUE(row(0));
    uitest::tap(*row(0)->praiseButton());
    drain();
    EXPECT_EQ(tab->newsDataArray2[0]->praised, 0);
    EXPECT_EQ(tab->newsDataArray2[0]->praiseCount, 3);
}

TEST_F(FeedTabTest, AThumbnailOfTheThirdRowOpensTheBrowserAtItsIndex) {
    member();
    server().route("GET", api(kAll), listReply(json::array({post(4, 9)})));
    open();
    auto* cell = dynamic_cast<NewsCell*>(tab->squareTable()->cellForRowAtIndexPath({0, 0}).get());
    ASSERT_TRUE(cell);
    // Index 7 lies in the third row of three, as 7 / 3 = 2 counted from 0. Its tag is 307, yet the
    // browser has to open at 7, so the tag cannot be passed on as the index.
    auto& thumb = *cell->thumbnails()[7];
    EXPECT_EQ(thumb.tag(), 307);
    tab->pictureShow(cell->frameModel(), &thumb, cell->thumbnails());
    drain();
    auto* browser = uitest::findOfType<kit::PhotoBrowser>(*window);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 7u);
    EXPECT_EQ(browser->count(), 9u);
    // Closed without animation so that no browser is left on the window when TearDown releases it.
    browser->dismiss(false);
}

TEST_F(FeedTabTest, ThePostButtonNeedsAMainTeam) {
    // A team id of 0 counts as no team, even though the user has a team object.
    member(0);
    open();
    tab->IssueClick();
    drain();
    EXPECT_TRUE(shows(C::kNoTeam));
    EXPECT_EQ(nav->topViewController(), tab.get());

    // The same tab is still open, so this shows that the team is read at the tap and not kept from
    // the time the tab was built.
    member(42);
    tab->IssueClick();
    drain();
    auto* form = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->source, 1);
}

TEST_F(FeedTabTest, TheNewsPageShowsBackAndShareOffItsStartPage) {
    member();
    open();
    // The start page finished loading in open() while page 1 was showing, so the change to page 2
    // itself has to clear the bar.
    tab->newsSelectButton(2);
    drain();
    EXPECT_EQ(tab->currentPage(), 2);
    EXPECT_FALSE(tab->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(tab->navigationItem().rightBarButtonItem());
    ASSERT_TRUE(uitest::followLink(*tab->newsView(), "a1"));
    drain();
    EXPECT_TRUE(tab->navigationItem().leftBarButtonItem());
    EXPECT_TRUE(tab->navigationItem().rightBarButtonItem());
    EXPECT_EQ(tab->titleStr, "一条新闻");
    EXPECT_EQ(tab->currentPageUrl, server().baseUrl() + "kivoranews/a1");
    widget::writeShot(tab->view(), "feed-news");

    // Going back starts a load, and the buttons go when didFinishLoad sees the start page, so the
    // load has to be awaited before the checks.
    tab->webViewBackClicked();
    ASSERT_TRUE(uitest::waitForLoad(*tab->newsView()));
    drain();
    EXPECT_FALSE(tab->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(tab->navigationItem().rightBarButtonItem());

    // The lists bring their own items back: page 0 has one on the left and none on the right, page
    // 1 has one on the right too.
    tab->newsSelectButton(0);
    drain();
    EXPECT_TRUE(tab->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(tab->navigationItem().rightBarButtonItem());
    tab->newsSelectButton(1);
    drain();
    EXPECT_TRUE(tab->navigationItem().rightBarButtonItem());
}

TEST_F(FeedTabTest, ANewsPageThatFinishesOnAnotherPageKeepsItsBarUntilPageTwo) {
    member();
    open();
    // Kept to compare by pointer. The link finishes while page 1 is showing, so the title is
    // stored but the square's own item has to stay; a share button must not replace it.
    auto before = tab->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(uitest::followLink(*tab->newsView(), "a1"));
    drain();
    EXPECT_EQ(tab->navigationItem().rightBarButtonItem(), before);
    EXPECT_EQ(tab->titleStr, "一条新闻");
    // A swipe to page 2.
    tab->pager()->setContentOffset({2 * ui::Screen::main().bounds().width(), 0});
    drain();
    // The offset was set without newsSelectButton, so the scroll alone has to select page 2, mark
    // its button and put the indicator at 2 * w / 3.
    EXPECT_EQ(tab->currentPage(), 2);
    EXPECT_TRUE(tab->pageButton(2)->isSelected());
    // Both checks are needed: an empty item would also differ from before, so the second proves
    // that a new button took its place.
    EXPECT_NE(tab->navigationItem().rightBarButtonItem(), before);
    EXPECT_TRUE(tab->navigationItem().rightBarButtonItem());
    EXPECT_DOUBLE_EQ(tab->indicator()->frame().x(), 2 * ui::Screen::main().bounds().width() / 3);
}

TEST_F(FeedTabTest, TheChooserClosesOnPageChangesAndTableScrollsLeaveTheIndicator) {
    member();
    server().route("GET", api(kAll), listReply(json::array({post(1), post(2), post(3), post(4), post(5)})));
    open();
    tab->rightSelectClick();
    drain();
    ASSERT_TRUE(tab->isChooserOpen());
    tab->newsSelectButton(0);
    drain();
    EXPECT_FALSE(tab->isChooserOpen());
    // Closing also takes the chooser out of the view tree, so that it cannot catch taps meant for
    // the page.
    EXPECT_FALSE(tab->chooser()->superview());
    tab->newsSelectButton(1);
    drain();
    const double x = tab->indicator()->frame().x();
    // A table is a scroll view like the pager. If its offset of x = 0 were taken for the pager's,
    // the indicator would jump to page 0, so it has to stay at w / 3.
    tab->squareTable()->setContentOffset({0, 300});
    drain();
    EXPECT_DOUBLE_EQ(tab->indicator()->frame().x(), x);
}
