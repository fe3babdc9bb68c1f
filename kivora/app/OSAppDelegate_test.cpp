#include "kivora/app/OSAppDelegate.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInChat.h"
#include "kivora/app/KivoraGuideViewController.h"
#include "kivora/app/KivoraLaunchImageViewController.h"
#include "kivora/app/KivoraLaunchImageWebVIewController.h"
#include "kivora/app/KivoraView.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TabBarItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/Window.h"

class OSAppDelegateTest : public NetTestFixture {
protected:
    // The launch's area write runs on the global queue; it ends before the sandbox goes.
    void TearDown() override {
        base::dispatch::waitForGlobalIdle();
        LocationUtil::resetSharedInstanceForTesting();
        NetTestFixture::TearDown();
    }
    // Most tests start a version whose guide was seen.
    std::shared_ptr<OSAppDelegate> start(bool firstStartOfVersion = false) {
        if (!firstStartOfVersion) base::UserDefaults::standard().setBool(base::Bundle::shortVersion(), true);
        auto app = std::make_shared<OSAppDelegate>();
        ui::Application::shared().setDelegate(app);
        app->didFinishLaunching(ui::Application::shared(), {});
        return app;
    }
    static std::shared_ptr<ui::ViewController> root(const OSAppDelegate& app, std::size_t tab) {
        auto* nav = dynamic_cast<ui::NavigationController*>(app.tabBarController->viewControllers().at(tab).get());
        return nav ? nav->viewControllers().front() : nullptr;
    }
};

TEST_F(OSAppDelegateTest, UserIsSharedWithTheRequestLayerAndSafeToReadWhileReplaced) {
    OSAppDelegate app;
    auto first = std::make_shared<ModelUser>();
    first->usersId = 1;
    first->userToken = "token-1";
    app.setUser(first);
    EXPECT_EQ(CurrentUser::get(), first);

    // Readers on other threads see a whole record, the old or the new one.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                auto u = CurrentUser::get();
                if (!u || u->userToken != "token-" + std::to_string(u->usersId)) ++torn;
            }
        });
    }
    for (int i = 2; i < 2000; ++i) {
        auto next = std::make_shared<ModelUser>();
        next->usersId = i;
        next->userToken = "token-" + std::to_string(i);
        app.setUser(next);
    }
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn, 0);
    app.setUser(nullptr);
    EXPECT_FALSE(app.user());
}

TEST_F(OSAppDelegateTest, StartUpBuildsFourTabsWithTheirTitlesAndImages) {
    auto app = start();
    ASSERT_TRUE(app->tabBarController);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    struct Expect {
        const char* title;
        const char* image;
        const char* selected;
    } tabs[] = {
        {"凯沃", "icon－menu－kivora－negative", "icon－menu－kivora－active"},
        {"动态", "icon－menu-zuqiuyuan－negative", "icon－menu－zuqiuyuan－active"},
        {"发现", "icon_find_negative", "icon_find_active"},
        {"个人", "icon－menu－me－negative", "icon－menu－me－active"},
    };
    ASSERT_EQ(app->tabBarController->viewControllers().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& item = app->tabBarController->viewControllers()[i]->tabBarItem();
        EXPECT_EQ(item->title(), tabs[i].title);
        // The pictures are in the bundle under exactly these names.
        EXPECT_TRUE(item->image()) << tabs[i].image;
        EXPECT_TRUE(item->selectedImage()) << tabs[i].selected;
        EXPECT_EQ(item->image(), ui::Image::named(tabs[i].image)) << tabs[i].image;
        EXPECT_EQ(item->selectedImage(), ui::Image::named(tabs[i].selected)) << tabs[i].selected;
    }
    // Logged out: the own page is player "0".
    auto player = std::dynamic_pointer_cast<PlayerViewController>(root(*app, 3));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->userID, "0");
    EXPECT_FALSE(player->isSub);
}

TEST_F(OSAppDelegateTest, LaunchIsSentLoggedOutAndAReplyUserKeepsTheDevicesIdAndTokens) {
    server().route("GET", api("account/launch"),
                   uitest::Reply::json(R"({"status":200,"user":{"usersId":99,"userName":"新名","userToken":"x"}})"));
    auto app = start();
    ASSERT_TRUE(runUntil([&] { return app->user() && app->user()->userName == "新名"; }));
    std::optional<uitest::RecordedRequest> request;
    for (const auto& r : server().requests())
        if (r.path == api("account/launch")) request = r;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("lastLaunchTime"), "0");
    EXPECT_EQ(app->user()->usersId, 0);
    EXPECT_EQ(app->user()->userToken, "");
    EXPECT_FALSE(app->user()->isLogined());
    EXPECT_EQ(ModelUser::shareUser()->userName, "新名");
}

