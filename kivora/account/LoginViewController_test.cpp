/*
 * Drives the login screen as a user would and checks what comes of it: the alert shown, the
 * request the stub server recorded, the stored user, the push alias and the app's root. Tests that
 * send a login route a reply first, then type and tap, and run the loop until the answer has been
 * handled. Screen, server record and app state are shared through the fixture, so tests that loop
 * over cases either count requests cumulatively or reset that state between rounds. The last two
 * tests cover a screen destroyed before its reply and pictures of the screen with and without the
 * chat clients.
 */
#include "kivora/account/LoginViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "base/DeviceSettings.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/account/RegisterViewController.h"
#include "kivora/account/ZhaoMimaViewController.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace {

class LoginScreenTest : public AccountTestFixture {
protected:
    // As a finger does: each field emptied, typed into, then the login button.
    void typeAndTap(const std::string& phone, const std::string& password) {
        // The number goes in before the password, and the button is tapped once both are in.
        // ASSERT_TRUE leaves only this helper: after a failed entry the tap is skipped, but the
        // calling test carries on.
        for (auto [field, text] : {std::pair{login->account(), phone}, std::pair{login->password(), password}}) {
            uitest::tap(*field);
            ASSERT_TRUE(uitest::typeOrSet(*field, text));
        }
        uitest::tap(*login->landOnButton());
    }
    // Returns at once when no alert is up, so loops can call it after a successful login too.
    void dismissAlert() {
        if (!uitest::visibleAlert()) return;
        uitest::pressAlertButton(LoginViewController::kAlertButton);
        advance(1);  // the next alert waits until this one has slid away
    }
};

TEST_F(LoginScreenTest, TheFormIsBuiltOnTheDesignAndScaledToTheScreen) {
    openLogin();
    ASSERT_TRUE(login);
    // Expected sizes are worked out from the design constants rather than written as points, so
    // the test holds at any screen width. On a 375-point screen the scale is 1.171875 and the
    // 280-point field becomes 328.125.
    const double scale = widget::screenWidth() / LoginViewController::kDesignWidth;
    EXPECT_EQ(login->title(), "登录");
    EXPECT_EQ(login->account()->tag(), 0);
    EXPECT_EQ(login->password()->tag(), 1);
    EXPECT_TRUE(login->password()->isSecureTextEntry());
    EXPECT_EQ(login->account()->frame().width(), LoginViewController::kAccountFrame.size.width * scale);
    EXPECT_EQ(login->loginButtonView()->frame().minX(), LoginViewController::kLoginButtonViewFrame.origin.x * scale);
    EXPECT_EQ(login->landOnButton()->superview(), login->loginButtonView());
    EXPECT_EQ(login->autoLayout().size(), 5u);
    EXPECT_EQ(login->account()->leftViewMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(login->account()->clearButtonMode(), ui::TextFieldViewMode::WhileEditing);
    // The number field has the focus at once.
    EXPECT_TRUE(login->account()->isFirstResponder());

    auto right = login->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->title(), LoginViewController::kNewUser);
    EXPECT_EQ(right->tintColor(), ui::Color::rgb(253, 188, 7));
    auto* row = login->thirdPartyLoginView();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), LoginViewController::kOtherWays);
    // The gap of 44 and the height of 100 are plain points, not scaled. At scale 1 the button view
    // ends at 176 + 44 = 220, so the row starts at 264.
    EXPECT_EQ(row->frame(), (ui::Rect{0, login->loginButtonView()->frame().maxY() + 44, widget::screenWidth(), 100}));
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"登录页面"});
}

