/*
 * Drives the position screen with simulated taps against a scripted server, both as the last
 * registration step and as a position chooser. The fixture fills a record, opens the screen on it
 * and reads back the one register form that was posted. The tests then follow the answer: a usable
 * one reaches the record, the stored session and the app's current user before the tabs are
 * rebuilt, while a refusal or a broken answer leaves the user signed out. The last test walks from
 * the login screen to the end, so it also checks what each step hands to the next.
 */
#include "kivora/account/RegisterLocationViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kivora/account/RegisterBirthdayViewController.h"
#include "kivora/account/RegisterHeightAndWeightViewController.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/account/RegisterStepsTestFixture.h"
#include "ui/NavigationItem.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/net/API.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"

namespace {

// The screen under test lives in step. It has to be set, by open or by hand, before pick is
// called, because pick dereferences it.
class PositionStepTest : public RegisterStepsTestFixture {
protected:
    // A record as the height-and-weight step hands it on.
    std::shared_ptr<ModelUser> fullRecord() {
        // Supplies the phone, password, code, token and digest that the form test expects later;
        // the fields set below are those filled in by the steps in between.
        auto r = phoneRecord();
        r->userName = "韩梅梅";
        r->userGender = 0;
        r->userImage = "images/u/9.png";
        r->userAreaId = 440100;
        r->userBirthdayYearAndMonth = "1985-10-01";
        r->userHeight = 168;
        r->userWeight = 52;
        return r;
    }
    // Can be called once per case in a loop, since each call replaces step with a new screen. The
    // record and the flag go in before show, because the screen reads them as entry values. A
    // reference from an earlier call may dangle after the next one.
    RegisterLocationViewController& open(std::shared_ptr<ModelUser> record, bool weChat = false) {
        step = std::make_shared<RegisterLocationViewController>();
        step->mUser = std::move(record);
        step->isWechatRegister = weChat;
        show(step);
        return *step;
    }
    void pick(std::int64_t index) {
        // A fatal assertion leaves only this helper, so the calling test still goes on after a
        // missing button.
        ASSERT_TRUE(step->placeButton(index));
        uitest::tap(*step->placeButton(index));
        drain();
    }
    void routeRegister(uitest::Reply reply) { server().route("POST", api("account/register"), std::move(reply)); }
    // The form without the default parameters.
    std::map<std::string, std::string> sentForm() {
        const auto sent = requestsTo("account/register");
        // A function that returns a value cannot use the fatal ASSERT form, so the empty check
        // further down is what keeps sent[0] from being read when nothing was posted.
        EXPECT_EQ(sent.size(), 1u);
        std::set<std::string> defaults;
        // Only the names are collected, so a default is dropped whatever value it was sent with.
        for (const auto& [k, v] : API::defaultParameters()) defaults.insert(k);
        std::map<std::string, std::string> form;
        if (sent.empty()) return form;
        // Storing by name makes the comparison independent of the order in the request; a name
        // sent twice would keep its last value.
        for (const auto& [k, v] : sent[0].form)
            if (!defaults.count(k)) form[k] = v;
        return form;
    }

    std::shared_ptr<RegisterLocationViewController> step;
};

// Picks and reports one index, its label.
class RecordingChooser : public RegisterLocationViewControllerDelegate {
public:
    // Kept in the order of the calls, so a test can compare the whole sequence at once.
    std::vector<std::pair<std::int64_t, std::string>> picks;
    void senderLocation(std::int64_t index, const std::string& name) override { picks.emplace_back(index, name); }
};

// The next button is never pressed here: the record has to follow each tap by itself, first to 4
// and then to 10, while the red mark leaves the first place.
TEST_F(PositionStepTest, ASecondPlaceMovesTheMarkAndKeepsTheLastIndex) {
    auto record = fullRecord();
    auto& s = open(record);
    EXPECT_EQ(s.title(), "场上位置");
    EXPECT_EQ(s.lNext()->text(), "下一步");
    EXPECT_TRUE(s.jiantou()->superview());
    // A tag is kTagBase plus the index, so the eleven places carry 100 to 110 and index 4 has tag
    // 104.
    for (std::int64_t i = 0; i <= 10; ++i) EXPECT_EQ(s.placeButton(i)->tag(), 100 + i);
    EXPECT_FALSE(s.isChoose());
    pick(4);
    EXPECT_EQ(record->position, 4);
    EXPECT_EQ(s.lweizhi()->text(), "DMF防守型中场");
    EXPECT_EQ(s.placeButton(4)->currentImage(), ui::Image::named("icon_zhuce_red"));
    pick(10);
    EXPECT_EQ(record->position, 10);
    EXPECT_EQ(s.lweizhi()->text(), "GK守门员");
    EXPECT_FALSE(s.placeButton(4)->currentImage());
    EXPECT_EQ(s.selectBtn(), s.placeButton(10));
    EXPECT_TRUE(s.isChoose());
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step7-position"));
}

TEST_F(PositionStepTest, WithoutAPickNothingIsSent) {
    auto& s = open(fullRecord());
    uitest::tap(*s.nextButton());
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "请选择场上位置");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
    dismissAlert();
    settle();
    // Looked at only after the alert is closed and the work has settled, so a request sent late
    // would be caught too.
    EXPECT_TRUE(requestsTo("account/register").empty());
}

