/*
 * Runs the synchronous account operations against the fixture's local server and checks the
 * request sent and the result given. A table covers the plain cases with one call, one canned
 * reply and one expected text per row. The later tests cover what a row cannot show well: exact
 * escaping, the stored team flag, the many forms of a team list and a server that cannot be
 * reached. Each sets its reply or route before the call, because the operations block until they
 * have an answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "base/DeviceSettings.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/OperationTable.h"

using nlohmann::json;
using namespace std::chrono;

class AccountOperationsTest : public NetTestFixture {};

TEST_F(AccountOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    const std::string existing = R"({"status": 1, "msg": "42,tok,rc"})";
    // The reply carries both ids, so the same body shows which one each login reads: WeChat must
    // give "u1" and QQ "o1".
    const std::string fresh =
        R"({"status": 0, "msg": "", "data": {"unionid": "u1", "openid": "o1", "userName": "N", "userGender": 1, "userImage": "i", "realImage": "r"}})";
    ModelUser user;
    // The ids do not fit in 32 bits. If one were narrowed, 5000000001 would be sent as 705032705
    // and the row would fail.
    user.usersId = 5000000001;
    user.userName = "张 三";
    user.userGender = 1;
    user.userAreaId = 5000000002;
    // This instant is 16:00 UTC on 3 May, so a formatter that used UTC would send the wrong day.
    user.userBirthday = sys_days{1990y / May / 4} - 8h;  // midnight in the device's zone
    // Refused logins append requestFailMsg to the shown result, so a single text checks both that
    // nothing was returned and why.
    runTable(server(), {
        {"wx existing", [](auto& c) { return shown(c.wxLoginWithWeChatCode("c&x=1")); }, "POST", "account/wxLogin",
         {{"deviceId", "ios"}, {"code", "c&x=1"}}, existing, R"({"isNewUser":"0","msg":"42,tok,rc"})", true},
        {"wx new", [](auto& c) { return shown(c.wxLoginWithWeChatCode("c")); }, "POST", "account/wxLogin",
         {{"deviceId", "ios"}, {"code", "c"}}, fresh,
         R"({"isNewUser":"1","msg":"","qqOrWeChatTempImgurl":"r","unionId":"u1","userGender":"1","userImage":"i","userName":"N"})",
         true},
        {"qq new", [](auto& c) { return shown(c.qqLoginWithAccessToken("t")); }, "POST", "account/qqLogin",
         {{"deviceId", "ios"}, {"access_token", "t"}}, fresh,
         R"({"isNewUser":"1","msg":"","qqOrWeChatTempImgurl":"r","unionId":"o1","userGender":"1","userImage":"i","userName":"N"})",
         true},
        {"wx refused", [](auto& c) { return shown(c.wxLoginWithWeChatCode("c")) + c.requestFailMsg(); }, "POST",
         "account/wxLogin", {{"deviceId", "ios"}, {"code", "c"}}, R"({"status": -1, "msg": "授权失败"})",
         "<none>授权失败", true},
        {"qq unreadable", [](auto& c) { return shown(c.qqLoginWithAccessToken("t")) + c.requestFailMsg(); }, "POST",
         "account/qqLogin", {{"deviceId", "ios"}, {"access_token", "t"}}, "<html>", "<none>服务器忙,请稍后再试",
         true},
        {"captcha ok", [](auto& c) { return shown(c.getCaptcha("138")); }, "GET", "account/getToken",
         {{"telphone", "138"}}, R"({"status": 0, "msg": "sent"})", R"({"msg":"sent","status":"0"})"},
        {"captcha exists", [](auto& c) { return shown(c.getCaptcha("138")); }, "GET", "account/getToken",
         {{"telphone", "138"}}, R"({"status": -3, "msg": "x"})", R"({"msg":"账户已存在，请联系客服","status":"-3"})"},
        {"captcha unknown", [](auto& c) { return shown(c.getCaptcha("138")); }, "GET", "account/getToken",
         {{"telphone", "138"}}, R"({"status": 5})", R"({"msg":"服务器忙,请稍后再试","status":"-15"})"},
        {"rebind", [](auto& c) { return shown(c.changePhotoNum("139", "138", "1234", "tk")); }, "POST",
         "account/reBind", {{"newPhone", "139"}, {"code", "1234"}, {"token", "tk"}}, R"({"status": "1"})", "1"},
        {"rebind refused without msg", [](auto& c) { return shown(c.changePhotoNum("139", "138", "1", "t")); },
         "POST", "account/reBind", {{"newPhone", "139"}, {"code", "1"}, {"token", "t"}}, R"({"status": 0})", ""},
        {"profile", [&](auto& c) { return c.updateUserInfo(user); }, "PUT", "apis/user/5000000001",
         {{"userName", "张 三"}, {"userGender", "1"}, {"userNickName", ""}, {"userCategory", "0"},
          {"userBelongToMainTeam", ""}, {"position", "0"}, {"userImage", ""}, {"userBirthday", "1990-05-04 "},
          {"userSignature", ""}, {"userHeight", "0"}, {"userWeight", "0"}, {"telphone", ""}, {"userAreaId", "5000000002"}},
         R"({"status": 1})", "0"},
        {"main team refused", [](auto& c) { return c.changeMianTeamWithTeamId(3); }, "PUT",
         "api/v1/user/home_team/3", {}, R"({"status": 0})", "服务器忙,请稍后再试"},
        {"clock", [](auto& c) { return shown(c.userClock(42)); }, "POST", "apis/user/userClock", {{"usersId", "42"}},
         R"({"status": 7})", R"({"status": 7})"},
        {"clock state", [](auto& c) { return shown(c.userClockState(42)); }, "GET", "apis/user/getUserClockState",
         {{"usersId", "42"}}, "plain", "plain"},
        {"launch image", [](auto& c) { return shown(c.getLaunchImage()); }, "GET", "app/launch/slogan",
         {{"width", "375"}, {"height", "667"}, {"version", "ios_" + base::Bundle::shortVersion()}},
         R"({"status": 1, "data": {"img": "a.png"}})", R"({"img":"a.png"})", true},
        {"launch image refused", [](auto& c) { return shown(c.getLaunchImage()); }, "GET", "app/launch/slogan",
         {{"width", "375"}, {"height", "667"}, {"version", "ios_" + base::Bundle::shortVersion()}}, R"({"msg": "x"})",
         "<none>", true},
    });
    // The only team change in the table was refused, and a refusal must not make the home page
    // reload.
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "");
}

TEST_F(AccountOperationsTest, TheLoginCodeIsEscapedAndAMainTeamChangeIsFlagged) {
    server().setDefaultReply(uitest::Reply::json(R"({"status": 1})"));
    KivoraRequestController c;
    c.wxLoginWithWeChatCode("a&deviceId=android");
    // The raw target is compared because a decoded value would hide how it was sent. "&" becomes
    // %26 and "=" becomes %3D, leaving a single deviceId pair, the app's own.
    EXPECT_EQ(server().lastRequest()->target, "/vantor_api/account/wxLogin?deviceId=ios&code=a%26deviceId%3Dandroid");
    EXPECT_TRUE(server().lastRequest()->body.empty());
    ModelUser withTeam;
    // The table's user has no main team and sends an empty text; this one covers the other branch,
    // where the 64-bit id must arrive whole.
    withTeam.userBelongToMainTeam = 5000000003;
    c.updateUserInfo(withTeam);
    EXPECT_EQ(server().lastRequest()->queryValue("userBelongToMainTeam"), "5000000003");
    // "0" is the action's success word, and only with it is the flag below stored.
    EXPECT_EQ(c.changeMianTeamWithTeamId(9), "0");
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "1");
}

// Feeds separators into each typed field. The phone number bound must be the first argument,
// whatever the code or token contains.
TEST_F(AccountOperationsTest, TypedCodesCannotAddFieldsToTheRebinding) {
    server().setDefaultReply(uitest::Reply::json(R"({"status": "1"})"));
    KivoraRequestController c;
    c.changePhotoNum("13900000000", "13800000000", "12&newPhone=13700000000", "t=1&x");
    const auto sent = server().lastRequest();
    ASSERT_TRUE(sent);
    // The fields are counted because looking up one value by name would not reveal a second
    // newPhone beside it.
    EXPECT_EQ(std::count_if(sent->form.begin(), sent->form.end(), [](auto& p) { return p.first == "newPhone"; }), 1);
    EXPECT_EQ(sent->formValue("newPhone"), "13900000000");
    EXPECT_EQ(sent->formValue("code"), "12&newPhone=13700000000");
    EXPECT_EQ(sent->formValue("token"), "t=1&x");
    // The same check for the captcha request, whose number travels in the query of a GET instead
    // of a form.
    c.getCaptcha("138&a=b");
    EXPECT_EQ(server().lastRequest()->queryValue("telphone"), "138&a=b");
}

// Separates three outcomes: a list, an empty list for a user without teams, and nothing for a
// failure. Callers replace what they show in the first two cases only.
TEST_F(AccountOperationsTest, OwnTeamsAreTheRepliesMembershipsAnEmptyListOrAFailure) {
    KivoraRequestController c;
    // Status 0 counts as a good reply here, unlike in the profile and main team operations, which
    // want a positive one.
    server().route("GET", "/vantor_api/apis/team/getMineTeam",
                   uitest::Reply::json(R"({"status": 0, "datas": [{"teamMembersId": 7, "teamMembersType": 1,
                       "teamTeamMembersTeamInstance": {"teamId": 5000000003, "teamName": "星河FC"}}]})"));
    auto teams = c.userAllTeamListWihtUserId("42");
    ASSERT_TRUE(teams);
    ASSERT_EQ(teams->size(), 1u);
    EXPECT_EQ((*teams)[0]->teamMembersType, 1);
    ASSERT_TRUE((*teams)[0]->teamTeamMembersTeamInstance);
    EXPECT_EQ((*teams)[0]->teamTeamMembersTeamInstance->teamName, "星河FC");
    EXPECT_EQ(server().lastRequest()->queryValue("userId"), "42");

    // Three ways to say "no teams": the list absent, empty or null. Each must give a present but
    // empty vector.
    for (const char* reply : {R"({"status": 0})", R"({"status": 0, "datas": []})", R"({"status": 0, "datas": null})"}) {
        server().route("GET", "/vantor_api/apis/team/getMineTeam", uitest::Reply::json(reply));
        auto none = c.userAllTeamListWihtUserId("42");
        ASSERT_TRUE(none) << reply;
        EXPECT_TRUE(none->empty()) << reply;
    }
    // A refused or unreadable reply is a failure, so a shown list is kept.
    for (const char* reply : {"not json", R"({"status": 0, "datas": [)", R"({"status": 0, "datas": "x"})",
                              R"({"status": 0, "datas": {}})"}) {
        // The replies are plain text, JSON cut off inside the array, and "datas" as a string and
        // as an object. Wrong types must fail; only an absent or null list may count as empty.
        server().route("GET", "/vantor_api/apis/team/getMineTeam", uitest::Reply::json(reply));
        EXPECT_FALSE(c.userAllTeamListWihtUserId("42")) << reply;
        EXPECT_FALSE(c.requestFailMsg().empty());
    }
    // A readable refusal: the server's own msg must reach the caller in place of a general text.
    server().route("GET", "/vantor_api/apis/team/getMineTeam", uitest::Reply::json(R"({"status": -1, "msg": "请先登录"})"));
    EXPECT_FALSE(c.userAllTeamListWihtUserId("42"));
    EXPECT_EQ(c.requestFailMsg(), "请先登录");
}

TEST_F(AccountOperationsTest, WithoutNetwork) {
    // Nothing is expected to listen on port 1 of the local machine, so connections fail at once
    // instead of running into a timeout. The last argument makes setenv replace a value already
    // present.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraRequestController c;
    EXPECT_FALSE(c.wxLoginWithWeChatCode("x"));
    // This text has a full-width comma and the one on the next line an ASCII comma, so they are
    // different strings.
    EXPECT_NE(c.requestFailMsg(), "服务器忙，请稍后再试");
    // The captcha operation has no empty result: even without a connection it answers with its own
    // status.
    EXPECT_EQ(c.getCaptcha("138"), (json{{"status", "-15"}, {"msg", "服务器忙,请稍后再试"}}));
    EXPECT_FALSE(c.changePhotoNum("1", "2", "3", "4"));
    // An action returns a text, not an optional, so a transport failure comes back as the same
    // text that requestFailMsg holds.
    EXPECT_EQ(c.updateUserInfo(ModelUser()), c.requestFailMsg());
    EXPECT_FALSE(c.userAllTeamListWihtUserId("42"));
}
