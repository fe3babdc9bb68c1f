/*
 * Runs the album in a window and navigation stack against a local test server, and checks the
 * requests sent, the rows shown and the cursor stored. A test sets its routes, calls open(), which
 * returns after the opening requests are done, and then acts through pull(), row() or the
 * controller's own callbacks. The `album` field holds the album opened last; row(), shows() and
 * back() work on it, so open() has to come first. Server replies and stored defaults must be in
 * place before open(), because the first request goes out while the view loads.
 */
#include "kivora/player/PlayerAlbumViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/UserDefaults.h"
#include "kit/PhotoBrowser.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/DetailNewsViewController.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamViewController.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

using nlohmann::json;
using C = PlayerAlbumViewController;

namespace {

constexpr const char* kPersonal = "apis/user/getTweets";
constexpr const char* kTeamList = "apis/tweet/getlist/team";
constexpr const char* kTeamMore = "apis/tweet/getmore/team";
constexpr const char* kPraise = "apis/tweet/praise";

// Most fields are derived from the id so that a mix-up of rows shows: id 2 with two photos gives
// user 82 and the paths "img/2_0.jpg,img/2_1.jpg". The teams are 5 and 6 for every post.
json post(std::int64_t id, int photos = 0) {
    std::string paths;
    for (int i = 0; i < photos; ++i) paths += (i ? ",img/" : "img/") + std::to_string(id) + "_" + std::to_string(i) + ".jpg";
    return {{"tId", id},         {"content", "第" + std::to_string(id) + "条动态"},
            {"contentUrl", "http://127.0.0.1:1/p/" + std::to_string(id)},
            {"imgUrl", paths},   {"userId", 80 + id},
            {"userName", "球员" + std::to_string(id)},
            {"teamAId", 5},      {"teamAName", "蓝队"},
            {"teamBId", 6},      {"teamBName", "红队"},
            {"isTeamBState", 1}, {"createTime", "2016-03-05 10:30:00"},
            {"praiseCount", 3},  {"commentCount", 1}};
}

// Ids run on from `first`: posts(10, 11) gives 11 to 20.
json posts(int n, int first = 1) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(post(first + i));
    return list;
}

// A null cursor leaves lastUpdateTime out of the body, which differs from sending 0: a test that
// passes 0 checks how an unusable cursor is handled.
uitest::Reply listReply(const json& datas, const json& cursor = nullptr) {
    json body = {{"status", 1}, {"datas", datas}};
    if (!cursor.is_null()) body["lastUpdateTime"] = cursor;
    return uitest::Reply::json(body.dump());
}

}  // namespace

class AlbumTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // Sends photo requests to the test server too, where the photo test looks for them.
        setenv("KIVORA_IMAGE_HOST", server().baseUrl().c_str(), 1);
        server().setDefaultReply(uitest::Reply::json("{}"));
        // The lists answer with no posts unless a test sets its own route, so an album opened
        // without further set-up is an empty one.
        for (const char* p : {kPersonal, kTeamList, kTeamMore}) server().route("GET", api(p), listReply(json::array()));
        // The praise test expects this 7 as the user id in its request.
        logIn(7, "tok-7")->save();
        window = ui::make<ui::Window>();
        // A plain screen under the album, so that popping to the root takes the album off the
        // stack.
        root = ui::make<BaseViewController>();
        nav = ui::make<ui::NavigationController>(root);
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        album.reset();
        root.reset();
        // Work left over from the released screens runs here, while the fixture is still up.
        drain();
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }

    // The album pushed and on screen, its opening refresh done.
    std::shared_ptr<C> open(std::int32_t team, std::int64_t teamId = 0, std::int64_t userId = 0) {
        auto a = ui::make<C>();
        // The fields must be set before the push: viewDidLoad reads them for the title and for the
        // first request.
        a->PlayerOrTeam = team;
        a->teamId = teamId;
        a->createUserId = userId;
        a->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(a, false);
        drain();
        window->layoutIfNeeded();
        // Runs whatever the layout pass queued, so the caller finds the album at rest.
        drain();
        album = a;
        return a;
    }
    // The start offsets of the personal album's requests, in the order they were sent.
    std::vector<std::string> starts() {
        std::vector<std::string> s;
        for (const auto& r : requestsTo(kPersonal)) s.push_back(r.queryValue("start"));
        return s;
    }
    // Null when the table has no such control, as in an empty album.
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
    // Returns void because the ASSERT macros need it. A failed one leaves only this helper, and
    // the calling test goes on.
    void pull(C& a, bool footer) {
        ASSERT_TRUE(a.tableView());
        auto* c = control(*a.tableView(), footer);
        ASSERT_TRUE(c);
        c->beginRefreshing();
        drain();
        // Holds only if the controller ended the refresh itself after the reply.
        EXPECT_FALSE(c->isRefreshing());
    }
    // Null when the row holds another kind of cell.
    NewsCell* row(int index) {
        window->layoutIfNeeded();
        return dynamic_cast<NewsCell*>(album->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)).get());
    }
    bool shows(const std::string& text) { return uitest::find(*album->view(), text) != nullptr; }
    // Pops to the album itself, so it doesn't matter how many screens were opened above it.
    void back() {
        advance(1);
        drain();
        nav->popToViewController(album.get(), false);
        drain();
        window->layoutIfNeeded();
    }
    // The device-wide key, as opposed to the cursor the album keeps for itself.
    static base::Value stored() { return base::UserDefaults::standard().objectForKey(kivora::defaults::kTeamLastUpdateTime); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<C> album;
};