// Compares the complete form, so a missing, extra or changed field fails. A registration by phone
// sends 13 fields; a WeChat binding adds union_id and platform, which makes 15.
TEST_F(PositionStepTest, TheRegisterFormByPhoneAndInABinding) {
    const std::map<std::string, std::string> byPhone{
        {"userName", "韩梅梅"},
        {"userPass", sha1(kPassword)},
        {"userGender", "0"},
        {"position", "7"},
        {"telphone", kPhone},
        {"userImage", "images/u/9.png"},
        {"userBirthday", "1985-10-01"},
        {"userWeight", "52"},
        {"userHeight", "168"},
        {"userAreaId", "440100"},
        {"Token", "tok"},
        {"MyCode", digest()},
        {"code", kCode},
    };
    // A refusal lets both passes post their form without signing anyone in, so the second starts
    // from the same signed-out state as the first.
    routeRegister(uitest::Reply::json(R"({"status":-1,"msg":"验证码已过期"})"));
    for (const bool binding : {false, true}) {
        SCOPED_TRACE(binding ? "binding" : "by phone");
        // sentForm expects exactly one request, so those of the earlier pass have to go first.
        server().clear();
        auto record = fullRecord();
        // Set in both passes on purpose: by phone the id is present too, yet must not appear in
        // the form. The flag decides, not the id.
        record->wechatOrQQUnionId = "union-77";
        auto& s = open(record, binding);
        pick(7);
        uitest::tap(*s.nextButton());
        settle();
        auto expected = byPhone;
        if (binding) {
            expected["union_id"] = "union-77";
            expected["platform"] = "wechat";
        }
        const auto form = sentForm();
        EXPECT_EQ(form.size(), binding ? 15u : 13u);
        EXPECT_EQ(form, expected);
        // SHA-1 gives 20 bytes, hence 40 hex digits; this guards against an expected value that is
        // itself malformed.
        EXPECT_EQ(sha1(kPassword).size(), 40u);
        EXPECT_EQ(app->launches, 0) << "a refusal signs no one in";
        EXPECT_EQ(ModelUser::shareUser()->usersId, 0);
    }
}

TEST_F(PositionStepTest, SuccessSignsInAndRebuildsTheTabsAfterTheNotice) {
    // The message is one text with commas: the user id 2046, the session token tk-new and the
    // second token rc-new, each checked separately below.
    routeRegister(uitest::Reply::json(R"({"status":0,"msg":"2046,tk-new,rc-new"})"));
    auto record = fullRecord();
    record->userImage = "";
    auto& s = open(record);
    pick(3);
    uitest::tap(*s.nextButton());
    // The label exists only while the notice shows, so the wait ends as the notice appears and the
    // times below count from there.
    ASSERT_TRUE(runUntil([&] { return s.lab() != nullptr; }));
    // The word NULL goes into the form and also into the record, and from there into the stored
    // session.
    EXPECT_EQ(sentForm().at("userImage"), "NULL");
    EXPECT_EQ(record->userImage, "NULL");
    // Shared pointers compare by address, so the app must hold the very record this screen filled,
    // not an equal copy.
    EXPECT_EQ(app->current, record);
    EXPECT_EQ(record->usersId, 2046);
    const auto stored = ModelUser::shareUser();
    EXPECT_EQ(stored->usersId, 2046);
    EXPECT_EQ(stored->userToken, "tk-new");
    EXPECT_EQ(stored->userRCToken, "rc-new");
    EXPECT_EQ(stored->userImage, "NULL") << "the stored session keeps it";
    EXPECT_EQ(s.lab()->text(), "注册成功");
    EXPECT_DOUBLE_EQ(s.lab()->frame().width(), 200);
    EXPECT_DOUBLE_EQ(s.lab()->frame().height(), 80);
    // The notice takes 0.5 s to fade in, stays 1.0 s and fades out in 0.5 s, 2.0 s together. At
    // 1.9 s nothing may have been launched; the last 0.1 s brings the launch.
    advance(1.9);
    EXPECT_EQ(app->launches, 0);
    advance(0.1);
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
}

