#include "kivora/feed/DetailNewsViewController.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

uitest::Reply page(const std::string& title) {
    uitest::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<html><head><title>" + title + "</title></head><body></body></html>";
    return reply;
}

}  // namespace

class DetailNewsTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The share host differs from the test server, so links built from it are easy to tell
        // apart from server addresses.
        setenv("KIVORA_SHARE_HOST", "https://share.example/", 1);
        // Thumbnails are asked of the test server, which lets the share test find the fetch in the
        // request log.
        setenv("KIVORA_IMAGE_HOST", server().baseUrl().c_str(), 1);
        base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
        server().setDefaultReply(uitest::Reply::json("{}"));
        server().route("GET", "/posts/57", page("帖子"));
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // The load is stopped while the screen and its web view still exist; only then are the
        // navigation stack, the window and the last reference to the screen released.
        if (screen && screen->webView) screen->webView->stopLoading();
        nav.reset();
        window.reset();
        screen.reset();
        drain();
        unsetenv("KIVORA_SHARE_HOST");
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }

    void storeUser(std::int64_t id, const std::string& token) {
        auto user = logIn(id, token);
        user->save();
    }
    // The post's page of post 57 by 老王 (user 31), pushed and loaded.
    void open(const std::string& contentUrl, const std::string& imageUrl = "", bool wait = true) {
        screen = std::make_shared<DetailNewsViewController>();
        screen->tweetsId = 57;
        screen->contentUrl = contentUrl;
        screen->authorId = 31;
        screen->userName = "老王";
        screen->imageUrl = imageUrl;
        screen->content = "赛后合影";
        // All fields are set by now, because the push makes the screen appear and loadPost reads
        // them at that point.
        uitest::push(*nav, screen);
        drain();
        // Callers pass wait as false when the address is refused, since no load would ever finish.
        if (wait) {
            ASSERT_TRUE(screen->webView);
            ASSERT_TRUE(uitest::waitForLoad(*screen->webView));
            drain();
        }
    }
    std::string post() { return server().baseUrl() + "posts/57"; }
    // Matches on the path alone, so the query with its user and token does not affect the count.
    std::size_t postLoads() {
        std::size_t n = 0;
        for (const auto& r : server().requests()) n += r.path == "/posts/57";
        return n;
    }
    // Null when the top controller is not a player page, which the tests use to see whether one
    // was pushed.
    PlayerViewController* player() { return dynamic_cast<PlayerViewController*>(nav->topViewController()); }
    bool shows(const std::string& text) { return uitest::find(*screen->view(), text) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<DetailNewsViewController> screen;
};

TEST_F(DetailNewsTest, ThePostsPageCarriesPostUserAndEscapedTokenInOrder) {
    // The token holds characters with a meaning in a query: the slash becomes %2F, the space %20,
    // the plus %2B and the equals sign %3D.
    storeUser(8, "t/k n+=1");
    open(post());
    EXPECT_EQ(screen->navigationItem().title(), "详情");
    ASSERT_EQ(postLoads(), 1u);
    const auto r = server().requests().back();
    EXPECT_EQ(r.target, "/posts/57?tweetId=57&login_user_id=8&login_token=t%2Fk%20n%2B%3D1&deviceId=ios");
    EXPECT_EQ(screen->urlString, post() + "?tweetId=57&login_user_id=8&login_token=t%2Fk%20n%2B%3D1&deviceId=ios");
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(),
              (std::vector<std::string>{DetailNewsViewController::kAnalyticsPage}));
    widget::writeShot(screen->view(), "detail-news");
}

