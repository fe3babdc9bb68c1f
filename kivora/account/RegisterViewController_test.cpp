/*
 * Drives the first registration step with simulated touches, a clock the tests move by hand and
 * canned server replies, then checks what the screen shows, what it sends and what lands in the
 * user record. The screen is opened either by phone from the login screen or as a binding with a
 * prepared WeChat or QQ record, and several expectations differ between the two. The countdown
 * links the tests: once a request has started it, it keeps the screen alive, so the tests that
 * open one screen after another let it run out in between.
 */
#include "kivora/account/RegisterViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/StandInAnalytics.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/account/RegistrationTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUser.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace {

using Step1Test = RegistrationTestFixture;

// Counts how often a key occurs in the query, so a test can tell a parameter sent twice from one
// sent once; an absent key gives 0.
std::size_t countOf(const uitest::RecordedRequest& r, const std::string& key) {
    return std::count_if(r.query.begin(), r.query.end(), [&](const auto& p) { return p.first == key; });
}

TEST_F(Step1Test, TheCountdownTicksOnTheClockAndTakesNoTouchesWhileItRuns) {
    // An empty msg carries no token pair, so the step stays on top and its label can be followed
    // through the whole countdown.
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(0, "")));
    auto& step = openByPhone();
    EXPECT_EQ(step.title(), "注册");
    EXPECT_TRUE(step.thirdPartyLoginView());
    EXPECT_EQ(step.thirdPartyLoginView()->title(), "其他方式快速注册");
    EXPECT_EQ(step.getSMSButtonLabel()->text(), RegisterViewController::kGetCode);
    auto right = step.navigationItem().rightBarButtonItem();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->title(), "老用户登录");
    EXPECT_EQ(right->tintColor(), ui::Color::rgb(253, 188, 7));

    requestCode();
    EXPECT_EQ(step.getSMSButtonLabel()->text(), "获取(60)");
    EXPECT_FALSE(step.getSMSButtonView()->isUserInteractionEnabled());
    EXPECT_EQ(step.getSMSButtonView()->backgroundColor(), RegisterViewController::kCountingColor);
    advance(1);
    EXPECT_EQ(step.getSMSButtonLabel()->text(), "获取(59)");
    uitest::tap(*step.getSMSButtonView());
    settleReplies();
    EXPECT_EQ(requestsTo("account/getToken").size(), 1u) << "a tap while counting sends nothing";
    // One tick has already passed, so 58 more leave 60 - 59 = 1. The tick after that goes straight
    // to the idle label; 获取(0) is not shown.
    advance(58);
    EXPECT_EQ(step.getSMSButtonLabel()->text(), "获取(1)");
    advance(1);
    EXPECT_EQ(step.getSMSButtonLabel()->text(), "重新获取");
    EXPECT_TRUE(step.getSMSButtonView()->isUserInteractionEnabled());
    EXPECT_EQ(step.getSMSButtonView()->backgroundColor(), ui::Color::rgb(253, 188, 7));
    requestCode();
    EXPECT_EQ(requestsTo("account/getToken").size(), 2u) << "idle again, it asks again";
}

TEST_F(Step1Test, ARejectedNumberSendsNothing) {
    auto& step = openByPhone();
    EXPECT_TRUE(step.mPhoneText()->isFirstResponder());
    // The point lies below the number field and the get-code control, whose design frame ends at y
    // 80 + 45 = 125, so the touch reaches neither of them.
    uitest::tapAt(*step.view(), {160, 400});
    EXPECT_FALSE(step.mPhoneText()->isFirstResponder()) << "a touch on the background ends editing";
    // Each text fails the number check in its own way: nothing at all, 10 digits, 12 digits, and
    // 11 characters of which the last is a letter.
    for (const char* phone : {"", "1391234567", "139123456789", "1391234567a"}) {
        SCOPED_TRACE(phone);
        typeInto(*step.mPhoneText(), phone);
        uitest::tap(*step.getSMSButtonView());
        drain();
        EXPECT_EQ(uitest::visibleAlertMessage(), "请输入正确的手机号码");
        EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
        EXPECT_EQ(step.number(), 0);
        dismissAlert();
    }
    // The field still holds "1391234567a" from the last round, so this second way into the check
    // must fail as well.
    step.clickToSetLocation();
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "请输入正确的手机号码");
    dismissAlert();
    EXPECT_TRUE(requestsTo("account/getToken").empty());
}

