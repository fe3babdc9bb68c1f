/*
 * Drives the login screen against a scripted server and checks what each outcome leaves behind in
 * the app. The fixture starts a whole app delegate, keeps the tab bar controller that this start
 * built, and presents the login screen over it. The tests then route a reply for the login path,
 * fill in the form and pump until something observable changes. Showing the main interface builds
 * a new tab bar controller, so comparing the delegate's current one with firstTabs tells a
 * relaunch from an attempt that changed nothing.
 */
#include "kivora/account/LoginViewController.h"

#include <gtest/gtest.h>

#include "base/Dispatch.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/StandInPush.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace {

class LoginViewControllerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The delegate looks for this key to decide whether to show the guide. Without it the
        // guide would become the root, launch() would not run, and firstTabs would be null.
        base::UserDefaults::standard().setBool(base::Bundle::shortVersion(), true);
        // Starting the app requests this path by itself, so the answer has to be in place before
        // didFinishLaunching runs.
        server().route("POST", api("account/launch"), uitest::Reply::json(R"({"status":1})"));
        server().route("GET", api("account/launch"), uitest::Reply::json(R"({"status":1})"));
        app = std::make_shared<OSAppDelegate>();
        ui::Application::shared().setDelegate(app);
        app->didFinishLaunching(ui::Application::shared(), {});
        firstTabs = app->tabBarController;
        // As a screen that needs a user opens it: the root of a presented stack.
        login = std::make_shared<LoginViewController>();
        auto nav = std::make_shared<ui::NavigationController>(login);
        app->window->rootViewController()->present(nav, false);
        drain();
    }
    void TearDown() override {
        // The launch reply can queue area storage on the global queue, and that work uses the
        // shared LocationUtil, so it has to finish before the instance is reset.
        base::dispatch::waitForGlobalIdle();
        LocationUtil::resetSharedInstanceForTesting();
        NetTestFixture::TearDown();
    }
    void fillIn(const std::string& phone, const std::string& password) {
        login->account()->setText(phone);
        login->password()->setText(password);
    }
    // The server records the launch request as well, hence the filter by path. The result is a
    // copy, so its size can be compared before and after an attempt.
    std::vector<uitest::RecordedRequest> loginRequests() {
        std::vector<uitest::RecordedRequest> found;
        for (const auto& r : server().requests())
            if (r.path == api("account/login")) found.push_back(r);
        return found;
    }
    static std::string visibleAlertMessage() {
        auto* alert = ui::AlertPresenter::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }

    std::shared_ptr<OSAppDelegate> app;
    // Holding the old controller keeps it alive, so a new one can't be given the same address and
    // pass for it.
    std::shared_ptr<ui::TabBarController> firstTabs;
    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginViewControllerTest, ASuccessfulLoginMakesTheUserCurrentBindsTheAliasAndRelaunches) {
    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":0,"msg":"77,tok-77,rc-77"})"));
    EXPECT_EQ(login->title(), "登录");
    fillIn("13800138000", "secret1");
    // The msg field carries the session as comma-separated parts: "77,tok-77,rc-77" is expected to
    // give id 77, token tok-77 and RC token rc-77.
    uitest::tap(*login->landOnButton());
    ASSERT_TRUE(runUntil([&] { return app->tabBarController != firstTabs; }));

    const auto sent = loginRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("phone"), "13800138000");
    EXPECT_EQ(sent[0].queryValue("password"), sha1("secret1"));
    EXPECT_EQ(sent[0].queryValue("password").size(), 40u);

    auto current = CurrentUser::get();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->usersId, 77);
    EXPECT_EQ(current->userToken, "tok-77");
    EXPECT_EQ(current->userRCToken, "rc-77");
    EXPECT_TRUE(current->isLogined());
    // launch() takes the current user from shareUser(), so the stored record has to carry the
    // login too, or the next launch would start without it.
    auto stored = ModelUser::shareUser();
    EXPECT_EQ(stored->usersId, 77);
    EXPECT_EQ(stored->telphone, "13800138000");
    EXPECT_EQ(stored->userPass, "secret1");
    EXPECT_TRUE(kit::Services::standInPush().aliases().count({"77", "Kivora"}));
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
}