TEST_F(AlbumTest, APersonalAlbumPagesByTenAndAsksAFailedPageAgain) {
    // The same ten posts answer every start, so the row counts below show what was appended or
    // replaced.
    server().route("GET", api(kPersonal), listReply(posts(10)));
    auto a = open(0, 0, 81);
    EXPECT_EQ(a->navigationItem().title(), "个人相册");
    // The opening load and the refresh the set-up starts.
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(requestsTo(kPersonal)[0].queryValue("createUserId"), "81");
    EXPECT_EQ(requestsTo(kPersonal)[0].queryValue("count"), "10");
    ASSERT_EQ(a->tableView()->numberOfRowsInSection(0), 10);

    pull(*a, true);
    pull(*a, true);
    // 10 from the opening and 10 from each pull-up. The ids repeat, so this also shows that posts
    // are not merged by id.
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 30);
    pull(*a, false);
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "0", "10", "20", "0"}));
    // The pull-down replaced all 30 rows instead of adding to them.
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 10);

    // No reply: the same start next time; the rows stay.
    server().route("GET", api(kPersonal), uitest::Reply::dropped());
    pull(*a, true);
    EXPECT_EQ(starts().back(), "10");
    // load() stores the ticket's start only after an applied reply, so the failed 10 left no
    // trace.
    EXPECT_EQ(a->page, 0);
    server().route("GET", api(kPersonal), listReply(json::array()));
    pull(*a, true);
    EXPECT_EQ(starts().back(), "10");
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 10);
    // An empty page keeps its advance and shows nothing.
    pull(*a, true);
    EXPECT_EQ(starts().back(), "20");
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 10);
    // Two empty pages were applied, start 10 and then start 20, and page follows the last one.
    EXPECT_EQ(a->page, 20);
    EXPECT_FALSE(shows(C::kNoPersonalPosts));
    // The label is made only while the view loads, so an empty page later on can't bring it up.
    EXPECT_FALSE(a->emptyLabel());
}

TEST_F(AlbumTest, AFailedLoadSaysSoAndKeepsThePostsShown) {
    server().route("GET", api(kPersonal), uitest::Reply::json("<html>500</html>", 500));
    auto a = open(0, 0, 81);
    EXPECT_FALSE(a->emptyLabel());
    // A failed opening still puts the table up; otherwise there would be nothing to pull for
    // another try.
    ASSERT_TRUE(a->tableView()->superview());
    EXPECT_TRUE(shows(ListLoader::kFailureText));
    // The pull-up after a failed opening asks the first page, not the second.
    server().route("GET", api(kPersonal), listReply(posts(10)));
    pull(*a, true);
    EXPECT_EQ(starts().back(), "0");
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 10);
    // A failed pull-down keeps the posts and tells the server's words.
    server().route("GET", api(kPersonal), uitest::Reply::json(R"({"status":-1,"msg":"维护中"})"));
    pull(*a, false);
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 10);
    // The words come from the reply's msg. With rows on screen they appear as a toast instead of
    // the failure row.
    EXPECT_TRUE(shows("维护中"));
    server().route("GET", api(kPersonal), listReply(posts(10, 11)));
    pull(*a, true);
    // The failed pull-down did not move the paging: the first page still counts as the last one
    // loaded, so 10 comes next.
    EXPECT_EQ(starts().back(), "10");
    EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 20);
}

