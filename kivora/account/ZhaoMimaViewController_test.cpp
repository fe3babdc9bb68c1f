/*
 * Drives the password reset page through simulated taps and typing against a scripted server, then
 * checks the alerts, the code button, the overlay and the requests that went out. A test usually
 * sets a route, calls open() to push a fresh page, acts on it, and runs the event loop until the
 * answer has arrived, because the page's requests are asynchronous. The current page is shared
 * through one fixture member. The server's request log keeps growing within a test, so the
 * table-driven tests compare it with an earlier count rather than with a fixed number.
 */
#include "kivora/account/ZhaoMimaViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "http/Session.h"
#include "kit/ProgressOverlay.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelUser.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {

using Z = ZhaoMimaViewController;

class ZhaoMimaTest : public AccountTestFixture {
protected:
    // The test's own reference to the page goes first, so the page is not held past the point
    // where the base teardown takes its surroundings apart.
    void TearDown() override {
        page.reset();
        AccountTestFixture::TearDown();
    }
    ui::NavigationController& nav() { return *presenter->navigationController(); }
    // Assigning a new page also drops the reference to the one before, so a table test can call
    // this once per row. The push is not animated, and drain() lets it settle before the views are
    // touched.
    Z& open() {
        page = std::make_shared<Z>();
        nav().pushViewController(page, false);
        drain();
        return *page;
    }
    // As a finger does: the field emptied and typed into.
    void typeInto(ui::TextField& field, const std::string& text) {
        // The tap comes first because typing needs a focused field.
        uitest::tap(field);
        field.setText("");
        // An empty text stops at the first half of the condition, which leaves the field cleared.
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_TRUE(text.empty() || uitest::type(field, text));
    }
    // The password is typed last, so its field is the last one to have been tapped when the form
    // is submitted.
    void fill(const std::string& phone, const std::string& code, const std::string& password) {
        typeInto(*page->mpf(), phone);
        typeInto(*page->mtf(), code);
        typeInto(*page->mmf(), password);
    }
    void dismissAlert() {
        // Does nothing when no alert is up, so a loop can call it for rows with and without one.
        if (!uitest::visibleAlert()) return;
        uitest::pressAlertButton(0);
        advance(1);  // the next alert waits until this one has slid away
    }
    // Every request started has had its answer delivered.
    static bool answered() { return http::Session::shared().pendingCount() == 0; }
    // Returns straight after the tap, before the answer has come. Callers that need the token have
    // to run the loop themselves.
    void askForCode(const std::string& phone = "13800138000") {
        typeInto(*page->mpf(), phone);
        uitest::tap(*page->huoQuBtn());
    }

    std::shared_ptr<Z> page;
};

// Takes the real way in, from the login screen's button, so the page under test here is the one
// the login screen made and not the fixture's own.
TEST_F(ZhaoMimaTest, TheLoginScreenOpensTheTitledForm) {
    openLogin();
    uitest::tap(*login->forgetButton());
    drain();
    // The cast gives null if the top screen is of another class, and the assertion then ends the
    // test before the pointer is used.
    auto reset = std::dynamic_pointer_cast<Z>(login->navigationController()->viewControllers().back());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->title(), "重置密码");
    EXPECT_TRUE(reset->mpf()->isFirstResponder());
    EXPECT_TRUE(reset->mmf()->isSecureTextEntry());
    EXPECT_EQ(reset->huoQuBtn()->layer().cornerRadius(), 5);
    EXPECT_EQ(reset->huoQuBtn()->backgroundColor(), Z::kIdleColor);
    // The whole list is compared, so a second entry, or one for another page, would fail as well.
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"忘记密码页面"});
    EXPECT_TRUE(server().requests().empty()) << "the page sends nothing when it opens";
}