TEST_F(LoginScreenTest, TheFormIsCheckedBeforeAnythingIsSent) {
    // A refusal ends each sent form in an alert and leaves the screen open, so one screen can
    // serve all the cases.
    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":-1})"));
    struct Case {
        const char* phone;
        const char* password;
        const char* alert;  // nullptr: the form is sent
    } cases[] = {
        {"1380013800a", "secret1", LoginViewController::kBadPhone},
        {"138 0013 8000", "secret1", LoginViewController::kBadPhone},
        {"12345", "short", LoginViewController::kBadPhone},  // both wrong: only the number
        {"13800138000", "12345", LoginViewController::kShortPassword},
        {"13800138000", "😀😀", LoginViewController::kShortPassword},  // four units
        {"13800138000", "😀😀😀", nullptr},                             // six units
        {"13800138000", "123456", nullptr},
    };
    openLogin();
    // Counts over the whole loop because the server's record is not cleared between cases: it
    // stays 0 through the five rejected forms, then becomes 1 and 2.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.password);
        typeAndTap(c.phone, c.password);
        if (c.alert) {
            drain();
            EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
            EXPECT_EQ(requestsTo("account/login").size(), sent);
        } else {
            ++sent;
            // Waiting for the alert means waiting for the reply. It works only because the
            // previous round's alert was dismissed; one left standing would satisfy the condition
            // at once.
            ASSERT_TRUE(runUntil([&] { return !uitest::visibleAlertMessage().empty(); }));
            EXPECT_EQ(requestsTo("account/login").size(), sent);
            EXPECT_EQ(requestsTo("account/login").back().queryValue("password"), sha1(c.password));
        }
        dismissAlert();
    }
}

TEST_F(LoginScreenTest, RepliesSignInOnlyWithARealSession) {
    // An empty `alert` means that none may be showing when the reply has been handled.
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* alert;
        std::int64_t id;  // 0: nothing stored
        const char* token = nullptr;  // read only when an id is stored
        const char* chatToken = nullptr;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"12,tok,rc"})"), LoginViewController::kRefused, 0},
        {"one character", uitest::Reply::json(R"({"status":0,"msg":"7"})"), LoginViewController::kFailed, 0},
        {"full session", uitest::Reply::json(R"({"status":0,"msg":"12,tok,rc"})"), "", 12, "tok", "rc"},
        {"no chat token", uitest::Reply::json(R"({"status":0,"msg":"12,tok"})"), "", 12, "tok", ""},
        {"a text", uitest::Reply::json(R"({"status":0,"msg":"abc"})"), "abc", 0},
        {"the server's reason", uitest::Reply::json(R"({"status":0,"msg":"账号已停用"})"), "账号已停用", 0},
        {"no msg", uitest::Reply::json(R"({"status":0})"), LoginViewController::kFailed, 0},
        {"id 0", uitest::Reply::json(R"({"status":0,"msg":"0,t,r"})"), LoginViewController::kFailed, 0},
        {"negative id", uitest::Reply::json(R"({"status":0,"msg":"-5,t,r"})"), LoginViewController::kFailed, 0},
        {"empty token", uitest::Reply::json(R"({"status":0,"msg":"12,"})"), LoginViewController::kFailed, 0},
        {"not JSON", uitest::Reply::json("<html>oops</html>"), LoginViewController::kFailed, 0},
        {"a list", uitest::Reply::json(R"([{"status":0,"msg":"12,tok,rc"}])"), LoginViewController::kFailed, 0},
        {"a deep list", uitest::Reply::json(std::string(100000, '[') + std::string(100000, ']')),
         LoginViewController::kFailed, 0},
        {"status of the wrong type", uitest::Reply::json(R"({"status":[0],"msg":"12,tok,rc"})"),
         LoginViewController::kFailed, 0},
        {"empty body", uitest::Reply::json(""), LoginViewController::kFailed, 0},
        {"huge msg", uitest::Reply::json(R"({"status":0,"msg":")" + std::string(1 << 20, 'x') + R"("})"),
         LoginViewController::kFailed, 0},
        {"server error page", uitest::Reply::json("<h1>500</h1>", 500), LoginViewController::kFailed, 0},
        {"dropped", uitest::Reply::dropped(), LoginViewController::kFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what a successful case leaves behind. Without it the id 12 stored by "full
        // session" would still be found by "a text", which expects nothing stored.
        ModelUser::clear();
        kit::Services::standInPush().reset();
        app->reset();
        // A successful round replaces the window's root with the main interface, so the presenting
        // screen has to be put back before the next login opens.
        showPresenter();
        server().route("GET", api("account/login"), c.reply);
        openLogin();
        // Requests pile up over the cases, so the wait below looks for growth beyond this count,
        // not for a fixed number.
        const auto before = requestsTo("account/login").size();
        typeAndTap("13800138000", "secret1");
        // Both halves are needed: the request is recorded before its reply has been handled, and
        // the overlay's hidden state alone would not show that a login had been sent.
        ASSERT_TRUE(runUntil([&] {
            // A dropped connection may be tried again on a fresh one.
            return requestsTo("account/login").size() > before && !login->progressHud()->isShowing();
        }));
        drain();
        EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
        dismissAlert();
        auto stored = ModelUser::shareUser();
        EXPECT_EQ(stored->usersId, c.id);
        // Cases that store nothing end in this branch. Their `token` and `chatToken` are null, and
        // comparing a std::string with a null character pointer is undefined, so the `continue`
        // must stay ahead of those checks.
        if (c.id == 0) {
            EXPECT_EQ(login->account()->text(), "13800138000") << "the typed number stays";
            EXPECT_FALSE(stored->isLogined());
            EXPECT_TRUE(kit::Services::standInPush().aliases().empty());
            EXPECT_EQ(app->launches, 0);
            EXPECT_FALSE(app->current);
            continue;
        }
        EXPECT_EQ(stored->telphone, "13800138000");
        EXPECT_EQ(stored->userPass, "secret1");
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("user").find("secret1"), std::string::npos)
            << "the password is kept in the secure store only";
        EXPECT_EQ(stored->userToken, c.token);
        EXPECT_EQ(stored->userRCToken, c.chatToken);
        ASSERT_EQ(app->launches, 1);
        // The fixture notes the aliases at the moment of launch, so this checks order as well as
        // content: alias 12 of type Kivora is set before the main interface is built.
        EXPECT_EQ(app->aliasesAtLaunch[0], (std::set<std::pair<std::string, std::string>>{{"12", "Kivora"}}));
        ASSERT_TRUE(app->current);
        EXPECT_EQ(app->current->usersId, 12);
        EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    }
}

