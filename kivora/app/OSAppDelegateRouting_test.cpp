// Pushes, opened links and the WeChat and QQ sign-in answers as they reach the application.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kit/CallLog.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInPush.h"
#include "kit/StandInQQ.h"
#include "kit/StandInShare.h"
#include "kit/StandInWeChat.h"
#include "kivora/account/LoginViewController.h"
#include "ui/Button.h"
#include "kivora/account/RegisterViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/base/WeChatAuthState.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

constexpr const char* kWeChatId = "wx0123456789abcdef";
constexpr const char* kQQId = "1104000000";

// An address up to its per-call uuid.
std::string beforeUuid(const std::string& url) { return url.substr(0, url.find("&uuid=")); }

// Supplies the app ids, the key and an empty launch reply that start-up needs, plus helpers for
// links and stored users. A test that signs in adds its own account route.
class RoutingTest : public NetTestFixture {
protected:
    void SetUp() override {
        // The base comes first, because the route below needs its server.
        NetTestFixture::SetUp();
        setenv("KIVORA_WECHAT_APP_ID", kWeChatId, 1);
        setenv("KIVORA_QQ_APP_ID", kQQId, 1);
        setenv("KIVORA_SERVICE_APP_KEY", "0123456789abcdef01234567", 1);
        server().route("GET", api("account/launch"), uitest::Reply::json("{}"));
        base::UserDefaults::standard().setBool(base::Bundle::shortVersion(), true);
    }
    void TearDown() override {
        // Background work must end before the environment and the base fixture are taken down, or
        // it would run on into their removal.
        base::dispatch::waitForGlobalIdle();
        LocationUtil::resetSharedInstanceForTesting();
        // Environment variables belong to the whole process, so they are removed to keep them from
        // later tests.
        for (const char* name : {"KIVORA_WECHAT_APP_ID", "KIVORA_QQ_APP_ID", "KIVORA_SERVICE_APP_KEY"}) unsetenv(name);
        NetTestFixture::TearDown();
    }
    // Sign-in requests sent so far (the home page sends its own requests beside them).
    std::size_t signInRequests() {
        std::size_t n = 0;
        // Each comparison adds 0 or 1, so the sum counts the requests whose path is either sign-in
        // route.
        for (const auto& r : server().requests()) n += r.path == api("account/wxLogin") || r.path == api("account/qqLogin");
        return n;
    }
    // Id 7 gets the token "t7", which is enough for the record to count as logged in. Call it
    // before start(), which reads the stored session.
    static void storeUser(std::int64_t id) {
        auto stored = std::make_shared<ModelUser>();
        stored->usersId = id;
        stored->userToken = "t" + std::to_string(id);
        stored->save();
    }
    // Started through the platform, so the application is active once start-up returns.
    std::shared_ptr<OSAppDelegate> start() {
        app = std::make_shared<OSAppDelegate>();
        // The delegate must be in place before launch(), which calls into it.
        ui::Application::shared().setDelegate(app);
        ui::Application::shared().launch({});
        return app;
    }
    // Looks up the first tab's stack of the present tab bar. The pointer is owned by that bar, so
    // fetch it again after anything that may rebuild the tabs.
    ui::NavigationController* homeStack() const {
        return dynamic_cast<ui::NavigationController*>(app->tabBarController->viewControllers().front().get());
    }
    static std::string weChatGrant(const std::string& code, const std::string& state) {
        return kit::StandInWeChat::grantURL(kWeChatId, code, state);
    }
    // Goes through the platform to the delegate's openURL; the older callback has to be called
    // directly.
    static bool open(const std::string& url) { return ui::Application::shared().deliverOpenURL(url, "com.other"); }

    std::shared_ptr<OSAppDelegate> app;
};

