/*
 * Drives the settings screen through a real window and navigation stack, with taps, row selections
 * and alert buttons in place of direct calls to its handlers. The fixture's open builds a user
 * record, pushes the screen and lays out the table, and the tests then inspect the outcome. They
 * cover the visible content, the pages that rows and header lead to, clearing the picture cache,
 * and logging out without a network. Service calls are checked through the call log in
 * kit::Services.
 */
#include "kivora/app/UserSetViewController.h"

#include <gtest/gtest.h>

#include "base/Dispatch.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kit/CallLog.h"
#include "kit/FeedbackViewController.h"
#include "kit/ImageCache.h"
#include "kit/Services.h"
#include "kivora/account/MineViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/app/UserSetTableViewCell.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

class UserSetTest : public NetTestFixture {
protected:
    // Background work is allowed to finish before the shared LocationUtil is reset and the base
    // fixture is torn down, so that no queued task runs into the teardown.
    void TearDown() override {
        base::dispatch::waitForGlobalIdle();
        LocationUtil::resetSharedInstanceForTesting();
        NetTestFixture::TearDown();
    }
    // Returns the screen already pushed and laid out. The navigation controller and window are
    // kept in fixture members, so they outlive this function. A plain BaseViewController sits at
    // the root, which leaves the settings screen as a pushed page.
    std::shared_ptr<UserSetViewController> open(const std::string& name = "张三", const std::string& image = "") {
        auto record = std::make_shared<WrapperAdvanceUser>();
        record->data = std::make_shared<ModelUser>();
        record->data->usersId = 77;
        record->data->userName = name;
        record->data->userImage = image;
        nav = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto settings = std::make_shared<UserSetViewController>();
        // Must precede the push: the header reads userModel when the table asks for it.
        settings->userModel = record;
        uitest::push(*nav, settings);
        // Forces the rows and the header to be created now, so tests can look them up at once.
        settings->mainTableView->layoutIfNeeded();
        return settings;
    }
    // Gives null when section 0 has no header or one of another type, so callers assert on the
    // result first.
    std::shared_ptr<UserSetTableViewHeadView> header(UserSetViewController& settings) {
        return std::dynamic_pointer_cast<UserSetTableViewHeadView>(settings.mainTableView->headerViewForSection(0));
    }
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(UserSetTest, ShowsTheUserOnTopFourRowsAndTheLogoutButton) {
    auto settings = open();
    EXPECT_EQ(settings->title(), "设置");
    // The expected rows are written out again here, so a changed name, icon or order in the
    // controller makes the test fail.
    struct Row {
        const char* name;
        const char* icon;
    } rows[] = {{"赏个好评", "icon_set_zan.png"},
                {"意见反馈", "icon_set_sugtion.png"},
                {"清除缓存", "icon_set_clear.png"},
                {"关于我们", "icon_set_about.png"}};
    ASSERT_EQ(settings->mainTableView->numberOfSections(), 1);
    ASSERT_EQ(settings->mainTableView->numberOfRowsInSection(0), 4);
    for (int i = 0; i < 4; ++i) {
        auto cell = std::dynamic_pointer_cast<UserSetTableViewCell>(settings->mainTableView->cellForRowAtIndexPath({0, i}));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->cellNameLabel().text(), rows[i].name);
        EXPECT_EQ(cell->iconImageStr(), rows[i].icon);
        // Checked before the comparison below, because two missing images would compare equal and
        // hide a wrong icon name.
        ASSERT_TRUE(ui::Image::named(rows[i].icon)) << rows[i].icon;
        EXPECT_EQ(cell->iconImageView().image(), ui::Image::named(rows[i].icon));
        EXPECT_DOUBLE_EQ(settings->mainTableView->rectForRow({0, i}).height(), 44);
    }
    auto head = header(*settings);
    ASSERT_TRUE(head);
    EXPECT_DOUBLE_EQ(head->frame().height(), 145);
    EXPECT_EQ(head->userNameLabel().text(), "张三");
    // open passes an empty picture address by default, so the placeholder is expected.
    EXPECT_EQ(head->iconImgageView().image(), ui::Image::named("icon_empty_team")) << "a user without a picture";

    const double W = ui::Screen::main().bounds().width();
    EXPECT_EQ(settings->logoutButton->frame(),
              ui::Rect(10, settings->mainTableView->frame().maxY() + 10, W - 20, 45));
    EXPECT_EQ(settings->logoutButton->titleForState(ui::ControlState::Normal), "退出登录");
}