// Runs one table of replies through both ways of opening the step. Status -3 by phone alerts and
// stops the countdown, but in a binding does neither. Status 1 with a token pair keeps a phone
// registration on step 1, but moves a binding on with state 1. Replies that cannot be used leave
// the countdown running without an alert, while a 500 or a dropped connection ends it with the
// failure message.
TEST_F(Step1Test, AnswersByMode) {
    enum Mode { Phone, WeChat, QQ };
    struct Case {
        const char* name;
        Mode mode;
        uitest::Reply reply;
        const char* alert;
        bool counting;  // after the answer
        int pushedState;  // -1: stays on step 1
    } cases[] = {
        {"registered number", Phone, uitest::Reply::json(tokenReply(-3, "x")), RegisterViewController::kRegistered, false, -1},
        {"registered number, binding", WeChat, uitest::Reply::json(tokenReply(-3, "x")), "", true, -1},
        {"new number", Phone, uitest::Reply::json(tokenReply(0, "tok," + digest())), "", true, 0},
        {"phone status 1", Phone, uitest::Reply::json(tokenReply(1, "tok," + digest())), "", true, -1},
        {"binding, new number", QQ, uitest::Reply::json(tokenReply(0, "tok," + digest())), "", true, 0},
        {"binding, known number", WeChat, uitest::Reply::json(tokenReply(1, "tok," + digest())), "", true, 1},
        {"empty msg", Phone, uitest::Reply::json(tokenReply(0, "")), "", true, -1},
        {"one part", Phone, uitest::Reply::json(tokenReply(0, "tok")), "", true, -1},
        {"one part, binding", WeChat, uitest::Reply::json(tokenReply(1, "tok")), "", true, -1},
        {"not JSON", Phone, uitest::Reply::json("<html>oops</html>"), "", true, -1},
        {"status of the wrong type", Phone, uitest::Reply::json(R"({"status":"0","msg":"a,b"})"), "", true, -1},
        {"no status", WeChat, uitest::Reply::json(R"({"msg":"a,b"})"), "", true, -1},
        {"empty body", Phone, uitest::Reply::json(""), "", true, -1},
        {"huge msg", Phone, uitest::Reply::json(tokenReply(2, std::string(1 << 20, 'x'))), "", true, -1},
        {"server error", Phone, uitest::Reply::json("<h1>500</h1>", 500), RegisterViewController::kFailed, false, -1},
        {"dropped", WeChat, uitest::Reply::dropped(), RegisterViewController::kFailed, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A countdown still running from the previous case holds its screen, so 60 + 1 seconds
        // pass before the app is reset.
        advance(RegisterViewController::kCountdownSeconds + 1);
        app->reset();
        showPresenter();
        server().route("GET", api("account/getToken"), c.reply);
        auto& step = c.mode == Phone ? openByPhone() : openBinding(c.mode == WeChat);
        // Held from before the request, so the checks below can tell whether the next step
        // received this very object.
        auto user = step.mUser;
        ASSERT_TRUE(user);
        requestCode();
        EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
        dismissAlert();
        EXPECT_EQ(step.number() > 0, c.counting);
        EXPECT_EQ(step.getSMSButtonLabel()->text(), c.counting ? "获取(" + std::to_string(step.number()) + ")" : "重新获取");
        auto next = std::dynamic_pointer_cast<RegisterSecondStepViewController>(top());
        if (c.pushedState < 0) {
            EXPECT_FALSE(next);
            // A reply with only one part, such as "tok", must not leave that part behind: without
            // a push both tokens stay empty.
            EXPECT_TRUE(user->accessToken0.empty());
            EXPECT_TRUE(user->accessToken1.empty());
            // By phone the number goes in before the request; in a binding only with a usable answer.
            EXPECT_EQ(user->telphone, c.mode == Phone ? kPhone : "");
            continue;
        }
        ASSERT_TRUE(next);
        EXPECT_EQ(next->mUser, user) << "the same record, not a copy";
        EXPECT_EQ(user->telphone, kPhone);
        // The msg is "tok," followed by the digest; the part before the comma belongs in
        // accessToken1 and the part after it in accessToken0.
        EXPECT_EQ(user->accessToken1, "tok");
        EXPECT_EQ(user->accessToken0, digest());
        EXPECT_EQ(next->isWechatRegister, c.mode == WeChat);
        EXPECT_EQ(next->isQQRegister, c.mode == QQ);
        EXPECT_EQ(next->wechatOrQQRegisterState, c.pushedState);
        if (c.mode != Phone) {
            EXPECT_EQ(user, record) << "a binding keeps the record it was given";
            EXPECT_EQ(user->userName, "微信球友");
        }
    }
}

TEST_F(Step1Test, TheQueryByMode) {
    // The request is what counts here. The reply is needed because requestCode waits until nothing
    // is pending.
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(-1, "")));
    openByPhone();
    requestCode();
    auto byPhone = requestsTo("account/getToken").back();
    EXPECT_EQ(byPhone.queryValue("telphone"), kPhone);
    EXPECT_EQ(countOf(byPhone, "uuid"), 1u);
    EXPECT_EQ(countOf(byPhone, "union_id"), 0u);
    EXPECT_EQ(countOf(byPhone, "platForm:"), 0u);

    for (bool weChat : {true, false}) {
        SCOPED_TRACE(weChat ? "wechat" : "qq");
        advance(RegisterViewController::kCountdownSeconds + 1);
        openBinding(weChat);
        requestCode();
        // Requests from earlier rounds stay in the list, so the newest one is read from its end.
        auto r = requestsTo("account/getToken").back();
        EXPECT_EQ(r.queryValue("telphone"), kPhone);
        EXPECT_EQ(countOf(r, "uuid"), 1u);
        EXPECT_EQ(r.queryValue("union_id"), "union-77");
        // The capital F and the trailing colon are part of this key. The check below makes sure
        // that no plain "platform" is sent beside it.
        EXPECT_EQ(r.queryValue("platForm:"), weChat ? "wechat" : "qq");
        EXPECT_EQ(countOf(r, "platform"), 0u);
        EXPECT_FALSE(step1->thirdPartyLoginView()) << "no row in a binding";
        EXPECT_EQ(step1->title(), "绑定手机号");
    }
}