TEST_F(RoutingTest, StartUpSetsUpPushWithTheCategoryAndBindsALoggedInUser) {
    storeUser(7);
    start();
    auto& push = kit::Services::standInPush();
    EXPECT_TRUE(push.started());
    EXPECT_EQ(kit::Services::calls().last("push", "start").args.at("appKey").asString(), "0123456789abcdef01234567");
    EXPECT_EQ(push.registeredTypes(), unsigned(kit::Push::Badge | kit::Push::Sound | kit::Push::Alert));
    auto categories = push.categories();
    // An assertion rather than an expectation, since the lines below index into the list.
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].identifier, "category1");
    ASSERT_EQ(categories[0].actions.size(), 2u);
    const kit::PushAction& accept = categories[0].actions[0];
    const kit::PushAction& reject = categories[0].actions[1];
    EXPECT_EQ(accept.identifier, "action1_identifier");
    EXPECT_EQ(accept.title, "Accept");
    EXPECT_TRUE(accept.foreground);
    EXPECT_EQ(reject.identifier, "action2_identifier");
    EXPECT_EQ(reject.title, "Reject");
    EXPECT_FALSE(reject.foreground);
    EXPECT_TRUE(reject.authenticationRequired);
    EXPECT_TRUE(reject.destructive);
    EXPECT_EQ(kit::Services::calls().last("push", "setLogEnabled").args.at("enabled").asBool(), true);
    // The alias is the user's id as text: stored id 7 becomes "7" under the type "Kivora".
    EXPECT_EQ(push.aliases(), (std::set<std::pair<std::string, std::string>>{{"7", "Kivora"}}));
    // The services were configured first, and every bar made afterwards is tinted white.
    EXPECT_EQ(kit::Services::calls().count("analytics", "start"), 1u);
    EXPECT_EQ(ui::NavigationBar::appearance().tintColor, ui::Color::white());

    // The user's answer to the permission leads to the remote registration, its token to the service.
    ui::Application::shared().registerUserNotificationSettings({ui::UserNotificationType::Alert});
    // The answer to the permission request arrives later, so time has to pass before the
    // registration can be counted.
    advance(0.1);
    // Exactly 1 also shows that start-up itself made no registration with the platform.
    EXPECT_EQ(ui::Application::shared().remoteNotificationRegistrations(), 1u);
    ui::Application::shared().deliverDeviceToken({1, 2, 3});
    EXPECT_EQ(push.deviceToken(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(RoutingTest, ALoggedOutStartBindsNoAliasAndAnOldSystemRegistersNoCategory) {
    start();
    EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
    // The first start ran as version 9.0 and registered the category. Resetting the services
    // discards that, so only the second set-up, run as 7.1, is observed.
    kit::Services::reset();
    app->systemVersion = "7.1";
    app->setUpVexorFuntions({});
    EXPECT_TRUE(kit::Services::standInPush().categories().empty());
    // Shows that the registration did take place, so the empty category list above comes from the
    // version and not from a skipped call.
    EXPECT_NE(kit::Services::standInPush().registeredTypes(), 0u);
}

TEST_F(RoutingTest, VersionsCompareByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {{"7.1", "8.0", -1}, {"8.0", "8.0", 0}, {"8", "8.0", 0}, {"8.10", "8.9", 1}, {"10.0", "8.0", 1}};
    // The pairs cover what comparing as text would get wrong, such as "10.0" against "8.0", and
    // the zero padding in "8" against "8.0".
    for (const auto& c : cases) EXPECT_EQ(OSAppDelegate::compareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST_F(RoutingTest, AnOpenedPushOpensItsScreenOnANewHomeTab) {
    storeUser(7);
    start();
    // An active application opens no screen for a push, so the whole table runs in the background.
    ui::Application::shared().enterBackground();
    using Check = std::function<void(ui::ViewController*)>;
    struct Case {
        base::Dictionary payload;
        Check check;  // nullptr: no screen, and the tabs stay as they were
    } cases[] = {
        {{{"messageType", 1}},
         [](ui::ViewController* s) {
             auto* centre = dynamic_cast<PushMessageViewController*>(s);
             ASSERT_TRUE(centre);
             EXPECT_EQ(centre->userId, "7");
         }},
        {{{"messageType", 2}, {"teamId", 12}},
         [](ui::ViewController* s) {
             auto* team = dynamic_cast<FindTeamViewController*>(s);
             // Guards the dereferences below. A fatal assertion inside the lambda leaves only the
             // lambda, and the loop goes on to the next payload.
             ASSERT_TRUE(team);
             EXPECT_EQ(team->sourceVC, 4);
             EXPECT_EQ(team->teamID, "12");
         }},
        {{{"messageType", "3"}},
         [](ui::ViewController* s) {
             auto* team = dynamic_cast<FindTeamViewController*>(s);
             ASSERT_TRUE(team);
             EXPECT_EQ(team->sourceVC, 4);
             // The payload has no "teamId", so the page keeps its empty team. Its type is the text
             // "3", which must work like the number.
             EXPECT_EQ(team->teamID, "");
         }},
        {{{"messageType", 4}, {"userdrId", "88"}},
         [](ui::ViewController* s) {
             auto* player = dynamic_cast<PlayerViewController*>(s);
             ASSERT_TRUE(player);
             EXPECT_TRUE(player->isSub);
             // The source is 1 for a player and 4 for a team.
             EXPECT_EQ(player->sourceVC, 1);
             EXPECT_EQ(player->userID, "88");
         }},
        {{{"messageType", 4}},
         [](ui::ViewController* s) {
             auto* player = dynamic_cast<PlayerViewController*>(s);
             ASSERT_TRUE(player);
             EXPECT_EQ(player->userID, "");
         }},
        {{{"messageType", 5}, {"matchId", 31}, {"type", 2}},
         [](ui::ViewController* s) {
             auto* hub = dynamic_cast<DressesViewController*>(s);
             ASSERT_TRUE(hub && hub->match);
             EXPECT_EQ(hub->match->matchId, 31);
             // Type 2 is folded into 1; the next two cases show that 0 and a missing type both
             // give 0.
             EXPECT_EQ(hub->dressRoomType, 1);
         }},
        {{{"messageType", 5}, {"matchId", "32"}, {"type", 0}},
         [](ui::ViewController* s) {
             auto* hub = dynamic_cast<DressesViewController*>(s);
             ASSERT_TRUE(hub && hub->match);
             // Sent as the text "32" and read as a number.
             EXPECT_EQ(hub->match->matchId, 32);
             EXPECT_EQ(hub->dressRoomType, 0);
         }},
        {{{"messageType", 5}},
         [](ui::ViewController* s) {
             auto* hub = dynamic_cast<DressesViewController*>(s);
             ASSERT_TRUE(hub && hub->match);
             EXPECT_EQ(hub->match->matchId, 0);
             EXPECT_EQ(hub->dressRoomType, 0);
         }},
        {{{"messageType", 7}, {"redirectUrl", "web/notice?id=3"}},
         [](ui::ViewController* s) {
             auto* page = dynamic_cast<AboutViewContrller*>(s);
             ASSERT_TRUE(page);
             // The uuid differs from call to call, so only the part before it can be compared with
             // a freshly built address.
             EXPECT_EQ(beforeUuid(page->openUrl), beforeUuid(KivoraRequestController().getPushHtmlUrl("web/notice?id=3")));
             // The query within the path survives, and further parameters are joined to it with
             // "&".
             EXPECT_NE(page->openUrl.find("vantor_api/web/notice?id=3&"), std::string::npos) << page->openUrl;
         }},
        {{{"messageType", 7}},
         [](ui::ViewController* s) {
             auto* page = dynamic_cast<AboutViewContrller*>(s);
             ASSERT_TRUE(page);
             EXPECT_EQ(beforeUuid(page->openUrl), beforeUuid(KivoraRequestController().getPushHtmlUrl("")));
         }},
        {{{"messageType", 6}}, nullptr},
        {{{"messageType", 99}}, nullptr},
        {{{"aps", base::Dictionary{{"alert", "hi"}}}}, nullptr},
    };
    // Grows with every payload, including those that open nothing, because the push service is
    // given each one before its type is looked at.
    std::size_t handed = 0;
    for (const auto& c : cases) {
        // Holding the old bar keeps it alive, so a new bar cannot be allocated at the same address
        // and the comparison below stays meaningful.
        auto before = app->tabBarController;
        // The stack may still hold the screen of the previous case, so the cases that open nothing
        // compare with this depth and not with 1.
        const std::size_t depth = homeStack()->viewControllers().size();
        ui::Application::shared().deliverRemoteNotification(c.payload);
        advance(1);
        EXPECT_EQ(kit::Services::standInPush().payloads().size(), ++handed);
        auto* home = homeStack();
        ASSERT_TRUE(home);
        if (!c.check) {
            EXPECT_EQ(app->tabBarController, before);
            EXPECT_EQ(home->viewControllers().size(), depth);
            continue;
        }
        EXPECT_NE(app->tabBarController, before);
        EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
        // Two means the home page and the new screen. A screen from an earlier case is not carried
        // over, as it stayed with the old bar.
        ASSERT_EQ(home->viewControllers().size(), 2u);
        EXPECT_TRUE(home->topViewController()->hidesBottomBarWhenPushed());
        c.check(home->topViewController());
    }
}

TEST_F(RoutingTest, AForegroundPushGoesToThePushServiceOnly) {
    storeUser(7);
    start();
    // States the precondition: if the app were not active, this payload would open a player
    // screen.
    ASSERT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Active);
    auto before = app->tabBarController;
    ui::Application::shared().deliverRemoteNotification({{"messageType", 4}, {"userdrId", "88"}});
    advance(1);
    EXPECT_EQ(kit::Services::standInPush().payloads().size(), 1u);
    EXPECT_EQ(app->tabBarController, before);
    // Only the home page is on the stack, so the player screen was not pushed.
    EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

TEST_F(RoutingTest, ALoggedOutUserOnlyGetsTheMainInterfaceRebuilt) {
    start();
    // The login check comes before the look at the application state, so foreground and background
    // must behave alike.
    for (bool background : {false, true}) {
        if (background) ui::Application::shared().enterBackground();
        // All of these types open a screen for a logged-in user, so a depth of 1 shows that the
        // missing login stopped them.
        for (int type : {1, 4, 5, 7}) {
            auto before = app->tabBarController;
            ui::Application::shared().deliverRemoteNotification({{"messageType", type}});
            advance(1);
            EXPECT_NE(app->tabBarController, before) << type;
            EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << type;
        }
    }
    // The delegate returns before it hands the payload on, so the service has seen none of the
    // eight pushes.
    EXPECT_TRUE(kit::Services::standInPush().payloads().empty());
}

TEST_F(RoutingTest, NotificationActionsCompleteAtOnce) {
    start();
    bool completed = false;
    ui::Application::shared().deliverNotificationAction("action2_identifier", {{"messageType", 1}},
                                                        [&] { completed = true; });
    // No time is advanced in between, so the completion must have run within the delivery itself.
    EXPECT_TRUE(completed);
}

TEST_F(RoutingTest, OwnSchemeLinksOnlyBringTheAppForwardAndOthersGoToTheirService) {
    storeUser(7);
    start();
    // QQ knows the app once a sign-in has been started.
    kit::Services::qq().registerApp(kQQId, {});
    auto tabs = app->tabBarController;
    // Emptied so that the first two entries read below belong to the first link opened here and
    // not to start-up.
    kit::Services::calls().clear();
    EXPECT_TRUE(open("kivora://team/12?x=1"));
    // Neither the own scheme nor a link that a service recognises, so all three answers are false.
    EXPECT_FALSE(open("https://example.com/"));
    advance(1);
    EXPECT_EQ(app->tabBarController, tabs);
    EXPECT_EQ(signInRequests(), 0u);
    // WeChat and QQ are each offered every link, in that order.
    auto calls = kit::Services::calls().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].service, "wechat");
    EXPECT_EQ(calls[1].service, "qq");

    // Still true: the WeChat service recognises the link as its own, although the delegate drops
    // the answer for its wrong state.
    EXPECT_TRUE(open(weChatGrant("c", "wrong")));
    EXPECT_TRUE(open(kit::StandInQQ::errorURL(kQQId, "cancelled", "")));
    // The older callback: the share service first, then QQ.
    EXPECT_TRUE(app->handleOpenURL(ui::Application::shared(), kit::StandInQQ::errorURL(kQQId, "network", "")));
    // The same scheme that openURL accepts is refused here, because the older callback asks only
    // the services.
    EXPECT_FALSE(app->handleOpenURL(ui::Application::shared(), "kivora://x"));
}

TEST_F(RoutingTest, WeChatErrorsShowTheirAlertOrNothing) {
    start();
    struct Case {
        int code;
        const char* message;  // nullptr: no alert
    } cases[] = {{-4, "登录被用户拒绝"}, {-2, "登录取消"}, {-1, nullptr}, {-3, nullptr}};
    for (const auto& c : cases) {
        // Each case begins a new attempt, since a state is accepted once. With a stale state the
        // answer would be dropped early, and the cases without an alert would pass without
        // reaching the error code.
        EXPECT_TRUE(open(kit::StandInWeChat::errorURL(kWeChatId, c.code, WeChatAuthState::shared().begin())));
        advance(0.5);
        if (!c.message) {
            EXPECT_EQ(uitest::visibleAlert(), nullptr) << c.code;
            continue;
        }
        EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
        EXPECT_EQ(uitest::visibleAlertMessage(), c.message);
        EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"取消"});
        // Closed before the next case, whose check for no alert would otherwise find this one.
        EXPECT_TRUE(uitest::pressAlertButton("取消"));
        advance(0.5);
    }
    // No error code leads to a request to the server.
    EXPECT_EQ(signInRequests(), 0u);
}

