/*
 * Drives the launch link's web screen inside a real navigation controller, with pages served by
 * the fixture's test server. Each test calls open, which stores a link, pushes the screen and
 * waits for the load, and then uses tapBack to press whichever left bar button is showing. The
 * size of the navigation stack tells the outcome: 2 while the screen is up, 1 once only home is
 * left.
 */
#include "kivora/app/KivoraLaunchImageWebVIewController.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Control.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

class LaunchImageWebTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        auto stored = std::make_shared<ModelUser>();
        // This id is the 3 that the tests expect in userId=3.
        stored->usersId = 3;
        stored->userToken = "t3";
        stored->save();
        // The first page links to the second, which gives the back tests a page to move to and
        // return from.
        server().route("GET", "/ad", page("广告", "<a href=\"/ad/more\">more</a>"));
        server().route("GET", "/ad/more", page("更多", ""));
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
        home = std::make_shared<BaseViewController>();
        nav = std::make_shared<ui::NavigationController>(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    static uitest::Reply page(const std::string& title, const std::string& body) {
        uitest::Reply r;
        r.contentType = "text/html";
        r.body = "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
        return r;
    }
    std::shared_ptr<KivoraLaunchImageWebVIewController> open(const std::string& link) {
        // Has to come before the push, because the screen reads the link in viewWillAppear.
        base::UserDefaults::standard().setString("lauchImageRedirectUrl", link);
        auto screen = std::make_shared<KivoraLaunchImageWebVIewController>();
        screen->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(screen, false);
        // The web view is created in viewWillAppear, so time must pass before it can be checked.
        advance(0.5);
        EXPECT_TRUE(screen->webView);
        // EXPECT_TRUE does not stop the function, so a missing web view has to be kept from the
        // dereference.
        if (screen->webView) {
            EXPECT_TRUE(uitest::waitForLoad(*screen->webView));
        }
        return screen;
    }
    static void tapBack(KivoraLaunchImageWebVIewController& screen) {
        auto item = screen.navigationItem().leftBarButtonItem();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(item && item->customView());
        dynamic_cast<ui::Control&>(*item->customView()).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(LaunchImageWebTest, TheLinkGetsTheUserIdAppendedAsItIsAndCloseLeaves) {
    auto screen = open(server().baseUrl() + "ad?from=launch");
    ASSERT_TRUE(screen->webView);
    // Appended as it is, even after a query of its own.
    EXPECT_EQ(screen->webView->request().url, server().baseUrl() + "ad?from=launch?userId=3");
    EXPECT_EQ(screen->title(), "凯沃");
    EXPECT_FALSE(screen->isFristTimeLoad);
    // Once the first load finishes, openUrl holds the address that was really loaded.
    EXPECT_EQ(screen->openUrl, screen->webView->request().url);
    tapBack(*screen);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LaunchImageWebTest, InsideTheSiteBackGoesBackAPageThenClosesFromTheFirst) {
    auto screen = open(server().baseUrl() + "ad");
    ASSERT_TRUE(screen->webView);
    ASSERT_TRUE(server().lastRequest());
    EXPECT_EQ(server().lastRequest()->queryValue("userId"), "3");
    ASSERT_TRUE(uitest::followLink(*screen->webView, "/ad/more"));
    EXPECT_EQ(screen->currentPageUrl, server().baseUrl() + "ad/more");
    tapBack(*screen);
    ASSERT_TRUE(uitest::waitForLoad(*screen->webView));
    // Still two controllers: this tap went back inside the web view and did not pop the screen.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The match with openUrl is also what makes didFinishLoad switch to the leaving button, which
    // the next tap relies on.
    EXPECT_EQ(screen->webView->request().url, screen->openUrl);
    // Back on the first page the button closes the screen.
    tapBack(*screen);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LaunchImageWebTest, AFailedLoadShowsTheBusyToastAndBackStillWorks) {
    // This address cannot be loaded, so open relies on waitForLoad returning true for a load that
    // ends in failure too.
    auto screen = open("ftp://nowhere/ad");
    advance(0.2);
    EXPECT_TRUE(uitest::find(*screen->view(), "服务器忙，请稍后再试"));
    // didFailLoadWithError takes the overlay off the view, but the screen still owns it.
    EXPECT_FALSE(screen->progressHud->superview());
    // No load has finished, so the leaving button set in viewWillAppear is still in place.
    tapBack(*screen);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