TEST_F(LoginScreenTest, OnlyTheDigestLeavesTheDeviceAndNothingSecretIsLogged) {
    const std::string typed = "qiuchang88";
    // A password far beyond the usual length, to show that the whole text goes into the digest and
    // is not cut on the way.
    const std::string longOne(5000, 'p');
    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":0,"msg":"12,tok-secret,rc-secret"})"));
    // The level is remembered here and put back after the capture, so the Debug setting does not
    // carry over into later tests.
    const auto level = base::log::level();
    base::log::setLevel(base::log::Level::Debug);
    // Capture starts before the screen opens and ends after the second launch, so the log searched
    // below covers both logins from start to finish.
    testing::internal::CaptureStderr();
    openLogin();
    typeAndTap("13800138001", longOne);
    ASSERT_TRUE(runUntil([&] { return app->launches == 1; }));
    openLogin();
    typeAndTap("13800138001", typed);
    ASSERT_TRUE(runUntil([&] { return app->launches == 2; }));
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);

    const auto sent = requestsTo("account/login");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].queryValue("password"), sha1(longOne));
    for (const auto& r : sent) EXPECT_EQ(r.queryValue("phone"), "13800138001");
    const std::string digest = sent[1].queryValue("password");
    EXPECT_EQ(digest, sha1(typed));
    // SHA-1 gives 160 bits, which is 40 hexadecimal digits whatever the password's length; the
    // next check also requires the letters to be lower case.
    EXPECT_EQ(digest.size(), 40u);
    EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), [](char ch) { return std::isdigit(ch) || (ch >= 'a' && ch <= 'f'); }));
    EXPECT_EQ(sent[1].target.find(typed), std::string::npos);
    // The digest is searched for along with the typed password, since the server accepts it in the
    // password's place; the two tokens come from the reply.
    for (const std::string& secret : {typed, digest, std::string("tok-secret"), std::string("rc-secret")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(LoginScreenTest, TheFieldsStartFromTheSessionAndReturnMovesOrSends) {
    openLogin();
    EXPECT_EQ(login->account()->text(), "");
    EXPECT_EQ(login->password()->text(), "");
    // The first screen is closed before the session changes, so the second one opened below reads
    // the new user.
    login->dismiss(false);
    drain();

    // The session lives only in the app object here; nothing is put in the stored user.
    auto live = std::make_shared<ModelUser>();
    live->telphone = "13900000000";
    live->userPass = "remembered";
    app->current = live;
    openLogin();
    EXPECT_EQ(login->account()->text(), "13900000000");
    EXPECT_EQ(login->password()->text(), "remembered");
    EXPECT_NE(login->mUser, live) << "the form fills its own copy";

    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":-1})"));
    // Return in the number field moves the focus and sends nothing; return in the password field,
    // below, sends the form.
    uitest::pressReturn(*login->account());
    EXPECT_TRUE(login->password()->isFirstResponder());
    EXPECT_TRUE(requestsTo("account/login").empty());
    uitest::pressReturn(*login->password());
    ASSERT_TRUE(runUntil([&] { return requestsTo("account/login").size() == 1; }));
    ASSERT_TRUE(runUntil([&] { return !uitest::visibleAlertMessage().empty(); }));
    // After a refused login the session must be untouched: the same number, and in the next line
    // the very same object.
    EXPECT_EQ(live->telphone, "13900000000");
    EXPECT_EQ(app->user(), live);
}