TEST_F(Step1Test, TheBarItemsLeaveTheStep) {
    auto& step = openByPhone();
    // nav() finds the stack through step1, which the tap takes off that stack, so the pointer is
    // fetched beforehand.
    auto* loginStack = nav();
    ASSERT_TRUE(uitest::tapBarButton(*loginStack, *step.navigationItem().rightBarButtonItem()));
    advance(1);
    EXPECT_EQ(loginStack->viewControllers().back(), login) << "老用户登录 goes back to the login screen";

    openBinding(true);
    auto* stack = nav();
    ASSERT_TRUE(uitest::tapBarButton(*stack, *step1->navigationItem().rightBarButtonItem()));
    advance(1);
    // openBinding puts a login screen of its own under the step and keeps no pointer to it, so the
    // type is compared here and not the object.
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack->viewControllers().back()));

    openBinding(false);
    ASSERT_TRUE(uitest::tapBarButton(*nav(), *step1->navigationItem().leftBarButtonItem()));
    drain();
    // The left item does not go back one screen: the main interface is shown once and its tab bar
    // controller replaces the window's root.
    EXPECT_EQ(app->mainShown, 1);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
}

TEST_F(Step1Test, AnAnswerAfterTheUserLeftIsStillHandled) {
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(0, "tok," + digest())));
    auto& step = openByPhone();
    // Typed and tapped by hand because requestCode would wait for the answer, and here the user
    // has to leave before it is handled.
    typeInto(*step.mPhoneText(), kPhone);
    uitest::tap(*step.getSMSButtonView());
    auto user = step.mUser;
    std::weak_ptr<RegisterViewController> weak = step1;
    login->navigationController()->popToRootViewController(false);
    // Gives up the test's own reference, so if the weak pointer still locks, something other than
    // the test owns the screen.
    step1.reset();
    ASSERT_FALSE(weak.expired()) << "the request and the countdown keep the screen";
    settleReplies();
    EXPECT_EQ(user->accessToken0, digest());
}

TEST_F(Step1Test, ARegistrationByPhoneWalksFromTheLoginScreenToStep4) {
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(0, "tok," + digest())));
    openLogin();
    auto* stack = login->navigationController();
    ASSERT_TRUE(uitest::tapBarButton(*stack, *login->navigationItem().rightBarButtonItem()));
    advance(1);
    // This test enters through the real bar button instead of openByPhone, so step1 must be set by
    // hand before requestCode can use it.
    step1 = std::dynamic_pointer_cast<RegisterViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step1);
    requestCode();
    advance(1);
    auto step2 = std::dynamic_pointer_cast<RegisterSecondStepViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step2);
    typeInto(*step2->smsTokenTF(), kCode);
    uitest::tap(*step2->nextStepButton());
    advance(1);
    auto step3 = std::dynamic_pointer_cast<RegisterThirdStepViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step3);
    typeInto(*step3->passWordTF(), "qiuchang66");
    uitest::tap(*step3->registerButton());
    advance(1);
    auto step4 = std::dynamic_pointer_cast<RegisterInfoViewController>(stack->viewControllers().back());
    ASSERT_TRUE(step4);
    EXPECT_EQ(step4->title(), "个人信息");
    // One record travels through all the steps: the number and the token pair come from step 1,
    // the code typed in step 2 and the password typed in step 3 are added on the way.
    ASSERT_TRUE(step4->mUser);
    EXPECT_EQ(step4->mUser, step1->mUser);
    EXPECT_EQ(step4->mUser->telphone, kPhone);
    EXPECT_EQ(step4->mUser->accessToken1, "tok");
    EXPECT_EQ(step4->mUser->accessToken0, digest());
    EXPECT_EQ(step4->mUser->accessToken, kCode);
    EXPECT_EQ(step4->mUser->userPass, "qiuchang66");
    EXPECT_FALSE(step4->isWechatRegister || step4->isQQRegister);
    // Three single-second advances follow the code request, so about 57 of the 60 seconds remain.
    EXPECT_GT(step1->number(), 0) << "the countdown runs on under the later steps";
    EXPECT_EQ(requestsTo("account/getToken").size(), 1u);
}

TEST_F(Step1Test, PictureDuringTheCountdown) {
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(0, "")));
    auto& step = openByPhone();
    requestCode();
    // Three ticks give a fixed label, 60 - 3 = 57, so the picture comes out the same on each run.
    advance(3);
    EXPECT_EQ(step.getSMSButtonLabel()->text(), "获取(57)");
    EXPECT_TRUE(widget::writeShot(nav()->view(), "register-step1-countdown"));
}

}  // namespace