TEST_F(RoutingTest, AWeChatAnswerWithAnotherStateIsIgnored) {
    start();
    // Start-up sends requests of its own. Waiting for the first one keeps it from arriving after
    // the log has been cleared.
    ASSERT_TRUE(server().waitForRequests(1, std::chrono::seconds(2)));
    server().clear();
    auto tabs = app->tabBarController;
    const std::string pending = WeChatAuthState::shared().begin();
    // The last two are near misses, the pending state with one character added and with its first
    // removed, so only an exact match may pass.
    for (const std::string& state : std::vector<std::string>{"", "forged", pending + "x", pending.substr(1)}) {
        EXPECT_TRUE(open(weChatGrant("code1", state)));
        // An error answer with a wrong state must be dropped as well; otherwise the denied alert
        // would appear.
        EXPECT_TRUE(open(kit::StandInWeChat::errorURL(kWeChatId, -4, state)));
        advance(2);
        drain();
    }
    EXPECT_EQ(signInRequests(), 0u);
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    EXPECT_EQ(app->tabBarController, tabs);
    // Still unset, which shows that startSocialLogin was not entered, as it creates the controller
    // before anything is sent.
    EXPECT_FALSE(app->requestController);
}

TEST_F(RoutingTest, AKnownWeChatUserIsSavedAndTheAppRelaunchedWithThem) {
    start();
    // The message carries the session as id, token and RC token, separated by commas.
    server().route("POST", api("account/wxLogin"), uitest::Reply::json(R"({"status":1,"msg":"42,tok42,rc42"})"));
    auto tabs = app->tabBarController;
    // The code is one escaped value, whatever it holds.
    EXPECT_TRUE(open(weChatGrant("a&b=c d", WeChatAuthState::shared().begin())));
    // The request runs in the background, so the test waits for the relaunch to install user 42
    // instead of advancing a fixed time.
    ASSERT_TRUE(advanceUntil([&] { return app->user() && app->user()->usersId == 42; }));
    std::optional<uitest::RecordedRequest> login;
    for (const auto& r : server().requests())
        if (r.path == api("account/wxLogin")) login = r;
    ASSERT_TRUE(login);
    // Were the code not escaped, its "&" would end the value at "a" and start a second parameter
    // b, which the next line rules out.
    EXPECT_EQ(login->queryValue("code"), "a&b=c d");
    EXPECT_EQ(login->queryValue("b"), "");
    // Read from the shared record, to show that the session was saved as well as made current.
    auto stored = ModelUser::shareUser();
    EXPECT_EQ(stored->usersId, 42);
    EXPECT_EQ(stored->userToken, "tok42");
    EXPECT_EQ(stored->userRCToken, "rc42");
    EXPECT_TRUE(app->user()->isLogined());
    EXPECT_NE(app->tabBarController, tabs);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    // The alias waits for the next start.
    EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
}