TEST_F(AlbumTest, TheTeamAlbumSendsTheStoredCursorUnchanged) {
    struct Case {
        base::Value stored;
        std::string sent;
    };
    // A stored number is sent as its digits and a stored text as it stands.
    for (const Case& c : {Case{base::Value(1700LL), "1700"}, Case{base::Value("2016-03-05 10:30:00"), "2016-03-05 10:30:00"}}) {
        SCOPED_TRACE(c.sent);
        // Starts the request counts afresh for each case.
        server().clear();
        base::UserDefaults::standard().setObject(kivora::defaults::kTeamLastUpdateTime, c.stored);
        // This first reply carries no cursor, so the album has none of its own and must read the
        // shared key.
        server().route("GET", api(kTeamList), listReply(posts(2)));
        server().route("GET", api(kTeamMore), listReply(posts(1, 3), 0));
        auto a = open(1, 42);
        EXPECT_EQ(a->navigationItem().title(), "球队相册");
        // One request from the opening and one from the refresh that attaching the pull-down
        // starts.
        ASSERT_EQ(requestsTo(kTeamList).size(), 2u);
        EXPECT_EQ(requestsTo(kTeamList)[0].queryValue("teamId"), "42");
        // open() got no user id here, and the team request sends createUserId, which is then 0.
        EXPECT_EQ(requestsTo(kTeamList)[0].queryValue("usersId"), "0");
        pull(*a, true);
        pull(*a, true);
        const auto more = requestsTo(kTeamMore);
        ASSERT_EQ(more.size(), 2u);
        // A reply whose cursor is 0 leaves the stored one.
        for (const auto& r : more) EXPECT_EQ(r.queryValue("lastUpdateTime"), c.sent);
        EXPECT_EQ(stored(), c.stored);
        // Two posts from the list and one from each of the two pull-ups.
        EXPECT_EQ(a->tableView()->numberOfRowsInSection(0), 4);
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(AlbumTest, ABadCursorLeavesTheKeyAndEachAlbumPagesOnItsOwnCursor) {
    base::UserDefaults::standard().setObject(kivora::defaults::kTeamLastUpdateTime, base::Value(5LL));
    // Cursors that are no cursor.
    for (const json& bad : {json::object(), json::array({1}), json("abc"), json(0)}) {
        // The post in the reply is good and only the cursor is not, so the album opens normally
        // while key and kept cursor stay as they were.
        server().route("GET", api(kTeamList), listReply(posts(1), bad));
        auto a = open(1, 42);
        EXPECT_EQ(stored(), base::Value(5LL)) << bad.dump();
        EXPECT_TRUE(a->keptCursor().isNull());
        nav->popToRootViewController(false);
        drain();
    }
    server().route("GET", api(kTeamList), listReply(posts(1), 100));
    auto first = open(1, 42);
    // A usable cursor goes both to the shared key and into the album that received it.
    EXPECT_EQ(stored(), base::Value(100LL));
    // A second team album, in another stack, moves the key.
    server().route("GET", api(kTeamList), listReply(posts(1), "200"));
    // Built by hand because open() would push it onto the first album's stack and make it the
    // current `album`.
    auto other = ui::make<C>();
    other->PlayerOrTeam = 1;
    other->teamId = 43;
    auto otherNav = ui::make<ui::NavigationController>(other);
    otherNav->view();
    // Asking for the view makes it load, which sends the list request; no window is needed for
    // that.
    other->view();
    drain();
    EXPECT_EQ(stored(), base::Value("200"));

    server().clear();
    // The key now holds "200" while the first album keeps 100, so the value sent tells which of
    // the two was used.
    pull(*first, true);
    const auto more = requestsTo(kTeamMore);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].queryValue("lastUpdateTime"), "100");
    EXPECT_EQ(more[0].queryValue("teamId"), "42");
    // The reply to this pull-up carried no cursor, so the second album's value is still in the
    // key.
    EXPECT_EQ(stored(), base::Value("200"));
}

