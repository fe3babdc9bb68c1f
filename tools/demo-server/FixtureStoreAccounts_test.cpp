/*
 * Drives the demo server's account endpoints through `call` and checks launch, login, sms codes,
 * binding, registration, password reset, phone change and the daily clock-in. Replies are read
 * either through the client's own model classes or as raw JSON, which pins both the values and the
 * shape the client decodes. Several tests feed one reply into the next request, so the order of
 * calls inside a test matters. The ids, tokens, names and counts written here must match the
 * accounts the server starts with.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, LaunchReplyDecodesAsTheClientsLaunchData) {
    const Reply signedIn = call("GET", "account/launch", captain + "&lastLaunchTime=0");
    ASSERT_EQ(signedIn.http, 200);
    // Decoding with the client's class, not by hand, makes the test fail as soon as the reply no
    // longer fits what the client parses.
    const auto launch = WrapperLaunchData::objectFromJSON(signedIn.text);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->status, 1);
    ASSERT_TRUE(launch->user);
    EXPECT_EQ(launch->user->usersId, 1001);
    EXPECT_EQ(launch->user->userName, "陈志远");
    EXPECT_EQ(launch->user->userBelongToMainTeam, 1);
    // Asserted, not just expected, because element 4 is read next and a shorter list would be read
    // past its end.
    ASSERT_EQ(launch->locations.size(), 14u);
    EXPECT_EQ(launch->locations[4]->area, "朝阳区");
    EXPECT_EQ(launch->locations[4]->belong, 110100);
    // The server's own secrets stay on the server.
    for (const char* secret : {"passwordDigest", "tk-1001", "rc-1001"})
        EXPECT_EQ(signedIn.text.find(secret), std::string::npos) << secret;

    // A guest, or a token that does not match, gets the areas and no user.
    for (const std::string& who : {guest, session(1001, "stolen")}) {
        // Only the decoded text is looked at here, so both callers must get a body the client can
        // still parse.
        const auto anon = WrapperLaunchData::objectFromJSON(call("GET", "account/launch", who).text);
        ASSERT_TRUE(anon) << who;
        EXPECT_FALSE(anon->user) << who;
        EXPECT_EQ(anon->locations.size(), 14u);
    }
}

// Each row sends one phone and password pair. On success `msg` is the user id and two tokens
// joined by commas, the same form the registration test takes apart. A wrong digest, the clear
// password, an unknown number and empty fields share one status and one text, so the reply does
// not tell which part was wrong.
TEST_F(DemoServerTest, LoginComparesTheClientsPasswordDigest) {
    const struct {
        const char* phone;
        std::string digest;
        int status;
        const char* msg;
    } cases[] = {
        {"13800138001", sha1(demoPassword), 1, "1001,tk-1001-7f3a9c,rc-1001-e21b"},
        {"13800138004", sha1(demoPassword), 1, "1004,tk-1004-1a9e63,rc-1004-5b2c"},
        {"13800138001", sha1("qiuchang89"), -1, "账号或密码错误"},
        {"13800138001", demoPassword, -1, "账号或密码错误"},  // the clear password is not accepted
        {"13900000000", sha1(demoPassword), -1, "账号或密码错误"},
        {"", "", -1, "账号或密码错误"},
    };
    for (const auto& c : cases) {
        const Reply r = call("GET", "account/login", guest + "&phone=" + c.phone + "&password=" + c.digest);
        // The default 0 is neither 1 nor -1, so a reply without a status fails every row.
        EXPECT_EQ(r.body.value("status", 0), c.status) << c.phone << " " << c.digest;
        EXPECT_EQ(r.body.value("msg", ""), c.msg) << c.phone << " " << c.digest;
    }
}

// `getToken` answers 0 for a number without an account and -3 for one that has an account. The
// same taken number sent with `union_id` and a platform gets 1 and a code, which the bind then
// uses to sign in the existing user.
TEST_F(DemoServerTest, TheSmsCodeAndTheBindingUseTheDemoCode) {
    const std::string code = FixtureStore::kDemoSmsCode;
    const Reply fresh = call("GET", "account/getToken", guest + "&telphone=13912345678&uuid=u");
    // Since 0 is a real answer here, the default is 9, a value no row expects, and a missing
    // status cannot pass.
    EXPECT_EQ(fresh.body.value("status", 9), 0);
    // `msg` is the token, a comma, and the sha1 of the code directly followed by the phone number.
    // The registration test sends that second part back as `MyCode`.
    EXPECT_EQ(fresh.body.value("msg", ""), "sms-13912345678," + sha1(code + "13912345678"));
    EXPECT_EQ(call("GET", "account/getToken", guest + "&telphone=13800138001").body.value("status", 9), -3);
    // `%3A` is an encoded colon, so the parameter's name on the server is `platForm:` with the
    // colon included.
    const Reply known = call("GET", "account/getToken", guest + "&telphone=13800138001&union_id=w1&platForm%3A=wechat");
    EXPECT_EQ(known.body.value("status", 9), 1);
    EXPECT_EQ(known.body.value("msg", ""), "sms-13800138001," + sha1(code + "13800138001"));

    const struct {
        const char* form;
        int status;
        const char* msg;
    } binds[] = {
        {"telphone=13800138001&Token=sms-13800138001&code=246810&unionId=w1&platform=wechat", 1,
         "1001,tk-1001-7f3a9c,rc-1001-e21b"},
        {"telphone=13800138001&Token=sms-13800138001&code=111111&unionId=w1&platform=wechat", -1, "验证码错误"},
        {"telphone=13800138001&Token=sms-13800138002&code=246810", -1, "验证码错误"},
        {"telphone=13912345678&Token=sms-13912345678&code=246810", -1, "用户不存在"},
    };
    // The second row has a wrong code and the third a token made for another number; both get the
    // same refusal. The last row passes the code and token checks and fails only because the
    // number has no user.
    for (const auto& b : binds) {
        const Reply r = call("POST", "account/bind", guest, b.form);
        EXPECT_EQ(r.body.value("status", 9), b.status) << b.form;
        EXPECT_EQ(r.body.value("msg", ""), b.msg) << b.form;
    }
}

// Uploads an avatar, tries the refused forms, registers, then signs in and reads the new user
// back. The refusals come first, while the number is still free, so that a -1 is about the form
// and not about a taken number.
TEST_F(DemoServerTest, ARegistrationCreatesAnAccountThatSignsIn) {
    const std::string code = FixtureStore::kDemoSmsCode;
    const std::string phone = "13912345678";
    const std::string digest = sha1("qiuchang66");
    const std::string avatar =
        WrapperUploadDTO::objectFromJSON(call("POST", "apis/utils/upload", guest + "&suffix=png&userId=1").text)
            ->data->url;
    // `rfind` with position 0 looks only at the start of the string, so this is a prefix test.
    EXPECT_EQ(avatar.rfind("images/uploads/new-", 0), 0u) << "a guest's avatar upload is answered";
    // The name is the percent-encoded UTF-8 of 韩梅梅, compared in decoded form further down.
    const std::string good = "userName=%E9%9F%A9%E6%A2%85%E6%A2%85&userPass=" + digest +
                             "&userGender=0&position=3&telphone=" + phone + "&userImage=" + avatar +
                             "&userBirthday=1985-10-01&userWeight=52&userHeight=168&userAreaId=110105&Token=sms-" + phone +
                             "&MyCode=" + sha1(code + phone) + "&code=" + code;
    // The first form uses a number that already has an account and gets -3. The others carry a
    // `MyCode` that is not the hash, a wrong code, and a clear password in place of the digest.
    const struct {
        std::string form;
        int status;
    } refusals[] = {
        {"telphone=13800138001&userPass=" + digest + "&Token=sms-13800138001&MyCode=" + sha1(code + "13800138001") +
             "&code=" + code + "&userName=a",
         -3},
        {"telphone=" + phone + "&userPass=" + digest + "&Token=sms-" + phone + "&MyCode=x&code=" + code, -1},
        {"telphone=" + phone + "&userPass=" + digest + "&Token=sms-" + phone + "&MyCode=" + sha1(code + phone) +
             "&code=111111&userName=a",
         -1},
        {"telphone=" + phone + "&userPass=qiuchang66&Token=sms-" + phone + "&MyCode=" + sha1(code + phone) +
             "&code=" + code + "&userName=a",
         -1},
    };
    for (const auto& r : refusals) EXPECT_EQ(call("POST", "account/register", guest, r.form).body.value("status", 9), r.status) << r.form;

    const Reply created = call("POST", "account/register", guest, good);
    ASSERT_EQ(created.body.value("status", 9), 0) << created.text;
    const std::string msg = created.body.value("msg", "");
    const auto comma = msg.find(',');
    ASSERT_NE(comma, std::string::npos);
    const std::string id = msg.substr(0, comma);
    // For "3001,tk-x,rc-y" the first comma is at 4 and the second at 9, so 9 - 4 - 1 = 4
    // characters from index 5 give "tk-x".
    const std::string token = msg.substr(comma + 1, msg.find(',', comma + 1) - comma - 1);
    // The sessions below use 3001 as a literal, so they depend on this being the id handed out.
    EXPECT_EQ(id, "3001");
    EXPECT_EQ(call("POST", "account/register", guest, good).body.value("status", 9), -3) << "once per number";

    const Reply login = call("GET", "account/login", guest + "&phone=" + phone + "&password=" + digest);
    // Login must return the very tokens the registration gave; a login that issued new ones would
    // fail here.
    EXPECT_EQ(login.body.value("msg", ""), msg);
    const Reply launch = call("GET", "account/launch", session(3001, token) + "&lastLaunchTime=0");
    // `launch` is const, and reading a missing key of a const json is undefined, so the key is
    // asserted before it is used.
    ASSERT_TRUE(launch.body.contains("user")) << launch.text;
    ModelUser user;
    ASSERT_TRUE(user.initWithDictionary(launch.body["user"]));
    EXPECT_EQ(user.userName, "韩梅梅");
    EXPECT_EQ(user.userImage, avatar);
    EXPECT_EQ(user.position, 3);
    EXPECT_EQ(user.userHeight, 168);
    EXPECT_TRUE(user.userBirthday.has_value());
    // A new user has no team, and his record says so.
    const Reply own = call("GET", "api/v1/users/3001", session(3001, token) + "&user_id=3001");
    ASSERT_TRUE(own.body["data"].is_object()) << own.text;
    // The null default differs from 0, so a record that leaves the field out fails too.
    EXPECT_EQ(own.body["data"].value("userBelongToMainTeam", json(nullptr)), 0) << own.text;
}

TEST_F(DemoServerTest, APasswordResetAndAPhoneChangeNeedTheDemoCode) {
    const std::string code = FixtureStore::kDemoResetCode;
    // The reverse of `getToken`: here an unknown number is refused with -3 and a known one gets 0.
    EXPECT_EQ(call("GET", "account/getResetToken", guest + "&telphone=13900000000&uuid=u").body["status"], -3);
    const json token = call("GET", "account/getResetToken", guest + "&telphone=13800138001&uuid=u").body;
    EXPECT_EQ(token["status"], 0);
    EXPECT_EQ(token["msg"], "reset-13800138001,demo");

    const std::string digest = sha1("newpass99");
    // Everything but the code, so the refused and the accepted reset differ in that one field. The
    // session travels in the form here and the query stays empty.
    const std::string form = guest + "&telphone=13800138001&Token=reset-13800138001&newUserPass=" + digest;
    EXPECT_EQ(call("POST", "account/resetPassword", "", form + "&code=111111").body["status"], -1);
    EXPECT_EQ(call("POST", "account/resetPassword", "", guest + "&telphone=13800138001&Token=reset-13800138001"
                                                            "&newUserPass=newpass99&code=" + code).body["status"], -1)
        << "only a digest is taken";
    EXPECT_EQ(call("POST", "account/resetPassword", "", form + "&code=" + code).body["status"], 0);
    // Signing in with the new digest shows that the reset was stored, not merely answered.
    EXPECT_EQ(call("GET", "account/login", guest + "&phone=13800138001&password=" + digest).body["status"], 1);

    const struct {
        std::string session;
        const char* form;
        // Held as json because success is the string "1" while a refusal is the number -1, and
        // json does not treat "1" and 1 as equal.
        json status;
    } rebinds[] = {
        {guest, "newPhone=13912345678&code=246810&token=sms-13912345678", -1},
        {captain, "newPhone=13800138004&code=246810&token=sms-13800138004", -1},  // another user's number
        {captain, "newPhone=13912345678&code=111111&token=sms-13912345678", -1},
        {captain, "newPhone=13912345678&code=246810&token=sms-13700000000", -1},
        {captain, "newPhone=13912345678&code=246810&token=sms-13912345678", "1"},
    };
    // The accepted row must stay last: it changes the captain's number, which the read below
    // checks.
    for (const auto& r : rebinds)
        EXPECT_EQ(call("POST", "account/reBind", "", r.session + "&" + r.form).body["status"], r.status) << r.form;
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1001").body["data"]["telphone"], "13912345678");
}

// The state's status is -1 before the day's clock-in and 0 after it. One clock-in takes the run
// from 6 to 7 days and the coins from 120 to 125; a second on the same day gets -3.
TEST_F(DemoServerTest, ClockingInOnceADayRaisesTheRunAndTheCoins) {
    json state = call("GET", "apis/user/getUserClockState", captain + "&usersId=1001").body;
    EXPECT_EQ(state["status"], -1);  // not yet today
    EXPECT_EQ(state["data"]["clockDays"], "6天");
    EXPECT_EQ(state["data"]["totalScore"], 120);

    const json first = call("POST", "apis/user/userClock", "", captain + "&usersId=1001").body;
    EXPECT_EQ(first["status"], 0);
    EXPECT_EQ(first["msg"], "打卡成功，球币+5");
    EXPECT_EQ(first["data"]["clockDays"], "7天");
    EXPECT_EQ(first["data"]["totalScore"], 125);
    EXPECT_EQ(call("POST", "apis/user/userClock", "", captain + "&usersId=1001").body["status"], -3);
    EXPECT_EQ(call("GET", "apis/user/getUserClockState", captain + "&usersId=1001").body["status"], 0);
    // Another user's day is their own.
    EXPECT_EQ(call("GET", "apis/user/getUserClockState", member + "&usersId=1003").body["status"], -1);
    // A guest sends no user id and gets the same -1 as a user who has not clocked in.
    EXPECT_EQ(call("GET", "apis/user/getUserClockState", guest).body["status"], -1);
}

}  // namespace