TEST_F(LoginViewControllerTest, LeavingWithoutLoggingInRebuildsTheMainInterface) {
    // The button is a bar item wrapping a custom view, and the tap goes to that view; both are
    // checked before being dereferenced.
    auto back = login->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    uitest::tap(*back->customView());
    drain();
    EXPECT_NE(app->tabBarController, firstTabs);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    EXPECT_TRUE(loginRequests().empty());
    EXPECT_FALSE(ModelUser::shareUser()->isLogined());
    EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
}

TEST_F(LoginViewControllerTest, RefusedOrUnusableRepliesKeepEverythingAsItWas) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* alert;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"no"})"), LoginViewController::kRefused},
        // A reply that gives no session is a failure the user is told of.
        {"one-character message", uitest::Reply::json(R"({"status":0,"msg":"7"})"), LoginViewController::kFailed},
        {"no id", uitest::Reply::json(R"({"status":0,"msg":"abc,tok"})"), LoginViewController::kFailed},
        {"no token", uitest::Reply::json(R"({"status":0,"msg":"77"})"), LoginViewController::kFailed},
        {"not an envelope", uitest::Reply::json("<html>"), LoginViewController::kFailed},
        {"a list", uitest::Reply::json(R"([0,"77,tok"])"), LoginViewController::kFailed},
        {"server error", uitest::Reply::json("{}", 500), LoginViewController::kFailed},
    };
    // This number differs from the one typed below, so a form that wrote into the shared record
    // would show up in the last check of the loop.
    auto live = std::make_shared<ModelUser>();
    live->telphone = "13900000000";
    app->setUser(live);
    // Built again after setUser because the form takes its initial number from the current user.
    login = std::make_shared<LoginViewController>();
    login->view();
    EXPECT_EQ(login->account()->text(), "13900000000");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api("account/login"), c.reply);
        // Recorded requests pile up across the cases, so each case waits for one more than it
        // found: the third starts at 2 and waits for 3.
        const auto before = loginRequests().size();
        fillIn("13800138000", "secret1");
        login->startLogin();
        // The request is recorded before its reply is handled, so the count alone would end the
        // wait too early; the hidden progress overlay marks the attempt as over.
        ASSERT_TRUE(runUntil([&] { return loginRequests().size() == before + 1 && !login->progressHud()->isShowing(); }));
        drain();
        EXPECT_EQ(visibleAlertMessage(), c.alert);
        // Six of the seven cases expect the same text, so an alert left up by one could satisfy
        // the next.
        if (auto* alert = ui::AlertPresenter::shared().visibleAlert()) alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(app->tabBarController, firstTabs);
        EXPECT_FALSE(ModelUser::shareUser()->isLogined());
        EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
        // The form filled its own copy, never the live record.
        EXPECT_EQ(app->user(), live);
        EXPECT_EQ(live->telphone, "13900000000");
    }
}

TEST_F(LoginViewControllerTest, TheFormIsCheckedBeforeAnythingIsSent) {
    // The last password has five characters but fifteen UTF-8 bytes, so it is refused only if
    // length is counted in characters.
    struct Case {
        const char* phone;
        const char* password;
        const char* alert;
    } cases[] = {
        {"12345", "short", LoginViewController::kBadPhone},  // both wrong: the number first
        {"13800138000", "12345", LoginViewController::kShortPassword},
        {"13800138000", "密码一二三", LoginViewController::kShortPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        fillIn(c.phone, c.password);
        login->startLogin();
        drain();
        EXPECT_EQ(visibleAlertMessage(), c.alert);
        if (auto* alert = ui::AlertPresenter::shared().visibleAlert()) alert->dismissWithClickedButtonIndex(0, false);
    }
    EXPECT_TRUE(loginRequests().empty());

    // Return in the number field moves on; return in the password field sends.
    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":-1})"));
    // Six characters is the shortest password accepted: five were refused above, and this one has
    // to reach the server.
    fillIn("13800138000", "123456");
    uitest::pressReturn(*login->account());
    EXPECT_TRUE(login->password()->isFirstResponder());
    uitest::pressReturn(*login->password());
    ASSERT_TRUE(runUntil([&] { return loginRequests().size() == 1; }));
}

}  // namespace