TEST_F(PositionStepTest, AnAnswerThatIsNoSessionStoresNothing) {
    // Messages without a user id, an id of 0, a status of 1, a status sent as text, a body that is
    // not JSON and an array instead of an object. All must end the same way.
    const char* replies[] = {
        R"({"status":0,"msg":""})",
        R"({"status":0,"msg":"注册成功"})",
        R"({"status":0,"msg":"0,tk"})",
        R"({"status":1,"msg":"2046"})",
        R"({"status":"0","msg":"2046,tk,rc"})",
        R"(<html>502</html>)",
        R"([1,2])",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        server().clear();
        routeRegister(uitest::Reply::json(reply));
        auto record = fullRecord();
        auto& s = open(record);
        pick(0);
        uitest::tap(*s.nextButton());
        settle();
        // Shows that the form did go out and its answer was turned down, and that the screen did
        // not send it again by itself.
        EXPECT_EQ(requestsTo("account/register").size(), 1u);
        EXPECT_EQ(record->usersId, 0);
        EXPECT_FALSE(app->current);
        EXPECT_EQ(ModelUser::shareUser()->usersId, 0);
        EXPECT_FALSE(s.lab());
        EXPECT_EQ(topOfStack(), &s) << "the user stays, the data kept";
        EXPECT_EQ(record->userName, "韩梅梅");
        EXPECT_EQ(app->launches, 0);
    }
}

TEST_F(PositionStepTest, ADroppedConnectionShowsTheBusyAlert) {
    routeRegister(uitest::Reply::dropped());
    auto& s = open(fullRecord());
    pick(1);
    uitest::tap(*s.nextButton());
    // The alert comes from the failed request, not from a reply, so the test waits until it is up
    // before reading its text.
    ASSERT_TRUE(runUntil([] { return uitest::visibleAlert(); }));
    EXPECT_EQ(uitest::visibleAlertMessage(), "服务器忙，请稍后再试");
    dismissAlert();
    EXPECT_EQ(app->launches, 0);
    EXPECT_EQ(ModelUser::shareUser()->usersId, 0);
}

TEST_F(PositionStepTest, TheChooserReportsEveryPickAndClosesWithOrWithoutOne) {
    for (const bool picks : {true, false}) {
        SCOPED_TRACE(picks ? "with picks" : "without a pick");
        // The screen holds its delegate weakly, so this local pointer is what keeps the chooser
        // alive during the picks.
        auto chooser = std::make_shared<RecordingChooser>();
        step = std::make_shared<RegisterLocationViewController>();
        step->isUseForMine = true;
        step->delegate = chooser;
        show(step);
        EXPECT_EQ(step->lNext()->text(), "完成");
        EXPECT_FALSE(step->jiantou()->superview());
        // Chooser mode changes the label's text only; the button keeps its own title.
        EXPECT_EQ(step->nextButton()->currentTitle(), "下一步");
        if (picks) {
            pick(2);
            pick(9);
            EXPECT_EQ(chooser->picks, (std::vector<std::pair<std::int64_t, std::string>>{{2, "RWF右边前"},
                                                                                        {9, "RB右边后卫"}}));
        }
        // After the test gives up its own reference, the weak pointer expires only if the stack
        // has released the screen and no callback still holds it.
        std::weak_ptr<RegisterLocationViewController> weak = step;
        // One pass closes through the control, the other through the button, so both ways out are
        // covered. The cast gives the two branches a common type.
        uitest::tap(picks ? static_cast<ui::View&>(*step->next()) : *step->nextButton());
        step.reset();
        advance(1);
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_TRUE(weak.expired());
        EXPECT_TRUE(requestsTo("account/register").empty());
    }
}

