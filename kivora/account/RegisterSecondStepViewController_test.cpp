/*
 * These tests drive the SMS-code step through its real field and button, on a navigation stack,
 * with the server's replies scripted. Each one opens the screen around a prepared record, enters a
 * code, then inspects the alert, the stack, the record and the requests sent. The cases follow
 * three outcomes: a refused code, a move to the password step, and a bind request that may sign
 * the user in. One test starts a step earlier, so that the token travels through both screens.
 */
#include "kivora/account/RegisterSecondStepViewController.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/UserDefaults.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/account/RegistrationTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Server, app, record and typing helpers come from the base fixture; this class adds the screen
// under test and its stack.
class Step2Test : public RegistrationTestFixture {
protected:
    // Step 2 on a stack as step 1 leaves it, with the record step 1 filled.
    RegisterSecondStepViewController& openStep2(bool weChat = false, bool qq = false, int state = 0) {
        // A fresh record for each opening, so a code accepted in an earlier case cannot carry
        // over. accessToken1 is the token a bind sends back, accessToken0 the digest the code is
        // checked against; accessToken stays empty until a code is accepted.
        record = std::make_shared<ModelUser>();
        record->telphone = kPhone;
        record->accessToken1 = "tok";
        record->accessToken0 = digest();
        record->wechatOrQQUnionId = "union-77";
        step2 = std::make_shared<RegisterSecondStepViewController>();
        step2->mUser = record;
        // The flags and the state go in before the push, because the button title and the
        // third-party block depend on them when the view loads.
        step2->isWechatRegister = weChat;
        step2->isQQRegister = qq;
        step2->wechatOrQQRegisterState = state;
        // The login screen lies underneath, so the step has something to return to.
        stack = ui::make<ui::NavigationController>(std::make_shared<LoginViewController>());
        stack->pushViewController(step2, false);
        app->window->setRootViewController(stack);
        drain();
        return *step2;
    }
    // Taps and drains, but does not wait for the server; tests that bind must still run until the
    // request has gone out.
    void enter(const std::string& code) {
        typeInto(*step2->smsTokenTF(), code);
        uitest::tap(*step2->nextStepButton());
        drain();
    }
    std::shared_ptr<RegisterSecondStepViewController> step2;
    std::shared_ptr<ui::NavigationController> stack;
};

// The accepted digest is sha1 of the code directly followed by the number, compared letter for
// letter. Each refused case changes one thing: letter case, order, a separator, the code, its
// length, or a missing digest.
TEST_F(Step2Test, TheCodeMustMatchTheDigestExactly) {
    EXPECT_TRUE(RegisterSecondStepViewController::isTokenRightWithToken(kCode, kPhone, digest()));
    struct Case {
        const char* name;
        std::string code, digest;
    } refused[] = {
        {"upper-case digest", kCode, [] { auto d = digest(); for (auto& c : d) c = std::toupper(c); return d; }()},
        {"number then code", kCode, sha1(std::string(kPhone) + kCode)},
        {"with a separator", kCode, sha1(std::string(kCode) + "," + kPhone)},
        {"another code", "4822", digest()},
        {"a pasted long code", std::string(5000, '4'), digest()},
        {"no digest", kCode, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RegisterSecondStepViewController::isTokenRightWithToken(c.code, kPhone, c.digest));
    }

    // The second half checks the same rule through the screen, outside a binding, where the
    // third-party block is present.
    auto& step = openStep2();
    EXPECT_EQ(step.title(), "输入验证码");
    EXPECT_EQ(step.nextStepButton()->currentTitle(), "下一步");
    EXPECT_TRUE(step.thirdPartyLoginView());
    // An empty field gets its own message; any other wrong code, even 300 characters long, gets
    // the general one.
    for (auto [code, alert] : {std::pair<std::string, const char*>{"", "请输入验证码"},
                               {"4822", "请输入正确的验证码"}, {std::string(300, '4'), "请输入正确的验证码"}}) {
        // The codes are told apart by length in a failure message: 0, 4 and 300.
        SCOPED_TRACE(code.size());
        enter(code);
        EXPECT_EQ(uitest::visibleAlertMessage(), alert);
        dismissAlert();
        // A refused code must leave no trace in the record and must not move the stack.
        EXPECT_TRUE(record->accessToken.empty());
        EXPECT_EQ(stack->viewControllers().back(), step2);
    }
}