TEST_F(AlbumTest, AnAlbumWithoutPostsShowsItsKindsPictureAndNothingToPull) {
    struct Case {
        std::int32_t team;
        const char* path;
        const char* text;
    };
    for (const Case& c : {Case{1, kTeamList, C::kNoTeamPosts}, Case{0, kPersonal, C::kNoPersonalPosts}}) {
        SCOPED_TRACE(c.text);
        server().clear();
        // Both ids are set in both cases; PlayerOrTeam alone decides which list is asked.
        auto a = open(c.team, 42, 81);
        // One request, not two: viewDidLoad returns before it attaches the pull-down, whose first
        // refresh would be the second.
        EXPECT_EQ(requestsTo(c.path).size(), 1u);
        ASSERT_TRUE(a->emptyImage());
        EXPECT_EQ(a->emptyImage()->superview(), a->view().get());
        EXPECT_TRUE(a->emptyImage()->image());
        ASSERT_TRUE(a->emptyLabel());
        EXPECT_EQ(a->emptyLabel()->text(), c.text);
        // The table is built before the load but never joins the view.
        EXPECT_FALSE(a->tableView()->superview());
        EXPECT_FALSE(control(*a->tableView(), false));
        EXPECT_FALSE(control(*a->tableView(), true));
        if (c.team == 0) widget::writeShot(a->view(), "album-personal-empty");
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(AlbumTest, BrokenRepliesGiveNoRowsAndAHugeOneIsShownWhole) {
    // Text that isn't JSON, a list of the wrong type, entries that are no posts, a bare array, and
    // a refusal. The last has an empty list too, yet its status makes it a failure and not an
    // empty album.
    for (const std::string& body : {std::string("not json"), std::string(R"({"datas":"text"})"),
                                    std::string(R"({"datas":[1,2,"x"]})"), std::string("[1]"),
                                    std::string(R"({"status":-1,"datas":[]})")}) {
        server().route("GET", api(kTeamList), uitest::Reply::json(body));
        auto a = open(1, 42);
        EXPECT_TRUE(a->newsFrames.empty()) << body;
        // A failure, never "no posts".
        EXPECT_FALSE(a->emptyLabel()) << body;
        EXPECT_TRUE(a->loader().showsFailureFace()) << body;
        EXPECT_TRUE(shows(ListLoader::kFailureText)) << body;
        nav->popToRootViewController(false);
        drain();
    }
    // Wrong-typed fields keep their defaults; a post numbered by no number is left out.
    json odd = post(1);
    odd["content"] = 5;
    odd["imgUrl"] = json::array();
    json unnumbered = post(2);
    unnumbered["tId"] = "x";
    server().route("GET", api(kTeamList), listReply(json::array({odd, unnumbered})));
    auto a = open(1, 42);
    ASSERT_EQ(a->newsDataArray.size(), 1u);
    EXPECT_EQ(a->newsDataArray[0]->tId, 1);
    // An imgUrl that isn't text counts as no photos.
    EXPECT_EQ(a->newsFrames[0]->imageCount, 0);
    nav->popToRootViewController(false);
    drain();

    server().route("GET", api(kPersonal), listReply(posts(3000)));
    auto big = open(0, 0, 81);
    // The album asks for ten but shows as many as the reply holds.
    EXPECT_EQ(big->tableView()->numberOfRowsInSection(0), 3000);
}

TEST_F(AlbumTest, RowsOpenThePostItsAuthorTeamsAndPhotos) {
    json list = json::array({post(1), post(2, 5)});
    // With state 0 the second post's team B can be opened. The first post keeps the 1 from post(),
    // which brings up the notice checked further down.
    list[1]["isTeamBState"] = 0;
    server().route("GET", api(kTeamList), listReply(list));
    auto a = open(1, 42);
    ASSERT_EQ(a->tableView()->numberOfRowsInSection(0), 2);

    struct Opened {
        int row;
        std::string image;
    };
    for (const Opened& o : {Opened{1, "img/2_0.jpg"}, Opened{0, ""}}) {
        // The middle of a row with photos is a thumbnail: that row is selected as the table would.
        if (o.image.empty()) {
            ASSERT_TRUE(uitest::ListDriver::selectRow(*a->tableView(), ui::IndexPath::forRow(o.row, 0)));
        } else {
            a->didSelectRow(*a->tableView(), ui::IndexPath::forRow(o.row, 0));
        }
        drain();
        auto* detail = dynamic_cast<DetailNewsViewController*>(nav->topViewController());
        ASSERT_TRUE(detail);
        // Rows count from 0 and ids from 1.
        const std::int64_t id = o.row + 1;
        EXPECT_EQ(detail->tweetsId, id);
        // The detail page gets the post's first photo, or an empty path when it has none.
        EXPECT_EQ(detail->imageUrl, o.image);
        EXPECT_EQ(detail->content, "第" + std::to_string(id) + "条动态");
        EXPECT_EQ(detail->contentUrl, "http://127.0.0.1:1/p/" + std::to_string(id));
        EXPECT_EQ(detail->userName, "球员" + std::to_string(id));
        EXPECT_EQ(detail->authorId, 80 + id);
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
        back();
    }

    uitest::tap(*row(1)->iconButton());
    drain();
    auto* player = dynamic_cast<PlayerViewController*>(nav->topViewController());
    ASSERT_TRUE(player);
    // Row 1 is post 2, whose user id is 80 + 2; the player screen holds it as text.
    EXPECT_EQ(player->userID, "82");
    EXPECT_EQ(player->chartName, "球员2");
    EXPECT_TRUE(player->isSub);
    EXPECT_EQ(player->sourceVC, 1);
    back();

    struct Team {
        int row;
        bool b;
        std::string id;
    };
    for (const Team& t : {Team{1, false, "5"}, Team{1, true, "6"}}) {
        // Calls the delegate methods directly with the row's post, as the cell would on a tap.
        if (t.b) a->teamBClicked(a->newsDataArray[t.row]);
        else a->teamAClicked(a->newsDataArray[t.row]);
        drain();
        auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
        ASSERT_TRUE(team);
        EXPECT_EQ(team->teamID, t.id);
        EXPECT_EQ(team->sourceVC, 1);
        back();
    }
    a->teamBClicked(a->newsDataArray[0]);
    drain();
    // No team screen was pushed; the notice appears over the album instead.
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_TRUE(shows("该球队已经解散"));

    auto* cell = row(1);
    ASSERT_TRUE(cell);
    auto& thumb = *cell->thumbnails()[1];
    EXPECT_EQ(thumb.tag(), 201);
    a->pictureShow(cell->frameModel(), &thumb, cell->thumbnails());
    drain();
    auto* browser = uitest::findOfType<kit::PhotoBrowser>(*window);
    ASSERT_TRUE(browser);
    // The browser opens at the thumbnail handed in, the second of five, so its index is 1.
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->count(), 5u);
    EXPECT_EQ(a->photoArray.size(), 5u);
    // The photo is fetched after the browser opens, so time is moved on until the request for the
    // second one reaches the server.
    advanceUntil([&] {
        for (const auto& r : server().requests())
            if (r.path == "/img/2_1.jpg") return true;
        return false;
    });
    browser->dismiss(false);
}

TEST_F(AlbumTest, APraiseSendsTheOldStateAndToastsTheReply) {
    server().route("GET", api(kPersonal), listReply(posts(1)));
    // Status 0 with a message stands for a praise the server turned down.
    server().route("POST", api(kPraise), uitest::Reply::json(R"({"status":0,"msg":"已经赞过了"})"));
    auto a = open(0, 0, 81);
    ASSERT_TRUE(row(0));
    uitest::tap(*row(0)->praiseButton());
    drain();
    const auto sent = requestsTo(kPraise);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("usersId"), "7");
    // The state before the tap: the post was not praised yet.
    EXPECT_EQ(sent[0].formValue("praise"), "0");
    EXPECT_EQ(sent[0].formValue("tweetId"), "1");
    EXPECT_TRUE(shows("已经赞过了"));
    EXPECT_EQ(a->newsDataArray[0]->praised, 1);
    // The row goes from the 3 set in post() to 4 although this reply has status 0.
    EXPECT_EQ(a->newsDataArray[0]->praiseCount, 4);
}

TEST_F(AlbumTest, TheAnalyticsPageRunsUnderTheTitleAndAPictureOfTheTeamAlbum) {
    // Zero, one, four and seven photos, so the pictures show rows of different make-up.
    json list = json::array({post(1, 0), post(2, 1), post(3, 4), post(4, 7)});
    server().route("GET", api(kTeamList), listReply(list));
    auto a = open(1, 42);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), (std::vector<std::string>{"球队相册"}));
    widget::writeShot(a->view(), "album-team");
    auto& table = *a->tableView();
    // Content height less visible height is the offset at which the last row stands at the bottom
    // edge.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    window->layoutIfNeeded();
    widget::writeShot(a->view(), "album-team-end");
    nav->popToRootViewController(false);
    drain();
    // Leaving the album closes the page under the same title that opened it.
    EXPECT_TRUE(kit::Services::standInAnalytics().openPages().empty());
}