TEST_F(OSAppDelegateTest, LoggedInLaunchKeepsTheTokensAndAFailedOrBadReplyChangesNothing) {
    auto stored = std::make_shared<ModelUser>();
    stored->usersId = 7;
    stored->userToken = "t7";
    stored->userName = "老名";
    stored->save();
    for (auto reply : {uitest::Reply::json("not json"), uitest::Reply::json("{}", 500), uitest::Reply::dropped()}) {
        server().route("GET", api("account/launch"), reply);
        auto app = start();
        ASSERT_TRUE(runUntil([&] { return server().requests().size() > 0; }));
        advance(3);
        drain();
        EXPECT_EQ(app->user()->userName, "老名");
        EXPECT_EQ(app->user()->userToken, "t7");
        EXPECT_EQ(std::dynamic_pointer_cast<PlayerViewController>(root(*app, 3))->userID, "7");
        server().clear();
    }
    server().route("GET", api("account/launch"), uitest::Reply::json(R"({"user":{"userName":"新名"}})"));
    auto app = start();
    ASSERT_TRUE(runUntil([&] { return app->user()->userName == "新名"; }));
    EXPECT_EQ(app->user()->usersId, 7);
    EXPECT_EQ(ModelUser::shareUser()->userToken, "t7");
}

TEST_F(OSAppDelegateTest, ALaunchUserIsReadOverTheStoredOneSoNullsAndTheDevicesPasswordStay) {
    auto stored = std::make_shared<ModelUser>();
    stored->usersId = 7;
    stored->userToken = "t7";
    stored->userPass = "qiuchang88";
    stored->userName = "老名";
    stored->userBelongToMainTeam = 42;
    stored->userHeight = 178;
    stored->save();
    server().route("GET", api("account/launch"),
                   uitest::Reply::json(R"({"user":{"userName":null,"userBelongToMainTeam":null,"userHeight":180}})"));
    auto app = start();
    ASSERT_TRUE(runUntil([&] { return app->user() && app->user()->userHeight == 180; }));
    const auto kept = ModelUser::shareUser();
    EXPECT_EQ(kept->userHeight, 180);
    EXPECT_EQ(kept->userName, "老名");
    EXPECT_EQ(kept->userBelongToMainTeam, 42);
    EXPECT_EQ(kept->userPass, "qiuchang88");
    EXPECT_EQ(kept->userToken, "t7");
    EXPECT_EQ(kept->usersId, 7);
}

TEST_F(OSAppDelegateTest, ReTapPostsTheTabClickAndEveryTapRecordsItsEvent) {
    auto app = start();
    std::vector<std::string> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "Notification_TabClick",
        [&](const base::Notification& n) { posted.push_back(std::any_cast<std::string>(n.object)); });
    auto& tabs = *app->tabBarController;
    auto tap = [&](std::size_t i) {
        tabs.setSelectedIndex(i);
        app->didSelectViewController(tabs, *tabs.selectedViewController());
    };
    tap(0);  // the remembered index starts at 0
    tap(2);
    tap(2);
    tap(1);
    EXPECT_EQ(posted, (std::vector<std::string>{"0", "2"}));
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1082", "1084", "1084", "1083"}));
}

TEST_F(OSAppDelegateTest, BadgeIsTheChatUnreadCountAndTheTopScreenIsTheRoot) {
    auto app = start();
    kit::Services::standInChat().setTotalUnreadCount(5);
    app->didEnterBackground(ui::Application::shared());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 5);
    EXPECT_EQ(app->getCurrentPresentViewContorller(), app->tabBarController.get());
}

class StartUpChoiceTest : public OSAppDelegateTest {
protected:
    void SetUp() override {
        OSAppDelegateTest::SetUp();
        server().route("GET", api("account/launch"), uitest::Reply::json("{}"));
    }
    static void storeLaunchImage(bool display, bool withBytes) {
        auto& store = base::UserDefaults::standard();
        store.setBool("launchImageDisplay", display);
        if (withBytes) {
            store.setData("launchImageData", base::Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
        } else {
            store.removeObjectForKey("launchImageData");
        }
    }
};

TEST_F(StartUpChoiceTest, FirstStartOfAVersionShowsTheGuideEvenWithALaunchImage) {
    storeLaunchImage(true, true);
    auto app = start(true);
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(base::Bundle::shortVersion()));
    auto guide = std::dynamic_pointer_cast<KivoraGuideViewController>(app->window->rootViewController());
    ASSERT_TRUE(guide);
    EXPECT_FALSE(app->tabBarController);
    guide->view();
    guide->clickBtn();
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
}