TEST_F(RoutingTest, OnlyTheLatestWeChatAttemptIsAnsweredAndOnlyOnce) {
    start();
    server().route("POST", api("account/wxLogin"), uitest::Reply::json(R"({"status":1,"msg":"42,tok42,rc42"})"));
    const std::string first = WeChatAuthState::shared().begin();
    // Beginning again replaces the pending state, so only this second one can still be accepted.
    const std::string second = WeChatAuthState::shared().begin();
    // The older attempt's state no longer counts.
    EXPECT_TRUE(open(weChatGrant("old", first)));
    advance(1);
    drain();
    EXPECT_EQ(signInRequests(), 0u);

    EXPECT_TRUE(open(weChatGrant("new", second)));
    ASSERT_TRUE(advanceUntil([&] { return app->user() && app->user()->usersId == 42; }));
    // Exactly one request: the grant with the first state added none, and the second state was
    // exchanged once.
    EXPECT_EQ(signInRequests(), 1u);
    // The same answer replayed is dropped.
    EXPECT_TRUE(open(weChatGrant("again", second)));
    advance(2);
    drain();
    EXPECT_EQ(signInRequests(), 1u);
}

TEST_F(RoutingTest, AKnownAccountWithoutASessionInItsMessageSignsNoOneIn) {
    start();
    // Messages that hold no session: no token, no number, an id of 0, a negative id and an empty
    // token. The RC token is not what is missing, since a later test signs in with "43,tok43".
    for (const char* msg : {"43", "abc", "0,t,r", "-5,t,r", "43,"}) {
        SCOPED_TRACE(msg);
        server().route("POST", api("account/qqLogin"),
                       uitest::Reply::json(nlohmann::json{{"status", 1}, {"msg", msg}}.dump()));
        auto tabs = app->tabBarController;
        // Called directly, as the QQ holder would do with its token.
        app->qqLoginAccessTokenReceived("qq-token");
        // The reference remains valid because tabs keeps the bar, and with it the view, alive.
        ui::View& top = *tabs->view();
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(top, LoginViewController::kFailed) != nullptr; }));
        EXPECT_FALSE(ModelUser::shareUser()->isLogined());
        EXPECT_EQ(ModelUser::shareUser()->usersId, 0);
        EXPECT_FALSE(app->user() && app->user()->isLogined());
        EXPECT_EQ(app->tabBarController, tabs);
        // Lets time pass, so that the toast of this round is not taken for that of the next.
        advance(3);
    }
}

