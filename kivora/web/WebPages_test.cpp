/*
 * Runs the web page screens in a real navigation stack against a local test server and checks
 * addresses, titles, back buttons, failure messages and analytics. The fixture puts a plain root
 * screen in a window; a test sets up the server's routes, pushes a screen, waits for its load and
 * then looks at the web view, the stack and the recorded calls. Routes and the login must be in
 * place before the push, since appearing starts the request. Stack sizes in the checks include the
 * root.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kit/CallLog.h"
#include "kit/Services.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/web/ContributionViewController.h"
#include "kivora/web/FindWebLinkViewController.h"
#include "kivora/web/IconWebViewController.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/WebView.h"

namespace {

// An HTML reply with the given title. An empty title leaves out the title element altogether, so
// document.title has nothing to return.
uitest::Reply page(const std::string& title) {
    uitest::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = title.empty() ? "<html><body>no title</body></html>"
                               : "<html><head><title>" + title + "</title></head><body></body></html>";
    return reply;
}

// A 302 reply whose Location sends the web view on to `to`, so a load ends on another address than
// the one asked for.
uitest::Reply redirect(const std::string& to) {
    uitest::Reply reply;
    reply.status = 302;
    reply.headers = {{"Location", to}};
    return reply;
}

// The page names passed to one analytics operation, in the order of the calls, so a test can check
// both the count and the order.
std::vector<std::string> analyticsPages(const char* operation) {
    std::vector<std::string> names;
    for (const auto& call : kit::Services::calls().calls("analytics", operation))
        names.push_back(call.args.at("name").asString());
    return names;
}

}  // namespace

// Holds the window and the navigation stack the screens are pushed on. The stack starts with one
// screen, so a pushed page makes it 2 and a back step returns it to 1.
class WebPagesTest : public NetTestFixture {
protected:
    // The base fixture is set up first; the window gets its root before it is shown.
    void SetUp() override {
        NetTestFixture::SetUp();
        nav = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }

public:
    // Public because the table's lambdas reach it through a WebPagesTest reference, and a class
    // derived by TEST_F may not use protected members that way. The base address ends in a slash,
    // so paths are given without one: "shop" gives the address of /shop.
    std::string site(const std::string& path) { return server().baseUrl() + path; }

protected:
    // Pushes the screen and waits for the load its appearance started.
    void show(const std::shared_ptr<BaseViewController>& screen, ui::WebView* (*web)(BaseViewController&)) {
        uitest::push(*nav, screen);
        ASSERT_TRUE(web(*screen));
        ASSERT_TRUE(uitest::waitForLoad(*web(*screen)));
    }
    // A tap on the screen's left bar button; false when it has none.
    bool tapLeft(BaseViewController& screen) {
        auto item = screen.navigationItem().leftBarButtonItem();
        if (!item) return false;
        bool tapped = uitest::tapBarButton(*nav, *item);
        uitest::settle(1);
        return tapped;
    }
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

// One table checks the five screens for the same contract: exact address, title, frame and a back
// button that leaves one screen.
TEST_F(WebPagesTest, EachPageLoadsItsAddressShowsItsTitleAndGoesBackOneScreen) {
    // The signed pages read the user when they build their address, so the login comes before any
    // screen is pushed.
    logIn(77, "tok-77");
    server().route("GET", "/about/", page("about"));
    server().route("GET", "/shop", page("shop"));
    server().route("GET", "/banner", page("横幅活动"));
    server().route("GET", api("web/match/comments"), page("comments"));
    server().route("GET", api("activity/contribution"), page("contribution"));
    const std::string base = server().baseUrl() + "vantor_api/";

    // `make` builds the screen only when its turn comes, and `web` hides that the screens keep
    // their web view in different members. The lambdas for `web` capture nothing, which lets them
    // turn into plain function pointers.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BaseViewController>(WebPagesTest&)> make;
        ui::WebView* (*web)(BaseViewController&);
        std::string address;
        const char* title;
    } cases[] = {
        {"about",
         [](WebPagesTest& t) {
             auto s = std::make_shared<AboutViewContrller>();
             s->openUrl = t.site("about/");
             // Here and for the coin shop the title is set from outside, as an opener would do it;
             // the banner case sets none and must get it from the page.
             s->navigationItem().setTitle("关于我们");
             return s;
         },
         [](BaseViewController& s) { return static_cast<AboutViewContrller&>(s).web().get(); }, site("about/"),
         "关于我们"},
        {"coin shop",
         [](WebPagesTest& t) {
             auto s = std::make_shared<IconWebViewController>();
             s->openUrl = t.site("shop");
             s->navigationItem().setTitle("球币");
             return s;
         },
         [](BaseViewController& s) { return static_cast<IconWebViewController&>(s).webView.get(); }, site("shop"),
         "球币"},
        {"banner",
         [](WebPagesTest& t) {
             auto s = std::make_shared<FindWebLinkViewController>();
             s->webLinkUrl = t.site("banner");
             return s;
         },
         [](BaseViewController& s) { return static_cast<FindWebLinkViewController&>(s).webView.get(); },
         site("banner"), "横幅活动"},
        {"match comments",
         [](WebPagesTest&) {
             return KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(321);
         },
         [](BaseViewController& s) { return static_cast<KivoraMatchReportWebViewController&>(s).webView.get(); },
         base + "web/match/comments?matchId=321&login_user_id=77&login_token=tok-77&deviceId=ios", "球评"},
        {"contribution",
         [](WebPagesTest&) {
             auto s = std::make_shared<ContributionViewController>();
             // This id is above 4294967295, so it would come out changed if it passed through a
             // 32-bit integer on its way to the query.
             s->teamID = 9000000001;
             return s;
         },
         [](BaseViewController& s) { return static_cast<ContributionViewController&>(s).webView.get(); },
         base + "activity/contribution?teamId=9000000001&login_user_id=77&login_token=tok-77&deviceId=ios",
         "贡献榜"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.make(*this);
        show(screen, c.web);
        ui::WebView& web = *c.web(*screen);
        EXPECT_EQ(web.request().url, c.address);
        EXPECT_EQ(screen->navigationItem().title(), c.title);
        // The expected frame is worked out from the bar actually on screen, independently of
        // webPageFrame.
        const ui::Rect screenBounds = ui::Screen::main().bounds();
        EXPECT_EQ(web.frame(), ui::Rect(0, 0, screenBounds.width(),
                                        screenBounds.height() - (nav->navigationBar().frame().height() + 20)));
        // With the stock back button hidden, the left item tapped next is the way back.
        EXPECT_TRUE(screen->navigationItem().hidesBackButton());
        ASSERT_TRUE(tapLeft(*screen));
        // Being back at the root also gives the next case a clean start.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

// The stack holds the root, a plain screen and the about page. An ordinary back step would leave 2
// screens, so a count of 1 shows that kSourceAfterPost went to the root.
TEST_F(WebPagesTest, TheAboutPageOpenedAfterAPostGoesBackToTheRoot) {
    server().route("GET", "/about/", page("about"));
    uitest::push(*nav, std::make_shared<BaseViewController>());
    auto about = std::make_shared<AboutViewContrller>();
    about->openUrl = site("about/");
    about->socrce = AboutViewContrller::kSourceAfterPost;
    uitest::push(*nav, about);
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    ASSERT_TRUE(tapLeft(*about));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Walks through one visit: redirect on entry, inner page, step back, a new appearance, and leaving
// the screen.
TEST_F(WebPagesTest, TheCoinShopSettlesOnItsRedirectAndStepsBackInsideTheSite) {
    server().route("GET", "/shop", redirect("/shop/home"));
    server().route("GET", "/shop/home", page("home"));
    server().route("GET", "/shop/item", page("item"));
    auto shop = std::make_shared<IconWebViewController>();
    shop->openUrl = site("shop");
    show(shop, [](BaseViewController& s) { return static_cast<IconWebViewController&>(s).webView.get(); });
    // /shop was asked for and /shop/home answered, so openUrl must have moved to the latter;
    // otherwise the first page would later be taken for an inner one.
    EXPECT_EQ(shop->openUrl, site("shop/home")) << "the address after redirects";
    EXPECT_FALSE(shop->isFristTimeLoad);

    // The relative link is resolved against /shop/home, which gives /shop/item.
    ASSERT_TRUE(uitest::followLink(*shop->webView, "item"));
    EXPECT_EQ(shop->currentPageUrl, site("shop/item"));
    // Exactly one event shows that the first load, redirect included, was not counted as an inner
    // page.
    EXPECT_EQ(kit::Services::calls().count("analytics", "event"), 1u);
    EXPECT_EQ(kit::Services::calls().last("analytics", "event").args.at("id").asString(), "1056");
    // On an inner page the button steps back in the page and keeps the screen.
    ASSERT_TRUE(tapLeft(*shop));
    // Stepping back is a load of its own. Its finish is what puts the leaving button back, so the
    // wait has to come before the later tap.
    ASSERT_TRUE(uitest::waitForLoad(*shop->webView));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(shop->webView->request().url, site("shop/home"));
    EXPECT_EQ(kit::Services::calls().count("analytics", "event"), 1u) << "back on the first page";

    // A new appearance loads the settled address, and back on it leaves the screen.
    shop->beginAppearanceTransition(true, false);
    shop->endAppearanceTransition();
    ASSERT_TRUE(uitest::waitForLoad(*shop->webView));
    EXPECT_EQ(shop->webView->request().url, site("shop/home"));
    // The flag for the first load is already false, so this tap relies on didFinishLoad having
    // compared the settled address.
    ASSERT_TRUE(tapLeft(*shop));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// The same failure is given to the five screens, and the table says which of them must show the
// message.
TEST_F(WebPagesTest, AFailedLoadSaysTheServerIsBusyExceptOnTheAboutAndCommentsPages) {
    // Replies are dropped for any address without a route, and this test sets no routes, so the
    // loads fail without an HTTP status.
    server().setDefaultReply(uitest::Reply::dropped());
    struct Case {
        const char* name;
        std::shared_ptr<BaseViewController> screen;
        bool toast;
    } cases[] = {
        {"about", [&] { auto s = std::make_shared<AboutViewContrller>(); s->openUrl = site("x"); return s; }(), false},
        {"coin shop", [&] { auto s = std::make_shared<IconWebViewController>(); s->openUrl = site("x"); return s; }(), true},
        {"banner", [&] { auto s = std::make_shared<FindWebLinkViewController>(); s->webLinkUrl = site("x"); return s; }(), true},
        {"comments", KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(1), false},
        {"contribution", std::make_shared<ContributionViewController>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::push(*nav, c.screen);
        // The web view is looked up in the view tree, which works for each screen type without a
        // cast.
        ui::WebView* web = uitest::findOfType<ui::WebView>(*c.screen->view());
        ASSERT_TRUE(web);
        ASSERT_TRUE(uitest::waitForLoad(*web));
        // Comparing the two booleans checks both directions: the text must be there when toast is
        // true and absent when it is false.
        EXPECT_EQ(uitest::find(*c.screen->view(), "服务器忙，请稍后再试") != nullptr, c.toast);
        advance(3);
        uitest::pop(*nav);
    }
}

TEST_F(WebPagesTest, TheBannerPageTitleMayBeEmptyAndLeavingShowsTheBarAgain) {
    server().route("GET", "/banner", page(""));
    auto banner = std::make_shared<FindWebLinkViewController>();
    banner->webLinkUrl = site("banner");
    // The bar is hidden before the push, as an opener might leave it, so the last check can only
    // pass if leaving the screen shows it.
    nav->setNavigationBarHidden(true, false);
    show(banner, [](BaseViewController& s) { return static_cast<FindWebLinkViewController&>(s).webView.get(); });
    // The empty title must replace the bar's title too, not just the member.
    EXPECT_EQ(banner->titleStr, "");
    EXPECT_EQ(banner->navigationItem().title(), "");
    EXPECT_EQ(analyticsPages("beginPage"), (std::vector<std::string>{"发现图片链接页面"}));
    // The pop triggers viewWillDisappear, which both restores the bar and ends the analytics page.
    uitest::pop(*nav);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(analyticsPages("endPage"), (std::vector<std::string>{"发现图片链接页面"}));
}

// teamID is read at each appearance, so a change waits for the next one.
TEST_F(WebPagesTest, TheContributionPageTakesANewTeamAtItsNextAppearance) {
    logIn(5, "t");
    server().route("GET", api("activity/contribution"), page("c"));
    auto ranking = std::make_shared<ContributionViewController>();
    ranking->teamID = 1;
    show(ranking, [](BaseViewController& s) { return static_cast<ContributionViewController&>(s).webView.get(); });
    EXPECT_EQ(server().lastRequest()->queryValue("teamId"), "1");
    ranking->teamID = 2;
    // Setting teamID alone sends nothing: the count is still the one request from the first
    // appearance.
    EXPECT_EQ(server().requests().size(), 1u);
    // Covering the screen and uncovering it makes it disappear and appear once more, which starts
    // the second load.
    auto cover = std::make_shared<BaseViewController>();
    uitest::push(*nav, cover);
    uitest::pop(*nav);
    ASSERT_TRUE(uitest::waitForLoad(*ranking->webView));
    EXPECT_EQ(server().lastRequest()->queryValue("teamId"), "2");
    // Two appearances and one disappearance give two begins and one end, because the screen is
    // still showing here.
    EXPECT_EQ(analyticsPages("beginPage"), (std::vector<std::string>{"贡献榜页面", "贡献榜页面"}));
    EXPECT_EQ(analyticsPages("endPage"), (std::vector<std::string>{"贡献榜页面"}));
    advance(2);
    drain();
}

TEST_F(WebPagesTest, TheCommentsPageSendsItsQueryInOrderAndRecordsItsAnalyticsPage) {
    // The token holds characters with a meaning in a query. Left unescaped, its & would start a
    // new parameter and cut the token short, so getting a+b&c back whole shows that it was
    // encoded.
    logIn(77, "a+b&c");
    server().route("GET", api("web/match/comments"), page("c"));
    auto comments = KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(321);
    show(comments, [](BaseViewController& s) { return static_cast<KivoraMatchReportWebViewController&>(s).webView.get(); });
    auto sent = server().lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->path, api("web/match/comments"));
    // The pairs are compared as a sequence, so a changed order fails as well as a changed value.
    EXPECT_EQ(sent->query, (http::Pairs{{"matchId", "321"}, {"login_user_id", "77"}, {"login_token", "a+b&c"},
                                         {"deviceId", "ios"}}));
    EXPECT_EQ(analyticsPages("beginPage"), (std::vector<std::string>{"球评页面"}));
    uitest::pop(*nav);
    EXPECT_EQ(analyticsPages("endPage"), (std::vector<std::string>{"球评页面"}));
}