// The rows pin down which complaint wins when several things are wrong: phone, then code, then
// password, then password length. The first row has all three fields empty and still reports only
// the phone.
TEST_F(ZhaoMimaTest, TheFormIsCheckedInOrderBeforeAnythingIsSent) {
    // A refusal leaves the page on the stack, so one page can serve every row, including those
    // that do send the form.
    server().route("POST", api(Z::kResetPath), uitest::Reply::json(R"({"status":-1})"));
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        const char* alert;  // nullptr: the form is sent
    } cases[] = {
        {"", "", "", "没有填写手机号"},
        {"", "1234", "secret1", "没有填写手机号"},
        {"13800138000", "", "secret1", "没有填写验证码"},
        {"13800138000", "1234", "", "没有填写密码"},
        {"13800138000", "1234", "12345", "密码不能少于6位"},
        {"13800138000", "1234", "密码密码密", "密码不能少于6位"},  // 15 bytes, 5 units
        {"13800138000", "1234", "123456", nullptr},
        {"13800138000", "1234", "密码密码密码", nullptr},
    };
    open();
    // Counts the requests expected so far. Rows with an alert leave it alone, so the comparison at
    // the end of each row also proves that a rejected form sent nothing. After the last row it
    // stands at 2.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.code + "/" + c.password);
        fill(c.phone, c.code, c.password);
        uitest::tap(*page->submitButton());
        drain();
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
            EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确认"});
            // The alert has to be gone before the next row taps into the fields.
            dismissAlert();
        } else {
            ++sent;
            // Waits for the overlay to go, so the next row does not begin while this submission is
            // still being shown.
            ASSERT_TRUE(advanceUntil([&] { return !page->progressHud()->isShowing(); }));
            // Takes the newest request in the log, since earlier rows may have added their own.
            // The six-character Chinese password shows that the length rule counts characters and
            // not bytes.
            EXPECT_EQ(requestsTo(Z::kResetPath).back().formValue("newUserPass"), sha1(c.password));
        }
        EXPECT_EQ(requestsTo(Z::kResetPath).size(), sent);
    }
}

// The number has ten digits, one short of a mobile number. It is turned down before the countdown
// starts, hence number() at 0. This alert's button reads 确定, while the alerts of the submit checks
// use 确认.
TEST_F(ZhaoMimaTest, AWrongNumberAsksForNoCode) {
    open();
    askForCode("1380013800");
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "请输入正确的手机号码");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
    EXPECT_EQ(page->number(), 0);
    EXPECT_TRUE(server().requests().empty());
}

// The countdown begins with the tap and not with the answer. The rows show that an answer of
// whatever content leaves it running, even a refusal or an unreadable body, and that only a
// dropped connection ends it early so the user can retry at once.
TEST_F(ZhaoMimaTest, CodeAnswers) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* alertTitle;
        const char* alertMessage;
        // The message is split at its commas: the first part becomes accessToken1 and the second
        // accessToken0. "c,d,e" gives c and d with the third part ignored, while "a" alone is too
        // short and leaves both empty.
        const char* token1;  // the pair held afterwards
        const char* token0;
        bool counting;  // the countdown goes on
    } cases[] = {
        {"no account", uitest::Reply::json(R"({"status":-3,"msg":"该号码未注册"})"), "手机号码不存在", "该号码未注册", "",
         "", true},
        {"sent", uitest::Reply::json(R"({"status":0,"msg":"a,b"})"), "", "", "a", "b", true},
        {"any status of 0 or more", uitest::Reply::json(R"({"status":2,"msg":"c,d,e"})"), "", "", "c", "d", true},
        {"one part only", uitest::Reply::json(R"({"status":0,"msg":"a"})"), "", "", "", "", true},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"a,b"})"), "", "", "", "", true},
        {"not JSON", uitest::Reply::json("<html>oops</html>"), "", "", "", "", true},
        {"status of the wrong type", uitest::Reply::json(R"({"status":"0","msg":"a,b"})"), "", "", "", "", true},
        {"empty body", uitest::Reply::json(""), "", "", "", "", true},
        {"dropped", uitest::Reply::dropped(), "", "获取失败，请重新尝试", "", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(Z::kTokenPath), c.reply);
        // The log still holds the requests of earlier rows, so a new one is recognised by the
        // count rising above this value.
        const std::size_t before = requestsTo(Z::kTokenPath).size();
        open();
        askForCode();
        EXPECT_EQ(page->huoQuBtn()->text(), "获取(60)");
        EXPECT_FALSE(page->huoQuBtn()->isUserInteractionEnabled());
        uitest::tap(*page->huoQuBtn());  // a tap during the countdown sends nothing
        // Both halves are needed: with nothing started yet the pending count is zero too, so
        // answered() alone could hold before the request has gone out.
        ASSERT_TRUE(runUntil([&] { return requestsTo(Z::kTokenPath).size() > before && answered(); }));
        drain();
        const auto sent = requestsTo(Z::kTokenPath).back();
        EXPECT_EQ(sent.queryValue("telphone"), "13800138000");
        EXPECT_FALSE(sent.queryValue("uuid").empty());
        // An empty string in the table means that nothing is expected there. The dropped row has a
        // message under an empty title, so title and message are checked separately.
        EXPECT_EQ(uitest::visibleAlertTitle(), c.alertTitle);
        EXPECT_EQ(uitest::visibleAlertMessage(), c.alertMessage);
        EXPECT_EQ(page->mUser()->accessToken1, c.token1);
        EXPECT_EQ(page->mUser()->accessToken0, c.token0);
        // Once a token pair has come, the focus moves to the code field, ready for the SMS code.
        if (*c.token1) { EXPECT_TRUE(page->mtf()->isFirstResponder()); }
        dismissAlert();
        if (c.counting) {
            // Guards the next step, which advances by number() - 1 and needs at least one second
            // to pass.
            ASSERT_GT(page->number(), 1);
            // The wait is worked out from the current count, because running the loop may have
            // used up some of it. From 60 it would be 59 seconds, which leaves the button at
            // 获取(1); one second more brings it to rest.
            advance(static_cast<double>(page->number() - 1));
            EXPECT_EQ(page->huoQuBtn()->text(), "获取(1)");
            EXPECT_EQ(page->huoQuBtn()->backgroundColor(), Z::kCountingColor);
            advance(1);
        }
        // Both ways of ending meet here: the count that ran out and the one cut short by a dropped
        // connection leave the button in the same state.
        EXPECT_EQ(page->number(), 0);
        EXPECT_EQ(page->huoQuBtn()->text(), "重新获取");
        EXPECT_TRUE(page->huoQuBtn()->isUserInteractionEnabled());
        EXPECT_EQ(page->huoQuBtn()->backgroundColor(), Z::kIdleColor);
        EXPECT_EQ(server().requests().size(), requestsTo(Z::kTokenPath).size()) << "no other request";
        // Takes this row's page off the stack so that the next row starts from the same screen.
        uitest::pop(nav());
        drain();
    }
}