TEST_F(RoutingTest, AReplyNamingNeitherKindOfUserToastsTheControllersText) {
    start();
    // Status 0 without any data describes no new user either, so the attempt fails and the
    // server's message becomes the toast.
    server().route("POST", api("account/wxLogin"), uitest::Reply::json(R"({"status":0,"msg":"微信授权已过期"})"));
    auto tabs = app->tabBarController;
    EXPECT_TRUE(open(weChatGrant("code", WeChatAuthState::shared().begin())));
    ASSERT_TRUE(advanceUntil([&] { return uitest::find(*tabs->view(), "微信授权已过期") != nullptr; }));
    // The root is unchanged: neither a relaunch nor the phone-binding stack has replaced it.
    EXPECT_EQ(app->window->rootViewController(), tabs);
    EXPECT_FALSE(ModelUser::shareUser()->isLogined());
}

TEST_F(RoutingTest, TheLoginScreensRowSignsInThroughTheShell) {
    base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
    start();
    server().route("POST", api("account/wxLogin"), uitest::Reply::json(R"({"status":1,"msg":"42,tok42,rc42"})"));
    server().route("POST", api("account/qqLogin"), uitest::Reply::json(R"({"status":1,"msg":"43,tok43"})"));
    for (bool weChat : {true, false}) {
        SCOPED_TRACE(weChat ? "WeChat" : "QQ");
        // Removes the session that the previous round saved, so the second sign-in starts from an
        // empty record.
        ModelUser::clear();
        auto tabs = app->tabBarController;
        LoginViewController::presentOver(*tabs);
        drain();
        auto* nav = dynamic_cast<ui::NavigationController*>(tabs->presentedViewController());
        ASSERT_TRUE(nav);
        auto login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
        ASSERT_TRUE(login && login->thirdPartyLoginView());
        if (weChat) {
            uitest::tap(*login->thirdPartyLoginView()->weChatButton());
            // The login screen makes the state itself, so the test reads it back from the recorded
            // request. Calling begin() here would replace it and make the answer count as another
            // attempt's.
            const auto sent = kit::Services::calls().last("wechat", "sendAuthRequest");
            EXPECT_TRUE(open(weChatGrant("code", sent.args.at("state").asString())));
        } else {
            uitest::tap(*login->thirdPartyLoginView()->qqButton());
            EXPECT_TRUE(open(kit::StandInQQ::grantURL(kQQId, "qq-token", "open-1", 7200, "")));
        }
        // The ids differ so that the wait below cannot be satisfied by the user left over from the
        // WeChat round.
        const std::int64_t id = weChat ? 42 : 43;
        ASSERT_TRUE(advanceUntil([&] { return app->user() && app->user()->usersId == id; }));
        // The QQ reply has only two parts, and the missing RC token is stored as empty text
        // without failing the sign-in.
        EXPECT_EQ(ModelUser::shareUser()->userRCToken, weChat ? "rc42" : "");
        EXPECT_NE(app->tabBarController, tabs);
        EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
        EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
    }
}

