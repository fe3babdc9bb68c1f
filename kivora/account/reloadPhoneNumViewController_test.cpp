/*
 * Exercises the phone change page with simulated input and a scripted server, checking the number
 * rule, the countdown, the toasts and the notification sent on success. The page waits for each
 * reply inside the tap handler, so results are read directly after a tap without running the loop.
 * Time is advanced by hand, both to step the countdown and to let a toast disappear before the
 * control beneath it is tapped. The fixture holds the current page, and open() replaces it, which
 * lets table tests begin each row afresh.
 */
#include "kivora/account/reloadPhoneNumViewController.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"

namespace {

using R = reloadPhoneNumViewController;
// The two server paths the tests route and look up; the page class has no constants for them,
// since it sends through its request controller.
constexpr const char* kTokenPath = "account/getToken";
constexpr const char* kRebindPath = "account/reBind";
// A toast covers the page, taps included, until it hides.
constexpr double kToastGone = 3;

class PhoneChangeTest : public AccountTestFixture {
protected:
    // Lets go of the page before the base class dismantles what it was shown in.
    void TearDown() override {
        page.reset();
        AccountTestFixture::TearDown();
    }
    ui::NavigationController& nav() { return *presenter->navigationController(); }
    // As the profile editor opens it.
    R& open() {
        // The record's current number differs from the ones the tests type, so the two cannot be
        // mistaken for each other in a request.
        page = std::make_shared<R>();
        page->mUser = std::make_shared<WrapperAdvanceUser>();
        page->mUser->data = std::make_shared<ModelUser>();
        page->mUser->data->telphone = "13800000000";
        nav().pushViewController(page, false);
        drain();
        return *page;
    }
    void typeInto(ui::TextField& field, const std::string& text) {
        uitest::tap(field);
        // A failure here returns from the helper only, and the test goes on.
        ASSERT_TRUE(uitest::typeOrSet(field, text));
    }
    // When this returns, the request has been answered and the label is already counting or back
    // at rest.
    void askForCode(const std::string& phone = "13912345678") {
        typeInto(*page->phoneTextField(), phone);
        uitest::tap(*page->getNumLable());
    }
    // The page puts its toasts into its own view, so searching that view for the text is enough.
    bool toasted(const std::string& text) { return uitest::find(*page->view(), text) != nullptr; }
    // The state that stopCountdown leaves behind, which is also that of a newly opened page. Only
    // the caption differs between them, so it is passed in.
    void expectAtRest(const char* text) {
        EXPECT_EQ(page->getNumLable()->text(), text);
        EXPECT_TRUE(page->getNumLable()->isUserInteractionEnabled());
        EXPECT_EQ(page->counter(), 60);
        EXPECT_FALSE(page->isCounting());
    }

    std::shared_ptr<R> page;
};

// Checks the rule by itself first and then once through the page. The comma row matters because
// the set of digits allowed after 18 must not take a separator as a member.
TEST_F(PhoneChangeTest, OnlyThePagesOwnNumbersPass) {
    struct Case {
        const char* number;
        bool passes;
    } cases[] = {
        {"13912345678", true},   {"13012345678", true},   {"14712345678", true},  {"15012345678", true},
        {"15912345678", true},   {"18012345678", true},   {"18512345678", true},  {"18912345678", true},
        {"14512345678", false},  {"17012345678", false},  {"15412345678", false}, {"18112345678", false},
        {"18412345678", false},  {"19812345678", false},  {"18,12345678", false}, {"1391234567", false},
        {"139123456789", false}, {"", false},             {"1391234567x", false}, {" 13912345678", false},
    };
    for (const auto& c : cases) EXPECT_EQ(R::checkPhoneNum(c.number), c.passes) << c.number;

    open();
    askForCode("18,12345678");
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "请填写正确手机号");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"OK"});
    EXPECT_TRUE(server().requests().empty());
    // The caption is still the first one: a bad number makes the handler return before it touches
    // the countdown, so it does not change to 重新获取.
    expectAtRest("获取验证码");
}

// Checks the layout and the resting state before any input, then fills both fields for a picture.
TEST_F(PhoneChangeTest, TheBuiltPage) {
    open();
    EXPECT_EQ(page->title(), "更换手机号");
    EXPECT_EQ(page->commitLable()->frame().width(), 357);
    EXPECT_EQ(page->commitLable()->text(), "提交");
    EXPECT_EQ(page->panel()->frame().height(), 110);
    EXPECT_EQ(page->panel()->backgroundColor(), R::kPanelColor);
    EXPECT_EQ(page->commitLable()->frame().minY(), page->panel()->frame().maxY() + 50);
    expectAtRest("获取验证码");
    EXPECT_TRUE(server().requests().empty()) << "the page sends nothing when it opens";
    typeInto(*page->phoneTextField(), "13912345678");
    typeInto(*page->captchaTextField(), "4321");
    EXPECT_TRUE(widget::writeShot(nav().view(), "phone-change"));
}