// Submits twice, first without and then with a requested code, and searches the log output and the
// requests for the plain password.
TEST_F(ZhaoMimaTest, TheResetCarriesTheDigestAndTheTokenNeverThePassword) {
    server().route("GET", api(Z::kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"tok1,tok0"})"));
    server().route("POST", api(Z::kResetPath), uitest::Reply::json(R"({"status":-1})"));
    // The log level is kept so it can be put back at the end. It is lowered to Debug before the
    // page opens, so that detailed messages would show up in the captured output too.
    const auto level = base::log::level();
    base::log::setLevel(base::log::Level::Debug);
    testing::internal::CaptureStderr();
    open();
    // Without a code request the token is empty and the server decides.
    fill("13800138000", "9876", "Secret-pass");
    uitest::tap(*page->submitButton());
    ASSERT_TRUE(advanceUntil([&] { return requestsTo(Z::kResetPath).size() == 1; }));
    EXPECT_EQ(requestsTo(Z::kResetPath)[0].formValue("Token"), "");
    // The first submission has to be over, overlay included, before the code button is tapped.
    ASSERT_TRUE(advanceUntil([&] { return answered() && !page->progressHud()->isShowing(); }));

    // Types the phone number again but leaves the password from the first submission in its field,
    // so only the code has to be entered before the second one.
    askForCode();
    // Submitting before the token has arrived would send an empty one, as in the first round.
    ASSERT_TRUE(runUntil([&] { return page->mUser()->accessToken1 == "tok1"; }));
    typeInto(*page->mtf(), "9876");
    uitest::tap(*page->submitButton());
    ASSERT_TRUE(advanceUntil([&] { return requestsTo(Z::kResetPath).size() == 2; }));
    const auto r = requestsTo(Z::kResetPath)[1];
    EXPECT_EQ(r.formValue("telphone"), "13800138000");
    // Only the first part of "tok1,tok0" is sent in this field.
    EXPECT_EQ(r.formValue("Token"), "tok1");
    EXPECT_EQ(r.formValue("code"), "9876");
    const std::string digest = r.formValue("newUserPass");
    // A SHA-1 digest has 20 bytes, so its hexadecimal form has 40 characters. The check below also
    // demands lower case.
    EXPECT_EQ(digest.size(), 40u);
    EXPECT_TRUE(std::all_of(digest.begin(), digest.end(),
                            [](unsigned char ch) { return std::isdigit(ch) || (ch >= 'a' && ch <= 'f'); }));
    ASSERT_TRUE(advanceUntil([&] { return answered() && !page->progressHud()->isShowing(); }));
    // Capturing ends only after the second answer has been handled, so the text covers both
    // submissions from start to end.
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);
    EXPECT_EQ(log.find("Secret-pass"), std::string::npos);
    // Looks at the code request as well as the resets, and at the request target as well as the
    // body, since a value could also travel in a query string.
    for (const auto& sent : server().requests()) {
        EXPECT_EQ(sent.body.find("Secret-pass"), std::string::npos);
        EXPECT_EQ(sent.target.find("Secret-pass"), std::string::npos);
    }
    // Lets the countdown begun by askForCode run out; 60 seconds is enough however much of it has
    // already passed.
    advance(60);
    EXPECT_EQ(page->number(), 0);
}