// The first two cases are on the share host, the second in capitals, and carry the token k& as
// k%26. The next two are on other hosts, one merely beginning with our host name, and lose only
// the token parameter. The rest are not http or https addresses with a host and give no address at
// all.
TEST_F(DetailNewsTest, TheTokenStaysWithOurOwnHostsAndOtherAddressesAreNotLoaded) {
    setenv("KIVORA_SHARE_HOST", "https://share.example/", 1);
    struct Case {
        std::string contentUrl;
        std::optional<std::string> address;
    } cases[] = {
        {"https://share.example/t/57", "https://share.example/t/57?tweetId=57&login_user_id=8&login_token=k%26&deviceId=ios"},
        {"HTTPS://SHARE.example/t", "HTTPS://SHARE.example/t?tweetId=57&login_user_id=8&login_token=k%26&deviceId=ios"},
        {"http://elsewhere.example/t/57", "http://elsewhere.example/t/57?tweetId=57&login_user_id=8&deviceId=ios"},
        {"http://share.example.evil.test/t", "http://share.example.evil.test/t?tweetId=57&login_user_id=8&deviceId=ios"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
        {"not an address", std::nullopt},
    };
    const std::string token = "k&";
    for (const auto& c : cases)
        EXPECT_EQ(DetailNewsViewController::pageAddress(c.contentUrl, 57, 8, &token), c.address) << c.contentUrl;
    // A guest: user 0 and the text of a missing token.
    EXPECT_EQ(DetailNewsViewController::pageAddress("https://share.example/t", 57, 0, nullptr),
              "https://share.example/t?tweetId=57&login_user_id=0&login_token=(null)&deviceId=ios");
}

// The web view is created even for a refused address, so the test checks that it is idle, that the
// server saw no request and that the failure text is on screen.
TEST_F(DetailNewsTest, AnAddressThatIsNotTheWebLoadsNothingAndToasts) {
    storeUser(8, "tok");
    for (const char* address : {"file:///etc/passwd", ""}) {
        open(address, "", false);
        drain();
        EXPECT_TRUE(server().requests().empty()) << address;
        EXPECT_FALSE(screen->webView->isLoading()) << address;
        EXPECT_TRUE(shows(DetailNewsViewController::kFailureText)) << address;
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(DetailNewsTest, AFailedLoadToastsAndComingBackLoadsThePostAgainFromItsTop) {
    storeUser(8, "tok");
    // Replaces the route from SetUp before the screen opens, so the first load fails.
    server().route("GET", "/posts/57", uitest::Reply::dropped());
    open(post());
    EXPECT_TRUE(advanceUntil([&] { return shows(DetailNewsViewController::kFailureText); }));

    server().route("GET", "/posts/57", page("帖子"));
    server().route("GET", "/players", page("球员"));
    // Covering the screen and popping back makes it appear again, which runs loadPost a second
    // time. The two counted loads are the dropped one and this one.
    uitest::push(*nav, ui::make<BaseViewController>());
    drain();
    uitest::pop(*nav);
    drain();
    ASSERT_TRUE(uitest::waitForLoad(*screen->webView));
    EXPECT_EQ(screen->webView->request().url, screen->urlString);
    EXPECT_EQ(postLoads(), 2u);
}

// The cases follow linkedPlayer: 123 is read as it stands, abc and an empty value give 0, and the
// long run of nines stops at the largest 64-bit value. An address ending in userId, or one without
// it, pushes nothing, so the post's screen stays on top.
TEST_F(DetailNewsTest, LinksNamingAUserIdOpenThatPlayerUnderTheAuthorsName) {
    storeUser(8, "tok");
    server().route("GET", "/players", page("球员"));
    server().route("GET", "/p/userId", page("无人"));
    struct Case {
        const char* link;
        std::optional<const char*> player;
    } cases[] = {
        {"/players?userId=123", "123"},
        {"/players?userId=abc", "0"},
        {"/players?userId=99999999999999999999", "9223372036854775807"},
        {"/players?userId=", "0"},
        {"/p/userId", std::nullopt},
        {"/players?id=5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        open(post());
        ASSERT_TRUE(uitest::followLink(*screen->webView, c.link));
        drain();
        if (c.player) {
            ASSERT_TRUE(player());
            EXPECT_EQ(player()->userID, *c.player);
            EXPECT_EQ(player()->chartName, "老王");
            EXPECT_TRUE(player()->isSub);
            EXPECT_EQ(player()->sourceVC, 1);
            EXPECT_TRUE(player()->hidesBottomBarWhenPushed());
        } else {
            EXPECT_EQ(nav->topViewController(), screen.get());
        }
        uitest::popToIndex(*nav, 0);
        drain();
    }
}

// linkedPlayer would read 5 from this address. The post stays on top only because didFinishLoad
// first compares the finished address with urlString.
TEST_F(DetailNewsTest, ThePostsOwnAddressNeverCountsAsALink) {
    storeUser(8, "tok");
    server().route("GET", "/posts/userId=5", page("帖子"));
    open(server().baseUrl() + "posts/userId=5");
    EXPECT_NE(screen->urlString.find("userId"), std::string::npos);
    EXPECT_EQ(nav->topViewController(), screen.get());
}

// The author button uses authorId, here 31, and not the logged-in user 8. It also records an
// event, which opening a player from a link does not.
TEST_F(DetailNewsTest, TheAuthorButtonOpensTheAuthorAndCounts) {
    storeUser(8, "tok");
    open(post());
    uitest::tap(*screen->authorButton());
    drain();
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->userID, "31");
    EXPECT_EQ(player()->chartName, "老王");
    bool counted = false;
    for (const auto& e : kit::Services::standInAnalytics().events()) counted |= e.id == "1084";
    EXPECT_TRUE(counted);
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

// One pass has a photo and one has none. The link, title and text must be the same in both; only
// the photo pass may request the _200 thumbnail, and the other must carry the bundled icon.
TEST_F(DetailNewsTest, ShareSendsThePostsLinkAndItsThumbnailOrTheIcon) {
    storeUser(8, "tok");
    server().route("GET", "/img/p1.jpg_200", uitest::Reply::json("not a picture"));
    for (const char* photo : {"img/p1.jpg", ""}) {
        SCOPED_TRACE(photo);
        // Empties the request log so that a thumbnail fetched in the first pass is not counted in
        // the second.
        server().clear();
        open(post(), photo);
        uitest::tap(*screen->shareButton());
        ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
        const auto sheet = *kit::Services::standInShare().openSheet();
        EXPECT_EQ(sheet.content.url, "https://share.example/vantor_api/share_pages/tweet?tweetId=57&loginUserId=8");
        EXPECT_EQ(sheet.content.title, "凯沃");
        EXPECT_EQ(sheet.content.text, "赛后合影");
        bool fetched = false;
        for (const auto& r : server().requests()) fetched |= r.path == "/img/p1.jpg_200";
        EXPECT_EQ(fetched, *photo != 0);
        if (!*photo) {
            EXPECT_EQ(sheet.content.image, ui::Image::named("icon")->pngData());
        }
        // Closes the sheet so that the next pass waits for its own and does not find this one
        // still open.
        kit::Services::standInShare().cancelSheet();
        uitest::popToIndex(*nav, 0);
        drain();
    }
}