// The accepted code lives in the record, so it returns to the field when the password step is
// popped. A later wrong entry raises the alert but does not overwrite it.
TEST_F(Step2Test, BackFromStep3TheAcceptedCodeShowsAndAWrongEditKeepsIt) {
    auto& step = openStep2();
    enter(kCode);
    advance(1);
    auto step3 = std::dynamic_pointer_cast<RegisterThirdStepViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step3);
    // Both steps share one record, not copies, so what a later step writes is visible here too.
    EXPECT_EQ(step3->mUser, record);
    EXPECT_EQ(record->accessToken, kCode);
    EXPECT_TRUE(requestsTo("account/bind").empty()) << "only a binding to a known account talks to the server";
    uitest::pop(*stack);
    advance(1);
    EXPECT_EQ(step.smsTokenTF()->text(), kCode);
    enter("9999");
    EXPECT_EQ(uitest::visibleAlertMessage(), "请输入正确的验证码");
    dismissAlert();
    EXPECT_EQ(record->accessToken, kCode);
}

// State 0 means there is no account to bind yet, so registration continues and the QQ flag has to
// reach the password step, with the WeChat flag still off.
TEST_F(Step2Test, ABindingToANewNumberGoesOnWithTheFlag) {
    openStep2(false, true, 0);
    EXPECT_EQ(step2->nextStepButton()->currentTitle(), "下一步");
    EXPECT_FALSE(step2->thirdPartyLoginView());
    enter(kCode);
    auto step3 = std::dynamic_pointer_cast<RegisterThirdStepViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step3);
    EXPECT_TRUE(step3->isQQRegister);
    EXPECT_FALSE(step3->isWechatRegister);
}

// State 1 sends the bind request. Only status 0 with a message holding a non-zero id signs in:
// "42,tok-b,rc-b" gives id 42, user token "tok-b" and RC token "rc-b". An HTTP error or a dropped
// connection shows the failure alert, while an unusable answer that did arrive leaves the screen
// as it was, without an alert.
TEST_F(Step2Test, ABindingToAKnownNumberBindsAndSignsIn) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        std::int64_t id;  // 0: stays on the screen
        const char* alert;
    } cases[] = {
        {"success", uitest::Reply::json(R"({"status":0,"msg":"42,tok-b,rc-b"})"), 42, ""},
        {"id 0", uitest::Reply::json(R"({"status":0,"msg":"0,t,r"})"), 0, ""},
        {"a text", uitest::Reply::json(R"({"status":1,"msg":"abc"})"), 0, ""},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"42,t,r"})"), 0, ""},
        {"no status", uitest::Reply::json(R"({"msg":"42,t,r"})"), 0, ""},
        {"not JSON", uitest::Reply::json("<html>"), 0, ""},
        {"server error", uitest::Reply::json("oops", 502), 0, "注册失败"},
        {"dropped", uitest::Reply::dropped(), 0, "注册失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case signs a user in; without clearing, the later cases would find that login
        // and fail their signed-out check.
        ModelUser::clear();
        app->reset();
        server().route("POST", api("account/bind"), c.reply);
        // The request log grows across the cases, so each one counts from where it began.
        const auto before = requestsTo("account/bind").size();
        openStep2(true, false, 1);
        EXPECT_EQ(step2->nextStepButton()->currentTitle(), "完成");
        enter(kCode);
        // Waiting for the request alone is not enough to judge the outcome; its reply is handled
        // in the next step.
        ASSERT_TRUE(runUntil([&] { return requestsTo("account/bind").size() > before; }));
        settleReplies();
        EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
        dismissAlert();
        ASSERT_EQ(requestsTo("account/bind").size(), before + 1);
        const auto sent = requestsTo("account/bind").back();
        // The body joins what step 1 stored (number, token, union id) with the code just typed and
        // the platform chosen by the flag.
        EXPECT_EQ(sent.formValue("telphone"), kPhone);
        EXPECT_EQ(sent.formValue("Token"), "tok");
        EXPECT_FALSE(sent.formValue("uuid").empty());
        EXPECT_EQ(sent.formValue("code"), kCode);
        EXPECT_EQ(sent.formValue("unionId"), "union-77");
        EXPECT_EQ(sent.formValue("platform"), "wechat");
        // For every reply that must not sign in: no launch, no stored login, and the same stack
        // still at the window's root.
        if (c.id == 0) {
            EXPECT_EQ(app->launches, 0);
            EXPECT_FALSE(ModelUser::shareUser()->isLogined());
            EXPECT_EQ(app->window->rootViewController(), stack);
            continue;
        }
        // The app receives the very record the step worked on, and the stored user holds the ids
        // from the reply.
        EXPECT_EQ(app->current, record);
        EXPECT_EQ(app->launches, 1);
        EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
        auto stored = ModelUser::shareUser();
        EXPECT_EQ(stored->usersId, 42);
        EXPECT_EQ(stored->userToken, "tok-b");
        EXPECT_EQ(stored->userRCToken, "rc-b");
        EXPECT_TRUE(kit::Services::standInPush().aliases().empty()) << "no alias here";
    }
}