TEST_F(LoginScreenTest, BarItemsAndTheForgottenPasswordLeadOn) {
    openLogin();
    auto* nav = login->navigationController();
    ASSERT_TRUE(nav);
    ASSERT_TRUE(uitest::tapBarButton(*nav, *login->navigationItem().rightBarButtonItem()));
    drain();
    auto registration = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers().back());
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->navTitle, "注册");
    // The list must hold exactly one page, so a login page still open beside the registration page
    // would fail here.
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"注册填写手机号"})
        << "the login page ends when it leaves the view";
    uitest::pop(*nav);
    drain();

    uitest::tap(*login->forgetButton());
    drain();
    auto reset = std::dynamic_pointer_cast<ZhaoMimaViewController>(nav->viewControllers().back());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->title(), "重置密码");
    uitest::pop(*nav);
    drain();

    // Back leaves the whole flow for a rebuilt main interface.
    ASSERT_TRUE(uitest::tapBarButton(*nav, *login->navigationItem().leftBarButtonItem()));
    drain();
    EXPECT_EQ(app->mainShown, 1);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
    // Registration, the password page and leaving must not send a login along the way.
    EXPECT_TRUE(requestsTo("account/login").empty());
}

TEST_F(LoginScreenTest, AReplyAfterTheScreenClosedDoesNothing) {
    server().route("GET", api("account/login"), uitest::Reply::json(R"({"status":0,"msg":"12,tok,rc"})"));
    // Built directly rather than through openLogin(), because the fixture's `login` would own the
    // screen too and it could not be destroyed below.
    auto screen = std::make_shared<LoginViewController>();
    // Asking for the view loads it, which creates the fields filled next.
    screen->view();
    screen->account()->setText("13800138000");
    screen->password()->setText("secret1");
    screen->startLogin();
    std::weak_ptr<LoginViewController> gone = screen;
    screen.reset();
    // Proves that the request in flight holds no owning pointer to the screen; with one, the reply
    // would still find it alive and sign the user in.
    ASSERT_TRUE(gone.expired());
    ASSERT_TRUE(runUntil([&] { return requestsTo("account/login").size() == 1; }));
    drain();
    EXPECT_FALSE(ModelUser::shareUser()->isLogined());
    EXPECT_EQ(app->launches, 0);
}

TEST_F(LoginScreenTest, PicturesWithBothClientsAndWithNone) {
    for (auto [schemes, name] : {std::pair{std::vector<std::string>{"weixin", "mqq"}, "login-both-clients"},
                                 std::pair{std::vector<std::string>{}, "login-no-client"}}) {
        // Set before the screen opens, so the row is built with these clients installed.
        base::DeviceSettings::setInstalledSchemes(schemes);
        openLogin();
        login->account()->setText("13800138001");
        drain();
        EXPECT_EQ(login->thirdPartyLoginView()->weChatButton() != nullptr, !schemes.empty());
        EXPECT_TRUE(widget::writeShot(login->navigationController()->view(), name));
        login->dismiss(false);
        drain();
    }
}

}  // namespace