TEST_F(UserSetTest, RowsOpenTheStoreFeedbackAndAboutPagesAndTheHeaderOpensTheEditor) {
    setenv("KIVORA_APP_STORE_URL", "https://apps.example/kivora", 1);
    // The product site points to the fixture's own server, which keeps the about page's request
    // local.
    setenv("KIVORA_PRODUCT_SITE", (server().baseUrl() + "about/").c_str(), 1);
    auto settings = open();
    auto& table = *settings->mainTableView;

    ASSERT_TRUE(uitest::ListDriver::selectRow(table, {0, UserSetViewController::RateApp}));
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "https://apps.example/kivora");

    ASSERT_TRUE(uitest::ListDriver::selectRow(table, {0, UserSetViewController::Feedback}));
    auto* feedback = uitest::waitForPresented(*nav);
    ASSERT_TRUE(dynamic_cast<kit::FeedbackViewController*>(feedback));
    EXPECT_EQ(feedback->title(), "意见反馈");
    // The feedback page is closed before the next selection, so the about page is not pushed
    // beneath a presented one.
    feedback->dismiss(false);
    uitest::settle(1);

    ASSERT_TRUE(uitest::ListDriver::selectRow(table, {0, UserSetViewController::About}));
    uitest::settle(1);
    auto about = std::dynamic_pointer_cast<AboutViewContrller>(nav->viewControllers().back());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->openUrl, server().baseUrl() + "about/");
    EXPECT_EQ(about->navigationItem().title(), "关于我们");
    uitest::pop(*nav);

    auto head = header(*settings);
    ASSERT_TRUE(head);
    // The tap takes the whole path: the recognizer on the background, headBackViewClick, the weak
    // delegate, then headViewClick in the controller.
    uitest::tap(head->headBackVeiw());
    uitest::settle(1);
    auto editor = std::dynamic_pointer_cast<MineViewController>(nav->viewControllers().back());
    ASSERT_TRUE(editor);
    // Compares pointers, so a copy of the record with equal contents would fail.
    EXPECT_EQ(editor->mUser, settings->userModel);
    unsetenv("KIVORA_APP_STORE_URL");
    unsetenv("KIVORA_PRODUCT_SITE");
}

TEST_F(UserSetTest, ClearingTheCacheAsksFirstAndEmptiesMemoryAndDisk) {
    auto settings = open();
    const auto& cache = kit::ImageCache::shared();
    auto picture = ui::Image::named("icon_empty_team");
    ASSERT_TRUE(picture);
    auto fill = [&] {
        cache->store(picture, "http://img/a.png");
        ASSERT_EQ(cache->memoryCount(), 1u);
        ASSERT_EQ(cache->diskFileCount(), 1u);
    };
    // One picture in each store gives both answers something to show: cancelling must leave the
    // counts at 1, confirming must bring them to 0.
    fill();

    ASSERT_TRUE(uitest::ListDriver::selectRow(*settings->mainTableView, {0, UserSetViewController::ClearCache}));
    EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
    EXPECT_EQ(uitest::visibleAlertMessage(), "确定要清除缓存？");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"取消", "确定"}));
    // Cancel is button 0, which clickedButtonAtIndex ignores, so neither the stores nor the screen
    // may change.
    ASSERT_TRUE(uitest::pressAlertButton("取消"));
    uitest::settle(1);
    EXPECT_EQ(cache->memoryCount(), 1u);
    EXPECT_EQ(cache->diskFileCount(), 1u);
    EXPECT_FALSE(uitest::find(*settings->view(), "清除缓存成功"));

    ASSERT_TRUE(uitest::ListDriver::selectRow(*settings->mainTableView, {0, UserSetViewController::ClearCache}));
    ASSERT_TRUE(uitest::pressAlertButton("确定"));
    // A short wait, so that the alert's answer is handled while the success message is still on
    // screen.
    uitest::settle(0.1);
    EXPECT_EQ(cache->memoryCount(), 0u);
    EXPECT_EQ(cache->diskFileCount(), 0u) << "the disk store too, before success is shown";
    EXPECT_TRUE(uitest::find(*settings->view(), "清除缓存成功"));
    advance(2);
}

TEST_F(UserSetTest, LogoutOfflineRemovesTheAliasForgetsTheSessionAndRebuildsTheInterface) {
    // Every request without a reply of its own is dropped, which shows that logging out does not
    // depend on the server answering.
    server().setDefaultReply(uitest::Reply::dropped());
    auto stored = std::make_shared<ModelUser>();
    stored->usersId = 77;
    stored->userToken = "t77";
    // Saved before the application starts, so that launching finds user 77 logged in; the
    // assertion after the launch confirms it.
    stored->save();
    base::UserDefaults::standard().setBool(base::Bundle::shortVersion(), true);
    auto app = std::make_shared<OSAppDelegate>();
    // The application has to exist before the logout, because logoutClik calls launch only if
    // OSAppDelegate::shared() returns one.
    ui::Application::shared().setDelegate(app);
    app->didFinishLaunching(ui::Application::shared(), {});
    ASSERT_EQ(app->user()->usersId, 77);
    const auto tabsBefore = app->tabBarController;

    auto settings = open();
    uitest::tap(*settings->logoutButton);
    EXPECT_EQ(kit::Services::calls().count("push", "removeAlias"), 1u);
    const auto removed = kit::Services::calls().last("push", "removeAlias");
    // The numeric id 77 is sent as text. This also proves the order inside logoutClik: had the
    // session been cleared first, the alias would not be 77.
    EXPECT_EQ(removed.args.at("alias").asString(), "77");
    EXPECT_EQ(removed.args.at("type").asString(), "Kivora");
    // Both the shared user and the one held by the application must be reset, since either could
    // keep the old session visible.
    EXPECT_FALSE(ModelUser::shareUser()->isLogined());
    EXPECT_EQ(app->user()->usersId, 0);
    EXPECT_NE(app->tabBarController, tabsBefore) << "the interface is built again";
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    advance(3);
    drain();
}