// A numeric status of 0 or 1 counts as success. A negative one, a status sent as text and an
// unreadable body all give the same failure text, whereas a dropped connection has a text of its
// own.
TEST_F(ZhaoMimaTest, ResetOutcomes) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* overlay;
        bool pops;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"验证码错误"})"), "更改失败，请稍后再试", false},
        {"accepted", uitest::Reply::json(R"({"status":0})"), "更改成功", true},
        {"accepted with another status", uitest::Reply::json(R"({"status":1})"), "更改成功", true},
        {"garbled", uitest::Reply::json("<html>oops</html>"), "更改失败，请稍后再试", false},
        {"status of the wrong type", uitest::Reply::json(R"({"status":"0"})"), "更改失败，请稍后再试", false},
        {"empty body", uitest::Reply::json(""), "更改失败，请稍后再试", false},
        {"server error page", uitest::Reply::json("<h1>500</h1>", 500), "更改失败，请稍后再试", false},
        {"dropped", uitest::Reply::dropped(), "上传失败", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(Z::kResetPath), c.reply);
        const std::size_t before = requestsTo(Z::kResetPath).size();
        open();
        fill("13800138000", "1234", "secret1");
        uitest::tap(*page->submitButton());
        // Checked right after the tap, before the loop has run: the overlay goes up together with
        // the request and not with its answer.
        EXPECT_EQ(page->progressHud()->labelText(), "正在上传...");
        EXPECT_TRUE(page->progressHud()->isShowing());
        // The change of text marks the moment the answer was handled, and the waits below are
        // measured from there.
        ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() != "正在上传..."; }));
        EXPECT_EQ(page->progressHud()->labelText(), c.overlay);
        EXPECT_EQ(requestsTo(Z::kResetPath).size(), before + 1);
        // After 0.6 seconds the result has been hidden but the page is still on top, even when the
        // reset succeeded. The pop follows within the next half second, so the user gets to read
        // the result first.
        advance(0.6);
        EXPECT_FALSE(page->progressHud()->isShowing());
        EXPECT_EQ(nav().topViewController(), page.get());
        advance(0.5);
        drain();
        // Both sides are truth values: a row that pops expects the page not to be on top, and the
        // others expect it still there.
        EXPECT_EQ(nav().topViewController() == page.get(), !c.pops);
        // The form keeps what was typed for another try.
        EXPECT_EQ(page->mmf()->text(), "secret1");
        // A page that has already closed itself must not be popped again, as that would take away
        // the screen beneath it.
        if (!c.pops) uitest::pop(nav());
        drain();
    }
}

// Stores a picture of the page in the middle of a countdown, with the code filled in.
TEST_F(ZhaoMimaTest, PictureDuringACountdown) {
    server().route("GET", api(Z::kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"a,b"})"));
    open();
    askForCode();
    ASSERT_TRUE(runUntil([&] { return page->mUser()->accessToken1 == "a"; }));
    // Twelve of the 60 seconds pass, which leaves the 48 that the button shows below.
    advance(12);
    typeInto(*page->mtf(), "4321");
    EXPECT_EQ(page->huoQuBtn()->text(), "获取(48)");
    EXPECT_TRUE(widget::writeShot(nav().view(), "reset-password-countdown"));
    // Runs the remaining 48 seconds so the countdown is over before teardown.
    advance(48);
}

// Closes the page in mid-countdown and checks that it is really destroyed.
TEST_F(ZhaoMimaTest, ThePageThatGoesStopsItsTimer) {
    server().route("GET", api(Z::kTokenPath), uitest::Reply::json(R"({"status":0,"msg":"a,b"})"));
    open();
    askForCode();
    ASSERT_TRUE(runUntil([&] { return requestsTo(Z::kTokenPath).size() == 1; }));
    drain();
    // The weak pointer watches the page without keeping it alive. Once the stack and the fixture
    // have let go, it expires only if no timer or request callback still owns the page.
    std::weak_ptr<Z> gone = page;
    uitest::pop(nav());
    drain();
    advance(1);
    page.reset();
    EXPECT_TRUE(gone.expired());
    advance(60);  // nothing left to fire
}

}  // namespace