// The first tick comes with the tap and takes 60 to 59. The other 59 follow one second apart, so
// the label is at rest again 59 seconds after the tap.
TEST_F(PhoneChangeTest, TheCountdownStartsAtOnceAndEndsOnTheSixtiethTick) {
    server().route("GET", api(kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tk,dg"})"));
    open();
    askForCode();
    EXPECT_EQ(requestsTo(kTokenPath).at(0).queryValue("telphone"), "13912345678");
    EXPECT_EQ(page->token(), "tk");
    EXPECT_TRUE(toasted("验证码已发送"));
    EXPECT_EQ(page->getNumLable()->text(), "59");
    EXPECT_FALSE(page->getNumLable()->isUserInteractionEnabled());
    // The label is locked now, so the request count checked next must stay at one.
    uitest::tap(*page->getNumLable());
    EXPECT_EQ(requestsTo(kTokenPath).size(), 1u) << "a tap during the countdown sends nothing";
    advance(1);
    EXPECT_EQ(page->getNumLable()->text(), "58");
    // With the second before, 58 seconds have passed: 59 - 58 leaves 1.
    advance(57);
    EXPECT_EQ(page->getNumLable()->text(), "1");
    advance(1);
    expectAtRest("重新获取");
    // A timer that was still running would move the counter away from 60 during these seconds.
    advance(5);
    expectAtRest("重新获取");
}

// The toast for status -3 is not the "x" the server sent: the texts come from the request
// controller, and the page shows what it is given. Replies that cannot be read and dropped ones
// share a single text.
TEST_F(PhoneChangeTest, AFailedCodeRequestToastsItsTextAndLeavesTheControlAtRest) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;
    } cases[] = {
        {"account exists", uitest::Reply::json(R"({"status":-3,"msg":"x"})"), "账户已存在，请联系客服"},
        {"not sent", uitest::Reply::json(R"({"status":-2})"), "发送失败"},
        {"not JSON", uitest::Reply::json("<html>"), "服务器忙,请稍后再试"},
        {"status of the wrong type", uitest::Reply::json(R"({"status":[0]})"), "服务器忙,请稍后再试"},
        {"empty body", uitest::Reply::json(""), "服务器忙,请稍后再试"},
        {"server error", uitest::Reply::json("<h1>500</h1>", 500), "服务器忙,请稍后再试"},
        {"dropped", uitest::Reply::dropped(), "服务器忙,请稍后再试"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(kTokenPath), c.reply);
        open();
        askForCode();
        EXPECT_TRUE(toasted(c.toast));
        // The countdown starts only after a successful reply, so a failed request leaves the label
        // tappable at once, with the retry caption.
        expectAtRest("重新获取");
        EXPECT_EQ(page->phoneTextField()->text(), "13912345678");
        uitest::pop(nav());
        drain();
    }
}

// Each row has one fault: a comma in the number, a prefix the page does not accept, or an empty
// code.
TEST_F(PhoneChangeTest, SubmitEndsTheCountdownThenSendsOnlyAValidForm) {
    server().route("GET", api(kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tk"})"));
    server().route("POST", api(kRebindPath), uitest::Reply::json(R"({"status":0,"msg":"验证码错误"})"));
    open();
    for (auto [phone, code] : {std::pair{"18,12345678", "1234"}, std::pair{"17012345678", "1234"},
                               std::pair{"13912345678", ""}}) {
        SCOPED_TRACE(phone);
        // A good number is used first so that a countdown is running and the submit has something
        // to end. The faulty values are typed afterwards.
        askForCode("13912345678");
        ASSERT_TRUE(page->isCounting());
        // The toast has to clear before the fields can be tapped. Three seconds are far less than
        // the countdown, which is still going when the form is submitted.
        advance(kToastGone);
        typeInto(*page->phoneTextField(), phone);
        typeInto(*page->captchaTextField(), code);
        uitest::tap(*page->commitLable());
        expectAtRest("获取验证码");
        EXPECT_FALSE(uitest::visibleAlert()) << "stops without a word";
    }
    // Checked once after the loop, so it covers all three rows.
    EXPECT_TRUE(requestsTo(kRebindPath).empty());
}