TEST_F(StartUpChoiceTest, LaterStartsShowTheLaunchImageOnlyWithBytesAndTheFlag) {
    struct Case {
        bool display, bytes, showsImage;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        storeLaunchImage(c.display, c.bytes);
        auto app = start();
        advance(0.3);
        bool image = std::dynamic_pointer_cast<KivoraLaunchImageViewController>(app->window->rootViewController()) !=
                     nullptr;
        EXPECT_EQ(image, c.showsImage) << c.display << c.bytes;
        // Unreadable bytes still hand over to the tabs after the moment.
        advance(KivoraLaunchImageViewController::kShowDuration + 1);
        drain();
        EXPECT_EQ(app->window->rootViewController(), app->tabBarController) << c.display << c.bytes;
        ui::Application::shared().setDelegate({});
    }
}

TEST_F(StartUpChoiceTest, ATapOnTheLinkedLaunchImageHandsOverOnceAndAsksForTheWebPage) {
    auto stored = std::make_shared<ModelUser>();
    stored->usersId = 3;
    stored->userToken = "t3";
    stored->save();
    storeLaunchImage(true, true);
    base::UserDefaults::standard().setString("lauchImageRedirectUrl", "http://127.0.0.1/ad?x=1");
    auto app = start();
    advance(0.3);
    auto screen = std::dynamic_pointer_cast<KivoraLaunchImageViewController>(app->window->rootViewController());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->tmpImageView->isUserInteractionEnabled());
    advance(2.4);
    screen->launchImageClicked();
    advance(1);
    auto tabs = app->tabBarController;
    ASSERT_TRUE(tabs);
    // The home page takes the request over and opens the linked page on its stack.
    EXPECT_FALSE(app->needRedirectToWebPage);
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(0));
    ASSERT_TRUE(home);
    EXPECT_TRUE(dynamic_cast<KivoraLaunchImageWebVIewController*>(home->topViewController()));
    advance(KivoraLaunchImageViewController::kShowDuration);
    drain();
    EXPECT_EQ(app->tabBarController, tabs);  // the timer's hand-over was skipped
}

TEST_F(StartUpChoiceTest, GuideDotsAndPagesFollowEachOther) {
    auto app = start(true);
    auto guide = std::dynamic_pointer_cast<KivoraGuideViewController>(app->window->rootViewController());
    ASSERT_TRUE(guide);
    guide->view();
    const double w = ui::Screen::main().bounds().size.width;
    guide->pageControl->setCurrentPage(3);
    guide->pageConrolAction();
    EXPECT_DOUBLE_EQ(guide->mainScrollView->contentOffset().x, 3 * w);
    guide->mainScrollView->setContentOffset({2 * w, 0});
    guide->scrollViewDidEndDecelerating(*guide->mainScrollView);
    EXPECT_EQ(guide->pageControl->currentPage(), 2);
    EXPECT_EQ(guide->startButton->titleForState(ui::ControlState::Normal), "开始凯沃");
}

TEST_F(OSAppDelegateTest, LaunchWritesTheAreasThenMovesTheLaunchTime) {
    LocationUtil::resetSharedInstanceForTesting();
    server().route("GET", api("account/launch"),
                   uitest::Reply::json(R"({"locations":[{"locationId":11,"area":"北京","belong":0,"level":1},)"
                                       R"({"locationId":12,"area":"朝阳","belong":11,"level":2}]})"));
    auto app = start();
    ASSERT_TRUE(runUntil([] { return LocationUtil::getLaunchTime() != "0"; }));
    EXPECT_EQ(LocationUtil::shareInstance()->childrenWithLocationId(11).size(), 1u);
    // The next launch asks from that time on.
    const std::string since = LocationUtil::getLaunchTime();
    server().clear();
    app = start();
    std::string sent;
    ASSERT_TRUE(runUntil([&] {
        for (const auto& r : server().requests())
            if (r.path == api("account/launch")) sent = r.queryValue("lastLaunchTime");
        return !sent.empty();
    }));
    EXPECT_EQ(sent, since);
    LocationUtil::resetSharedInstanceForTesting();
}