// The button stays live during a bind, so two taps with no wait between them give two requests.
// The reply refuses both, which keeps a sign-in from ending the screen midway.
TEST_F(Step2Test, ASecondPressWhileTheBindRunsSendsASecondRequest) {
    server().route("POST", api("account/bind"), uitest::Reply::json(R"({"status":-1})"));
    openStep2(false, true, 1);
    typeInto(*step2->smsTokenTF(), kCode);
    uitest::tap(*step2->nextStepButton());
    uitest::tap(*step2->nextStepButton());
    ASSERT_TRUE(runUntil([&] { return requestsTo("account/bind").size() == 2; }));
    settleReplies();
    EXPECT_EQ(requestsTo("account/bind").back().formValue("platform"), "qq");
}

TEST_F(Step2Test, NeitherTheTokensNorTheCodeReachALogLine) {
    // Status 1 marks the number as known, so the code step will bind; the message carries the
    // token, then the digest.
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(1, "tok-secret," + digest())));
    server().route("POST", api("account/bind"), uitest::Reply::json(R"({"status":0,"msg":"42,tok-b,rc-b"})"));
    const auto level = base::log::level();
    // Debug level lets the most detailed lines through, so the search below covers them as well.
    base::log::setLevel(base::log::Level::Debug);
    testing::internal::CaptureStderr();
    openBinding(true);
    requestCode();
    advance(1);
    auto next = std::dynamic_pointer_cast<RegisterSecondStepViewController>(top());
    ASSERT_TRUE(next);
    step2 = next;
    typeInto(*step2->smsTokenTF(), kCode);
    uitest::tap(*step2->nextStepButton());
    ASSERT_TRUE(runUntil([&] { return app->launches == 1; }));
    const std::string log = testing::internal::GetCapturedStderr();
    // Restored before the checks, so a failing expectation cannot leave later tests at debug
    // level.
    base::log::setLevel(level);
    // Shows that the token really was in use; otherwise its absence from the log would prove
    // nothing.
    EXPECT_EQ(requestsTo("account/bind").back().formValue("Token"), "tok-secret");
    for (const std::string& secret : {std::string("tok-secret"), digest(), std::string("code=") + kCode, std::string("tok-b")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(Step2Test, PictureOfABindingToAKnownNumber) {
    openStep2(true, false, 1);
    step2->smsTokenTF()->setText(kCode);
    drain();
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step2-binding"));
}

}  // namespace