// Follows a successful change from the code request to the closed page, and looks at the order of
// its last steps.
TEST_F(PhoneChangeTest, AnAcceptedChangePostsTheNumberOnceThenPops) {
    server().route("GET", api(kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tk,dg"})"));
    server().route("POST", api(kRebindPath), uitest::Reply::json(R"({"status":"1"})"));
    std::vector<std::string> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kChangePhotoNum, [&](const base::Notification& n) {
            EXPECT_EQ(nav().topViewController(), page.get()) << "posted before the pop";
            auto it = n.userInfo.find(kivora::notification::kChangePhotoNumNewPhoto);
            posted.push_back(it == n.userInfo.end() ? "<none>" : it->second.asString());
        });
    open();
    askForCode("14712345678");
    advance(kToastGone);
    typeInto(*page->captchaTextField(), "4321");
    uitest::tap(*page->commitLable());
    // No loop run is needed before this check, because the post happens inside the tap. Comparing
    // the whole list also rules out a second post.
    EXPECT_EQ(posted, std::vector<std::string>{"14712345678"});
    EXPECT_TRUE(toasted("更换成功"));
    drain();
    // The pop is animated, so time has to pass before the top of the stack is checked.
    advance(1);
    EXPECT_NE(nav().topViewController(), page.get());
    const auto sent = requestsTo(kRebindPath).at(0);
    EXPECT_EQ(sent.formValue("newPhone"), "14712345678");
    EXPECT_EQ(sent.formValue("code"), "4321");
    EXPECT_EQ(sent.formValue("token"), "tk");
    // The page passes the current number to the controller, yet the form field for it arrives
    // empty.
    EXPECT_EQ(sent.formValue("oldPhoto"), "") << "the current number is not sent";
}

// A status other than success with a message shows that message. For the other rows the exact text
// is left open and only has to be non-empty and different from "1".
TEST_F(PhoneChangeTest, ARefusedOrFailedChangeToastsAndStays) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;  // nullptr: the controller's failure text
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":0,"msg":"验证码错误"})"), "验证码错误"},
        {"not JSON", uitest::Reply::json("<html>"), nullptr},
        {"status of the wrong type", uitest::Reply::json(R"({"status":[1]})"), nullptr},
        {"empty body", uitest::Reply::json(""), nullptr},
        {"server error", uitest::Reply::json("<h1>500</h1>", 500), nullptr},
        {"dropped", uitest::Reply::dropped(), nullptr},
    };
    // Counts across all rows, so the single check at the end shows that no failed change was
    // announced.
    int posts = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(kivora::notification::kChangePhotoNum,
                                                                       [&](const base::Notification&) { ++posts; });
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(kRebindPath), c.reply);
        server().route("GET", api(kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tk"})"));
        open();
        typeInto(*page->phoneTextField(), "13912345678");
        typeInto(*page->captchaTextField(), "4321");
        uitest::tap(*page->commitLable());
        // Has to hold before the toast is looked up, since searching for an empty text would prove
        // nothing.
        ASSERT_FALSE(page->resultStr().empty());
        EXPECT_NE(page->resultStr(), "1");
        if (c.toast) { EXPECT_EQ(page->resultStr(), c.toast); }
        EXPECT_TRUE(toasted(page->resultStr()));
        EXPECT_EQ(nav().topViewController(), page.get());
        // The typed code stays in its field, so the user can try again without entering it anew.
        EXPECT_EQ(page->captchaTextField()->text(), "4321");
        // A new code may be asked for at once (once the toast has gone from over the control).
        advance(kToastGone);
        // Earlier rows have already added code requests to the log, so this row's tap is measured
        // against the count just before it.
        const auto before = requestsTo(kTokenPath).size();
        uitest::tap(*page->getNumLable());
        EXPECT_EQ(requestsTo(kTokenPath).size(), before + 1);
        EXPECT_TRUE(page->isCounting());
        uitest::pop(nav());
        drain();
    }
    EXPECT_EQ(posts, 0);
}

// Leaves a page ten seconds into its countdown and opens another, which must take over neither the
// count nor the token.
TEST_F(PhoneChangeTest, AReopenedPageIsAtRest) {
    server().route("GET", api(kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tk"})"));
    open();
    askForCode();
    advance(10);
    // Watches the first page without owning it. Once the stack and the fixture have released it,
    // expiry shows that the running timer did not hold on to it.
    std::weak_ptr<R> first = page;
    uitest::pop(nav());
    drain();
    page.reset();
    advance(1);
    EXPECT_TRUE(first.expired());
    open();
    // The new page has the first caption and a full counter, because the countdown state belongs
    // to each page object and is not shared.
    expectAtRest("获取验证码");
    EXPECT_TRUE(page->token().empty());
}

}  // namespace