// One record travels through all seven steps, and values entered on different screens meet only in
// the form checked at the end.
TEST_F(PositionStepTest, AWholeRegistrationByPhoneEndsSignedIn) {
    writeAreas();
    // The answer carries the token and the digest against which the second step checks the typed
    // code, so that check really runs here and kCode has to match.
    server().route("GET", api("account/getToken"), uitest::Reply::json(tokenReply(0, "tok," + digest())));
    server().route("POST", api("apis/utils/upload"),
                   uitest::Reply::json(R"({"status":0,"data":{"url":"images/uploads/new-1.png"}})"));
    routeRegister(uitest::Reply::json(R"({"status":0,"msg":"3001,tk-3001,rc-3001"})"));
    openLogin();
    auto* nav = login->navigationController();
    ASSERT_TRUE(uitest::tapBarButton(*nav, *login->navigationItem().rightBarButtonItem()));
    advance(1);
    step1 = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers().back());
    ASSERT_TRUE(step1);
    requestCode();
    advance(1);
    auto step2 = std::dynamic_pointer_cast<RegisterSecondStepViewController>(nav->viewControllers().back());
    ASSERT_TRUE(step2);
    typeInto(*step2->smsTokenTF(), kCode);
    uitest::tap(*step2->nextStepButton());
    advance(1);
    auto step3 = std::dynamic_pointer_cast<RegisterThirdStepViewController>(nav->viewControllers().back());
    ASSERT_TRUE(step3);
    typeInto(*step3->passWordTF(), kPassword);
    uitest::tap(*step3->registerButton());
    advance(1);

    auto step4 = std::dynamic_pointer_cast<RegisterInfoViewController>(nav->viewControllers().back());
    ASSERT_TRUE(step4);
    uitest::tap(*step4->iconimage());
    drain();
    uitest::pressAlertButton(RegisterInfoViewController::kAlbum);
    advance(1);
    ASSERT_TRUE(kit::ImagePicker::presentedPicker());
    kit::ImagePicker::presentedPicker()->choose(photo());
    drain();
    advance(1);
    typeInto(*step4->mName(), "韩梅梅");
    uitest::tap(*step4->nextButton());
    // Waits for the birthday screen itself, so the test does not depend on how long the picture
    // upload takes.
    ASSERT_TRUE(advanceUntil([&] { return dynamic_cast<RegisterBirthdayViewController*>(nav->topViewController()); }));
    advance(1);
    auto* step5 = dynamic_cast<RegisterBirthdayViewController*>(nav->topViewController());
    // Month rows start at January, so row 9 is October. The year column is left at its default,
    // which gives 1985-10-01 in the form.
    ASSERT_TRUE(uitest::spinPicker(*step5->pickerView(), 9, 1));
    uitest::tap(*step5->nextButton());
    advance(1);
    auto* step6 = dynamic_cast<RegisterHeightAndWeightViewController*>(nav->topViewController());
    ASSERT_TRUE(step6);
    // The picker is not touched, so the default height of 175 is what must arrive in the form.
    uitest::tap(*step6->nextButton());
    advance(1);
    auto* step7 = dynamic_cast<RegisterLocationViewController*>(nav->topViewController());
    ASSERT_TRUE(step7);
    uitest::tap(*step7->placeButton(3));
    uitest::tap(*step7->nextButton());
    ASSERT_TRUE(advanceUntil([&] { return app->launches == 1; }));

    const auto form = sentForm();
    EXPECT_EQ(form.at("telphone"), kPhone);
    EXPECT_EQ(form.at("userName"), "韩梅梅");
    EXPECT_EQ(form.at("userImage"), "images/uploads/new-1.png");
    EXPECT_EQ(form.at("userBirthday"), "1985-10-01");
    EXPECT_EQ(form.at("userHeight"), "175");
    // This test never chooses a gender or an area, so 1 and 440100 are what the earlier steps
    // supply by themselves.
    EXPECT_EQ(form.at("userGender"), "1");
    EXPECT_EQ(form.at("userAreaId"), "440100");
    EXPECT_EQ(form.at("position"), "3");
    const auto stored = ModelUser::shareUser();
    EXPECT_EQ(stored->usersId, 3001);
    EXPECT_EQ(stored->userToken, "tk-3001");
    EXPECT_EQ(stored->userRCToken, "rc-3001");
    EXPECT_EQ(app->current->usersId, 3001);
    EXPECT_EQ(app->window->rootViewController(), app->tabBarController);
}

}  // namespace