TEST_F(RoutingTest, ANewUserLandsOnPhoneBindingWithTheFlagOfTheirPlatform) {
    // The two services name the user's id differently in their replies, "unionid" and "openid",
    // yet both must end up in wechatOrQQUnionId.
    struct Case {
        bool weChat;
        const char* path;
        const char* unionKey;
    } cases[] = {{true, "account/wxLogin", "unionid"}, {false, "account/qqLogin", "openid"}};
    for (const auto& c : cases) {
        // Each round has its own start, since the previous one replaced the window's root with the
        // binding stack.
        start();
        server().route("POST", api(c.path),
                       uitest::Reply::json(std::string(R"({"status":0,"data":{")") + c.unionKey +
                                           R"(":"u-1","userName":"阿强","userGender":"1","userImage":"/i/1.png",)"
                                           R"("realImage":"http://wx.example/1.png"}})"));
        if (c.weChat) {
            EXPECT_TRUE(open(weChatGrant("code", WeChatAuthState::shared().begin())));
        } else {
            app->qqLoginAccessTokenReceived("token");
        }
        // Start-up leaves a tab bar as root, so the cast succeeds only once the delegate has put
        // the navigation stack in its place.
        ASSERT_TRUE(advanceUntil([&] {
            return std::dynamic_pointer_cast<ui::NavigationController>(app->window->rootViewController()) != nullptr;
        }));
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(app->window->rootViewController());
        // Login at the bottom and phone binding on top; the assertion also protects the two index
        // reads below.
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers()[0]));
        auto binding = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers()[1]);
        ASSERT_TRUE(binding);
        EXPECT_EQ(binding->navTitle, "绑定手机号");
        // Exactly one flag may be set, the one of the platform the answer came from.
        EXPECT_EQ(binding->isWechatRegister, c.weChat);
        EXPECT_EQ(binding->isQQRegister, !c.weChat);
        ASSERT_TRUE(binding->mUser);
        auto stored = ModelUser::shareUser();
        // The record given to the screen and the stored one must agree, so the same checks run on
        // both.
        for (const auto& u : {binding->mUser, stored}) {
            EXPECT_EQ(u->wechatOrQQUnionId, "u-1");
            EXPECT_EQ(u->userName, "阿强");
            // The reply sends the gender as the text "1"; it is stored as a number.
            EXPECT_EQ(u->userGender, 1);
            EXPECT_EQ(u->userImage, "/i/1.png");
            EXPECT_EQ(u->qqOrWeChatTempImgurl, "http://wx.example/1.png");
            // The profile is saved, but there is no session until the phone has been bound.
            EXPECT_FALSE(u->isLogined());
        }
        // Clears the saved profile, so the next round cannot pass on what this one stored.
        ModelUser::clear();
    }
}

TEST_F(RoutingTest, AFailedSignInShowsTheFailureTextAndChangesNothing) {
    start();
    // The connection is dropped without a reply, so the request yields no result at all.
    server().route("POST", api("account/qqLogin"), uitest::Reply::dropped());
    auto tabs = app->tabBarController;
    app->qqLoginAccessTokenReceived("token");
    ui::View& top = *app->tabBarController->view();
    // Both are set before the call returns, while the request is still running; the wait below
    // dereferences them.
    ASSERT_TRUE(app->requestController && app->progressHud);
    // The failure text is the controller's once its work has ended.
    ASSERT_TRUE(advanceUntil([&] {
        return !app->progressHud->isTaskInProgress() &&
               uitest::find(top, app->requestController->requestFailMsg()) != nullptr;
    }));
    // An empty text could match some unrelated view, so the search above proves something only if
    // the message has content.
    EXPECT_FALSE(app->requestController->requestFailMsg().empty());
    // The same bar is still in place, so the failure caused no relaunch.
    EXPECT_EQ(app->tabBarController, tabs);
    EXPECT_EQ(app->window->rootViewController(), tabs);
    EXPECT_FALSE(ModelUser::shareUser()->isLogined());
}

}  // namespace
