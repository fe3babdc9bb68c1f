#include "DemoServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>
#include <fstream>
#include <functional>
#include <map>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "kivora/common/Encrypto.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/WrappersMatch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/ModelPlayerData.h"
#include "base/DateFormatter.h"
#include "base/WallClock.h"
#include "ui/Image.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperLaunchData.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"

namespace {

using json = nlohmann::json;

const char* const fixtures = KIVORA_SOURCE_DIR "/tools/demo-server/fixtures";
constexpr const char* demoPassword = "qiuchang88";

// The session parameters the client sends with every request, for a fixture user.
std::string session(int userId, const std::string& token) {
    return "api=v2&deviceId=ios&login_token=" + token + "&login_user_id=" + std::to_string(userId) +
           "&referer=iosreferer&version=ios_3.2.0";
}
const std::string captain = session(1001, "tk-1001-7f3a9c");
const std::string member = session(1003, "tk-1003-c5e0f2");
const std::string otherTeamCaptain = session(1004, "tk-1004-1a9e63");
const std::string guest = session(0, "");

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    struct Reply {
        int http = 0;
        json body;
        std::string text;
    };
    Reply call(const std::string& method, const std::string& path, const std::string& query = "",
               const std::string& form = "") {
        const std::string target = std::string(DemoServer::apiPrefix) + path + (query.empty() ? "" : "?" + query);
        httplib::Result r = method == "GET"    ? client->Get(target.c_str())
                            : method == "POST" ? client->Post(target.c_str(), form, "application/x-www-form-urlencoded")
                            : method == "PUT"  ? client->Put(target.c_str(), form, "application/x-www-form-urlencoded")
                                               : client->Delete(target.c_str());
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false), r->body};
    }
    json match(int id, const std::string& who) { return call("GET", "apis/matches/" + std::to_string(id), who).body; }

    DemoServer server{fixtures};
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DemoServerTest, LaunchReplyDecodesAsTheClientsLaunchData) {
    const Reply signedIn = call("GET", "account/launch", captain + "&lastLaunchTime=0");
    ASSERT_EQ(signedIn.http, 200);
    const auto launch = WrapperLaunchData::objectFromJSON(signedIn.text);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->status, 1);
    ASSERT_TRUE(launch->user);
    EXPECT_EQ(launch->user->usersId, 1001);
    EXPECT_EQ(launch->user->userName, "陈志远");
    EXPECT_EQ(launch->user->userBelongToMainTeam, 1);
    ASSERT_EQ(launch->locations.size(), 7u);
    EXPECT_EQ(launch->locations[2]->area, "朝阳区");
    EXPECT_EQ(launch->locations[2]->belong, 110100);
    // The server's own secrets stay on the server.
    for (const char* secret : {"passwordDigest", "tk-1001", "rc-1001"})
        EXPECT_EQ(signedIn.text.find(secret), std::string::npos) << secret;

    // A guest, or a token that does not match, gets the areas and no user.
    for (const std::string& who : {guest, session(1001, "stolen")}) {
        const auto anon = WrapperLaunchData::objectFromJSON(call("GET", "account/launch", who).text);
        ASSERT_TRUE(anon) << who;
        EXPECT_FALSE(anon->user) << who;
        EXPECT_EQ(anon->locations.size(), 7u);
    }
}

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
        EXPECT_EQ(r.body.value("status", 0), c.status) << c.phone << " " << c.digest;
        EXPECT_EQ(r.body.value("msg", ""), c.msg) << c.phone << " " << c.digest;
    }
}

TEST_F(DemoServerTest, TheSmsCodeAndTheBindingUseTheDemoCode) {
    const std::string code = FixtureStore::kDemoSmsCode;
    const Reply fresh = call("GET", "account/getToken", guest + "&telphone=13912345678&uuid=u");
    EXPECT_EQ(fresh.body.value("status", 9), 0);
    EXPECT_EQ(fresh.body.value("msg", ""), "sms-13912345678," + sha1(code + "13912345678"));
    EXPECT_EQ(call("GET", "account/getToken", guest + "&telphone=13800138001").body.value("status", 9), -3);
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
    for (const auto& b : binds) {
        const Reply r = call("POST", "account/bind", guest, b.form);
        EXPECT_EQ(r.body.value("status", 9), b.status) << b.form;
        EXPECT_EQ(r.body.value("msg", ""), b.msg) << b.form;
    }
}

TEST_F(DemoServerTest, ARegistrationCreatesAnAccountThatSignsIn) {
    const std::string code = FixtureStore::kDemoSmsCode;
    const std::string phone = "13912345678";
    const std::string digest = sha1("qiuchang66");
    const std::string avatar =
        WrapperUploadDTO::objectFromJSON(call("POST", "apis/utils/upload", guest + "&suffix=png&userId=1").text)
            ->data->url;
    EXPECT_EQ(avatar.rfind("images/uploads/new-", 0), 0u) << "a guest's avatar upload is answered";
    const std::string good = "userName=%E9%9F%A9%E6%A2%85%E6%A2%85&userPass=" + digest +
                             "&userGender=0&position=3&telphone=" + phone + "&userImage=" + avatar +
                             "&userBirthday=1985-10-01&userWeight=52&userHeight=168&userAreaId=110105&Token=sms-" + phone +
                             "&MyCode=" + sha1(code + phone) + "&code=" + code;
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
    const std::string token = msg.substr(comma + 1, msg.find(',', comma + 1) - comma - 1);
    EXPECT_EQ(id, "3001");
    EXPECT_EQ(call("POST", "account/register", guest, good).body.value("status", 9), -3) << "once per number";

    const Reply login = call("GET", "account/login", guest + "&phone=" + phone + "&password=" + digest);
    EXPECT_EQ(login.body.value("msg", ""), msg);
    const Reply launch = call("GET", "account/launch", session(3001, token) + "&lastLaunchTime=0");
    ASSERT_TRUE(launch.body.contains("user")) << launch.text;
    ModelUser user;
    ASSERT_TRUE(user.initWithDictionary(launch.body["user"]));
    EXPECT_EQ(user.userName, "韩梅梅");
    EXPECT_EQ(user.userImage, avatar);
    EXPECT_EQ(user.position, 3);
    EXPECT_EQ(user.userHeight, 168);
    EXPECT_TRUE(user.userBirthday.has_value());
}

TEST_F(DemoServerTest, UserRecordsDecodeWithTheClientsModels) {
    const Reply byId = call("GET", "apis/user/getById", captain + "&userId=1004");
    ASSERT_TRUE(byId.body.contains("data"));
    ModelUser user;
    ASSERT_TRUE(user.initWithDictionary(byId.body["data"]));
    EXPECT_EQ(user.usersId, 1004);
    EXPECT_EQ(user.telphone, "13800138004");
    EXPECT_EQ(user.userBelongToMainTeam, 2);
    EXPECT_EQ(user.teamUserBelongToMainTeamInstance()->teamId, 2);
    EXPECT_EQ(user.teamUserBelongToMainTeamInstance()->teamName, "青松联队");
    EXPECT_TRUE(user.userBirthday.has_value());
    EXPECT_TRUE(user.userToken.empty());

    // The profile: anyone's for a signed-in viewer; without a session it reads as expired.
    const Reply own = call("GET", "api/v1/users/1001", captain + "&user_id=1001");
    ASSERT_EQ(own.http, 200);
    const auto profile = WrapperAdvanceUser::objectFromJSON(own.text);
    ASSERT_TRUE(profile && profile->data && profile->pitch);
    EXPECT_EQ(profile->data->userName, "陈志远");
    EXPECT_EQ(profile->pitch->pitchName, "朝阳公园足球场");
    ASSERT_TRUE(profile->playerData);
    EXPECT_EQ(profile->playerData->goalCount, 14);
    EXPECT_EQ(call("GET", "api/v1/users/1001", session(1001, "old") + "&user_id=1001").http, 403);
}

TEST_F(DemoServerTest, PlayerPageFollowsAndAnswersTeamRequests) {
    auto isFollow = [&] { return call("GET", "api/v1/users/1001", member + "&user_id=1001").body["isFollow"]; };
    EXPECT_EQ(call("POST", "apis/user/unFollow", member, "userId=1001").body["status"], 1);
    EXPECT_EQ(isFollow(), 0);
    EXPECT_EQ(call("POST", "apis/user/follow", member, "userId=1001").body["status"], 1);
    EXPECT_EQ(isFollow(), 1);
    EXPECT_EQ(call("POST", "apis/user/follow", "", "userId=1001").body["status"], -1);
    const json answer = call("POST", "apis/team/manageTeamMember", captain,
                             "teamId=1&userId=1004&memberId=1004&type=0&state=0&operationType=3").body;
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", captain, "teamId=999").body["status"], -1);
}

TEST_F(DemoServerTest, TheTeamPageFollowsTheTeamAndChangesMemberships) {
    auto isFollow = [&] { return call("GET", "apis/team/getTeamInfoById", member + "&teamId=2").body["isFollow"]; };
    EXPECT_EQ(isFollow(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", member, "teamId=2").body["status"], 1);
    EXPECT_EQ(isFollow(), 1);
    EXPECT_EQ(call("POST", "apis/team/unFollow", member, "teamId=2").body["status"], 1);
    EXPECT_EQ(isFollow(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", "", "teamId=2").body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/follow", member, "teamId=999").body["status"], -1);
    // The captain's hand-over and manager changes are done at 3, quitting from 4.
    for (auto [code, status] : {std::pair{11, 3}, {12, 3}, {13, 3}, {10, 4}, {9, 0}})
        EXPECT_EQ(call("POST", "apis/team/manageTeamMember", captain,
                       "teamId=1&userId=1001&memberId=1002&operationType=" + std::to_string(code))
                      .body["status"],
                  status)
            << code;
}

TEST_F(DemoServerTest, TeamPitchAndUploadRecordsDecodeWithTheClientsModels) {
    const json info = call("GET", "apis/team/getTeamInfoById", captain + "&teamId=1").body;
    ModelTeam team;
    ASSERT_TRUE(team.initWithDictionary(info["teamInfo"]));
    EXPECT_EQ(team.teamName, "星河FC");
    EXPECT_EQ(team.memberCount, 4);
    ASSERT_TRUE(team.locationTeamAreaInstance && team.pitchHomeFieldInstance);
    EXPECT_EQ(team.locationTeamAreaInstance->area, "朝阳区");
    EXPECT_EQ(team.pitchHomeFieldInstance->pitchId, 301);
    ModelUser leader;
    ASSERT_TRUE(leader.initWithDictionary(info["leader"]));
    EXPECT_EQ(leader.usersId, 1001);
    EXPECT_EQ(info["admins"].size(), 1u);
    EXPECT_EQ(info["members"].size(), 2u);
    EXPECT_EQ(info["myState"], 1);
    EXPECT_EQ(call("GET", "apis/team/getTeamInfoById", otherTeamCaptain + "&teamId=3").body["myState"], 0);

    const json pitches = call("GET", "apis/search/pitch", captain).body;
    ASSERT_EQ(pitches["datas"].size(), 20u);
    EXPECT_GE(pitches["total"], 30);
    for (const auto& record : pitches["datas"]) {
        ModelPitch pitch;
        ASSERT_TRUE(pitch.initWithDictionary(record)) << record.dump();
        EXPECT_TRUE(pitch.latitude && pitch.longtitude) << pitch.pitchName;
    }

    const auto upload = WrapperUploadDTO::objectFromJSON(
        call("POST", "apis/utils/upload", captain + "&suffix=png&userId=1001", "\x89PNG").text);
    ASSERT_TRUE(upload && upload->data);
    const auto stored = client->Get(("/" + upload->data->url).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(stored->get_header_value("Content-Type"), "image/png");
}

TEST_F(DemoServerTest, AChampionshipsScheduleHasThreeStagesAndAnUndecidedMatch) {
    const auto reply = WrappersMatch::objectFromJSON(call("GET", "apis/championship/getMatches", guest + "&championshipId=801").text);
    ASSERT_TRUE(reply);
    std::vector<std::int64_t> stages;
    for (const auto& m : reply->datas) {
        if (std::find(stages.begin(), stages.end(), m->matchType) == stages.end()) stages.push_back(m->matchType);
        ASSERT_TRUE(m->teamTeamAInstance && m->teamTeamBInstance && m->pitchMatchPitchInstance) << m->matchId;
        EXPECT_FALSE(m->teamTeamAInstance->teamName.empty());
    }
    EXPECT_EQ(stages, (std::vector<std::int64_t>{9, 1, 0}));
    // The server's mark for a time to be decided.
    EXPECT_EQ(call("GET", "apis/championship/getMatches", guest + "&championshipId=801").body["datas"].back()["matchTime"],
              "1970-01-01 08:00:00");
    const json none = call("GET", "apis/championship/getMatches", guest + "&championshipId=9").body;
    EXPECT_TRUE(none["datas"].empty());
}

TEST_F(DemoServerTest, ChampionshipListsPageFilterSearchAndFollow) {
    const std::string path = "apis/championship/getChampionshipsByFilter";
    const auto ids = [](const json& body) {
        std::vector<std::int64_t> out;
        for (const auto& c : body["datas"]) out.push_back(c["championshipId"]);
        return out;
    };
    const json all = call("GET", path, captain + "&start=0&count=5&filter=0").body;
    EXPECT_EQ(ids(all), (std::vector<std::int64_t>{801, 802, 803, 804, 805}));
    EXPECT_TRUE(WrappersChampionship::objectFromJSON(all.dump()));
    EXPECT_EQ(all["datas"][0]["isFollow"], 1);
    EXPECT_FALSE(all["datas"][0].contains("matches"));
    EXPECT_EQ(call("GET", path, guest + "&start=0&count=5&filter=0").body["datas"][0]["isFollow"], 0);
    EXPECT_EQ(ids(call("GET", path, captain + "&start=5&count=5&filter=0").body), std::vector<std::int64_t>{806});
    EXPECT_EQ(ids(call("GET", path, captain + "&start=0&count=5&filter=1").body),
              (std::vector<std::int64_t>{801, 802, 805}));
    EXPECT_EQ(ids(call("GET", path, captain + "&userId=1001&start=0&count=5").body),
              (std::vector<std::int64_t>{801, 802, 806}));
    EXPECT_EQ(ids(call("GET", "apis/search/allChampionship", captain + "&keyword=%E6%9D%AF").body),
              (std::vector<std::int64_t>{802, 804, 805}));

    EXPECT_EQ(call("PUT", "apis/championship/championFollow/803", captain).body["status"], 1);
    EXPECT_EQ(call("GET", path, captain + "&start=0&count=5&filter=0").body["datas"][2]["isFollow"], 1);
    EXPECT_EQ(call("DELETE", "apis/championship/cancelFollow/803", captain).body["status"], 1);
    EXPECT_EQ(call("GET", path, captain + "&start=0&count=5&filter=0").body["datas"][2]["isFollow"], 0);
    EXPECT_EQ(call("PUT", "apis/championship/championFollow/803", guest).body["status"], -1);
}

TEST_F(DemoServerTest, TheDiscoverBannerAndThePhoneListSearchesPage) {
    const json banner = call("GET", "apis/discover/activityGraph", guest).body;
    const std::string picture = banner["data"]["activityGraph"];
    const std::string link = banner["data"]["webLink"];
    EXPECT_EQ(client->Get(("/" + picture).c_str())->status, 200);
    ASSERT_EQ(link.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(client->Get(link.substr(link.find('/', 7)).c_str())->status, 200);

    const std::string phones = "13800138001|13800138002|13800138003";
    const auto count = [&](const char* path, const std::string& paging) {
        return call("POST", path, "", "phoneList=" + phones + "&" + paging).body["datas"].size();
    };
    EXPECT_EQ(count("apis/search/user", "start=0&count=20"), 3u);
    EXPECT_EQ(count("apis/search/user", "start=0&count=2"), 2u);
    EXPECT_EQ(count("apis/search/user", "start=2&count=2"), 1u);
    const auto teams = count("apis/search/team", "start=0&count=20");
    EXPECT_GE(teams, 1u);
    EXPECT_EQ(count("apis/search/team", "start=" + std::to_string(teams) + "&count=20"), 0u);
    EXPECT_TRUE(WrappersUser::objectFromJSON(call("POST", "apis/search/user", "", "phoneList=" + phones + "&start=0&count=20").text));
}

TEST_F(DemoServerTest, RankingsArePagedByFilterWithTheOwnEntry) {
    auto names = [&](const char* path, const std::string& query) {
        std::vector<std::string> out;
        const json body = call("GET", path, captain + query).body;
        EXPECT_EQ(body["status"], 1);
        EXPECT_TRUE(body["myRanking"].contains("ranking")) << path;
        for (const auto& row : body["datas"]) {
            EXPECT_FALSE(row.contains("filters"));
            out.push_back(row.value("teamName", row.value("userName", "")));
        }
        return out;
    };
    EXPECT_EQ(names("apis/discover/team/ranking/match", "&filter=1&start=0&count=20"),
              (std::vector<std::string>{"星河FC", "海风竞技", "青松联队"}));
    EXPECT_EQ(names("apis/discover/team/ranking/match", "&filter=2&start=0&count=20"),
              (std::vector<std::string>{"星河FC"}));
    EXPECT_EQ(names("apis/discover/team/ranking/clockScore", "&filter=1&start=1&count=1"),
              (std::vector<std::string>{"海风竞技"}));
    EXPECT_EQ(names("apis/discover/player/ranking/assist", "&filter=3&start=0&count=20"),
              (std::vector<std::string>{"李明轩", "刘一鸣", "王浩然"}));
    EXPECT_TRUE(names("apis/discover/player/ranking/goal", "&filter=1&start=20&count=20").empty());
    EXPECT_FALSE(call("GET", "apis/discover/team/ranking/match", guest + "&filter=1&start=0&count=20")
                     .body["myRanking"]
                     .contains("ranking"));
}

// A board's figures are those the team and player pages show.
TEST_F(DemoServerTest, RankingsShowTheFiguresOfTheTeamsAndPlayersThemselves) {
    const json teams = call("GET", "apis/discover/team/ranking/match", captain + "&filter=1&start=0&count=20").body;
    for (const auto& row : teams["datas"]) {
        const json info = call("GET", "apis/team/getTeamInfoById", captain + "&teamId=" + row["teamId"].dump()).body;
        EXPECT_EQ(row["memberCount"], 1 + info["admins"].size() + info["members"].size()) << row.dump();
        EXPECT_EQ(row["matchCount"], info["matchNumber"]) << row.dump();
    }
    EXPECT_EQ(teams["myRanking"], json::parse(R"({"name": "星河FC", "imageUrl": "images/teams/1.png", "usersId": 1,
                                                  "property": "24", "ranking": 1})"));
    const json players = call("GET", "apis/discover/player/ranking/goal", member + "&filter=1&start=0&count=20").body;
    for (const auto& row : players["datas"]) {
        const json page = call("GET", "api/v1/users/" + row["usersId"].dump(), member).body;
        EXPECT_EQ(row["userGoal"], page["playerData"].value("goalCount", 0)) << row.dump();
        EXPECT_EQ(row["assistCount"], page["playerData"].value("assists", 0)) << row.dump();
    }
    const json attends = call("GET", "apis/discover/player/ranking/attend", member + "&filter=1&start=0&count=3").body;
    EXPECT_EQ(attends["datas"][0]["attendCount"], 22 + 2) << "陈志远 in both his teams";
    EXPECT_EQ(players["myRanking"]["name"], "王浩然");
    EXPECT_EQ(players["myRanking"]["property"], "8");
    EXPECT_EQ(players["myRanking"]["ranking"], 2);
}

TEST_F(DemoServerTest, SigningUpChangesWhatTheMatchReplySays) {
    json before = match(501, otherTeamCaptain)["data"];
    EXPECT_EQ(before["userState"], 404);
    EXPECT_EQ(before["hasSignUp"], 0);
    EXPECT_EQ(before["signUpCount"], 2);

    const std::string form = otherTeamCaptain + "&teamId=1&userId=1004&matchId=501";
    EXPECT_EQ(call("POST", "apis/matches/501/users/1004", "", form).body["status"], 1);
    json after = match(501, otherTeamCaptain)["data"];
    EXPECT_EQ(after["userState"], 0);
    EXPECT_EQ(after["hasSignUp"], 1);
    EXPECT_EQ(after["signUpCount"], 3);
    // Another viewer sees the count move but keeps their own state.
    EXPECT_EQ(match(501, member)["data"]["userState"], 1);
    EXPECT_EQ(match(501, member)["data"]["signUpCount"], 3);

    EXPECT_EQ(call("DELETE", "apis/matches/501/users/1004", otherTeamCaptain + "&reason=%E5%8A%A0%E7%8F%AD").body["status"], 1);
    after = match(501, otherTeamCaptain)["data"];
    EXPECT_EQ(after["userState"], 2);
    EXPECT_EQ(after["leaveCount"], 1);
    bool reasonShown = false;
    for (const auto& m : after["memberList"])
        if (m["usersId"] == 1004) reasonShown = m.value("leaveReason", "") == "加班";
    EXPECT_TRUE(reasonShown);
}

TEST_F(DemoServerTest, MembersWithoutAnAnswerAreTheOthersAndTheHubChecksInTheViewer) {
    json data = match(501, captain)["data"];
    std::vector<int> listed, others;
    for (const auto& m : data["memberList"]) listed.push_back(m["usersId"]);
    for (const auto& m : data["otherTeamMembers"]) others.push_back(m["usersId"]);
    EXPECT_EQ(listed, (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(others, (std::vector<int>{1004}));
    EXPECT_EQ(data["signUpCount"], 2);
    EXPECT_EQ(data["playerList"].size(), 2u);

    EXPECT_EQ(call("GET", "apis/championship/upDataMatchState", captain + "&matchId=501&userId=1001").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/championship/upDataMatchState", guest + "&matchId=501").body["status"], -1);
    // Held in a local: a range over a member of a temporary would outlive it.
    const auto after = match(501, captain);
    ASSERT_FALSE(after["data"]["memberList"].empty());
    for (const auto& m : after["data"]["memberList"])
        EXPECT_EQ(m["hasAttend"], m["usersId"] == 1001 ? 1 : 0) << m["usersId"];
}

TEST_F(DemoServerTest, OnlyTheMemberOrTheTeamsManagersChangeAMembersState) {
    const struct {
        const char* method;
        std::string who;
        const char* path;
        int status;
        int stateAfter;  // of the path's member in match 501, as the captain sees the member list
    } cases[] = {
        {"PUT", member, "apis/matches/501/users/1001", -1, 0},    // a member for the captain
        {"POST", guest, "apis/matches/501/users/1003", -1, 1},    // nobody logged in
        {"POST", captain, "apis/matches/501/users/1003", 1, 0},   // the captain for a member
        {"DELETE", member, "apis/matches/501/users/1003", 1, 3},  // withdrawing without a reason
        {"POST", captain, "apis/matches/501/users/1005", -1, 404},  // not in the team
        {"POST", captain, "apis/matches/999/users/1001", -1, 0},  // no such match
    };
    for (const auto& c : cases) {
        const Reply r = c.method == std::string("DELETE") ? call(c.method, c.path, c.who) : call(c.method, c.path, "", c.who);
        EXPECT_EQ(r.body.value("status", 0), c.status) << c.method << " " << c.path;
        const std::string path = c.path;
        const int userId = std::stoi(path.substr(path.rfind('/') + 1));
        int state = 404;
        const json seen = match(501, captain);
        for (const auto& m : seen["data"]["memberList"])
            if (m["usersId"] == userId) state = m["matchState"];
        EXPECT_EQ(state, c.stateAfter) << c.method << " " << c.path;
    }
}

TEST_F(DemoServerTest, ACaptainChecksInOthersAndCancelsAnswers) {
    // A member's `key` in the match as the captain sees it.
    auto valueOf = [&](int userId, const char* key) {
        const json data = match(501, captain)["data"];
        for (const char* list : {"memberList", "otherTeamMembers"})
            for (const auto& m : data[list])
                if (m["usersId"] == userId) return m[key].get<int>();
        return -1;
    };
    auto attended = [&](int userId) { return valueOf(userId, "hasAttend"); };
    EXPECT_EQ(call("PUT", "apis/matches/501/attend/1004", "", member + "&cancel=0").body["status"], -1);
    EXPECT_EQ(attended(1004), 0);
    EXPECT_EQ(call("PUT", "apis/matches/501/attend/1004", "", captain + "&cancel=0").body["status"], 1);
    EXPECT_EQ(attended(1004), 1);
    EXPECT_EQ(call("PUT", "apis/matches/501/attend/1004", "", captain + "&cancel=1").body["status"], 1);
    EXPECT_EQ(attended(1004), 0);
    EXPECT_EQ(call("PUT", "apis/matches/501/attend/1005", "", captain + "&cancel=0").body["status"], -1);

    // A late mark checks the member in as late; undoing the check-in drops both.
    auto late = [&](int userId) { return valueOf(userId, "attendState"); };
    EXPECT_EQ(late(1004), 0);
    EXPECT_EQ(call("POST", "apis/matches/501/beLated/1004", "", member).body["status"], -1);
    EXPECT_EQ(call("POST", "apis/matches/501/beLated/1004", "", captain).body["status"], 1);
    EXPECT_EQ(attended(1004), 1);
    EXPECT_EQ(late(1004), 1);
    EXPECT_EQ(call("PUT", "apis/matches/501/attend/1004", "", captain + "&cancel=1").body["status"], 1);
    EXPECT_EQ(attended(1004), 0);
    EXPECT_EQ(late(1004), 0);

    const struct {
        std::string who;
        const char* path;
        int status;
    } cancels[] = {
        {member, "apis/matches/501/cancel/1002/0", -1},   // not a manager
        {captain, "apis/matches/501/cancel/1002/1", -1},  // the answer has changed since
        {captain, "apis/matches/501/cancel/1002/0", 1},
    };
    for (const auto& c : cancels) EXPECT_EQ(call("POST", c.path, "", c.who + "&teamId=1").body["status"], c.status) << c.path;
    std::vector<int> others;
    const json after = match(501, captain);
    for (const auto& m : after["data"]["otherTeamMembers"]) others.push_back(m["usersId"]);
    EXPECT_EQ(others, (std::vector<int>{1002, 1004}));
}

TEST_F(DemoServerTest, APasswordResetAndAPhoneChangeNeedTheDemoCode) {
    const std::string code = FixtureStore::kDemoResetCode;
    EXPECT_EQ(call("GET", "account/getResetToken", guest + "&telphone=13900000000&uuid=u").body["status"], -3);
    const json token = call("GET", "account/getResetToken", guest + "&telphone=13800138001&uuid=u").body;
    EXPECT_EQ(token["status"], 0);
    EXPECT_EQ(token["msg"], "reset-13800138001,demo");

    const std::string digest = sha1("newpass99");
    const std::string form = guest + "&telphone=13800138001&Token=reset-13800138001&newUserPass=" + digest;
    EXPECT_EQ(call("POST", "account/resetPassword", "", form + "&code=111111").body["status"], -1);
    EXPECT_EQ(call("POST", "account/resetPassword", "", guest + "&telphone=13800138001&Token=reset-13800138001"
                                                            "&newUserPass=newpass99&code=" + code).body["status"], -1)
        << "only a digest is taken";
    EXPECT_EQ(call("POST", "account/resetPassword", "", form + "&code=" + code).body["status"], 0);
    EXPECT_EQ(call("GET", "account/login", guest + "&phone=13800138001&password=" + digest).body["status"], 1);

    const struct {
        std::string session;
        const char* form;
        json status;
    } rebinds[] = {
        {guest, "newPhone=13912345678&code=246810&token=sms-13912345678", -1},
        {captain, "newPhone=13800138004&code=246810&token=sms-13800138004", -1},  // another user's number
        {captain, "newPhone=13912345678&code=111111&token=sms-13912345678", -1},
        {captain, "newPhone=13912345678&code=246810&token=sms-13700000000", -1},
        {captain, "newPhone=13912345678&code=246810&token=sms-13912345678", "1"},
    };
    for (const auto& r : rebinds)
        EXPECT_EQ(call("POST", "account/reBind", "", r.session + "&" + r.form).body["status"], r.status) << r.form;
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1001").body["data"]["telphone"], "13912345678");
}

TEST_F(DemoServerTest, MarkingAMessageReadLowersTheUnreadCount) {
    EXPECT_EQ(call("GET", "apis/message/unread", captain + "&userId=1001").body["data"], 5);
    // Nobody marks another user's message.
    EXPECT_EQ(call("GET", "apis/message/readMessage", otherTeamCaptain + "&messageId=801&messageState=1").body["status"], -1);
    EXPECT_EQ(call("GET", "apis/message/readMessage", captain + "&messageId=801&messageState=1").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/message/unread", captain + "&userId=1001").body["data"], 4);

    const json all = call("GET", "apis/message/getAll", captain).body;
    ASSERT_EQ(all["datas"].size(), 9u);
    EXPECT_EQ(all["total"], 9);
    EXPECT_EQ(all["datas"][0]["messageState"], 1);
    EXPECT_EQ(all["datas"][1]["messageState"], 0);
    // The details travel as JSON text, as the client reads them.
    const json content = json::parse(all["datas"][1]["messageContent"].get<std::string>());
    EXPECT_EQ(content["matchId"], 501);

    EXPECT_EQ(call("POST", "apis/message/batchRead", "", captain + "&ids=802,803").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/message/unread", captain + "&userId=1001").body["data"], 3);
    EXPECT_EQ(call("POST", "apis/message/delete", "", captain + "&ids=803").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/message/getAll", captain).body["datas"].size(), 8u);
    EXPECT_EQ(call("POST", "apis/message/delete", "", captain + "&ids=8x").body["status"], -1);
}

TEST_F(DemoServerTest, MessagesCoverEveryCategoryAndATeamsRequestsReachItsManagers) {
    // The message centre's five categories, by message type.
    const std::vector<std::set<int>> categories = {{3, 4, 64}, {1, 5, 6}, {21, 31, 32, 33, 34}, {68}, {41, 42, 43, 44, 62}};
    std::vector<int> perCategory(categories.size(), 0);
    const json all = call("GET", "apis/message/getAll", captain).body;
    for (const auto& m : all["datas"])
        for (std::size_t c = 0; c < categories.size(); ++c) perCategory[c] += categories[c].count(m["messageType"].get<int>());
    for (std::size_t c = 0; c < categories.size(); ++c) EXPECT_GT(perCategory[c], 0) << "category " << c;

    // The join request to the team reaches its manager too, but no plain member.
    const auto ids = [&](const std::string& who) {
        std::set<int> out;
        const json reply = call("GET", "apis/message/getAll", who).body;
        for (const auto& m : reply["datas"]) out.insert(m["messageId"].get<int>());
        return out;
    };
    EXPECT_TRUE(ids(session(1002, "tk-1002-b81d44")).count(801));
    EXPECT_FALSE(ids(member).count(801));
    EXPECT_TRUE(ids(guest).empty());
}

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
    EXPECT_EQ(call("GET", "apis/user/getUserClockState", guest).body["status"], -1);
}

TEST_F(DemoServerTest, AMemberSwitchesTheirMainTeamAmongTheirOwnTeams) {
    // 赵子豪 plays for 星河FC and leads 青松联队, his main team.
    EXPECT_EQ(call("GET", "api/v1/users/1004", otherTeamCaptain + "&user_id=1004").body["data"]["userBelongToMainTeam"], 2);
    EXPECT_EQ(call("PUT", "api/v1/user/home_team/3", "", otherTeamCaptain).body["status"], -1);  // not his team
    EXPECT_EQ(call("PUT", "api/v1/user/home_team/1", "", guest).body["status"], -1);
    EXPECT_EQ(call("PUT", "api/v1/user/home_team/1", "", otherTeamCaptain).body["status"], 1);
    EXPECT_EQ(call("GET", "api/v1/users/1004", otherTeamCaptain + "&user_id=1004").body["data"]["userBelongToMainTeam"], 1);
}

TEST_F(DemoServerTest, TheCaptainsTeamListShowsBothTeamsAndFollowsHisSwitch) {
    // 陈志远 leads 星河FC, his main team, and plays for 青松联队.
    const json teams = call("GET", "apis/team/getMineTeam", captain + "&userId=1001").body["datas"];
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0]["teamTeamMembersTeamInstance"]["teamName"], "星河FC");
    EXPECT_EQ(teams[0]["teamMembersType"], 1);
    EXPECT_EQ(teams[1]["teamTeamMembersTeamInstance"]["teamName"], "青松联队");
    EXPECT_EQ(teams[1]["teamMembersType"], 0);
    EXPECT_EQ(call("PUT", "api/v1/user/home_team/2", "", captain).body["status"], 1);
    EXPECT_EQ(call("GET", "api/v1/users/1001", captain + "&user_id=1001").body["data"]["userBelongToMainTeam"], 2);
    EXPECT_EQ(call("PUT", "api/v1/user/home_team/3", "", captain).body["status"], -1);
}

TEST_F(DemoServerTest, FollowedPlayersDecodeWithoutTheirSecrets) {
    const json reply = call("GET", "apis/discover/getFollwedUsers", captain).body;
    ASSERT_EQ(reply["datas"].size(), 4u);
    EXPECT_EQ(reply["datas"][0]["userName"], "李明轩");
    for (const auto& u : reply["datas"]) {
        for (const char* secret : {"token", "rcToken", "passwordDigest", "follows", "clock"})
            EXPECT_FALSE(u.contains(secret)) << secret;
        EXPECT_NE(ModelUser::objectFromJSON(u.dump()), nullptr);
    }
    EXPECT_EQ(call("GET", "apis/discover/getFollwedUsers", guest).body["status"], -1);
}

TEST_F(DemoServerTest, FollowedTeamsAndChampionshipsCarryWhatTheFollowsPageReads) {
    const json teams = call("GET", "apis/discover/getFollwedTeams", captain).body;
    ASSERT_EQ(teams["datas"].size(), 2u);
    EXPECT_EQ(teams["datas"][0]["teamName"], "青松联队");
    EXPECT_EQ(teams["datas"][0]["captainId"], 1004);
    EXPECT_EQ(teams["datas"][0]["captainName"], "赵子豪");
    EXPECT_TRUE(teams["datas"][0]["memberCount"].is_number_integer());
    EXPECT_EQ(call("GET", "apis/discover/getFollwedTeams", guest).body["status"], -1);

    const auto followed = [&] { return call("GET", "apis/championship/championFollows", captain).body["datas"]; };
    const std::size_t before = followed().size();
    ASSERT_GT(before, 0u);
    const auto first = followed()[0]["championshipId"].get<std::int64_t>();
    EXPECT_EQ(followed()[0]["isFollow"], 1);
    const std::string path = "apis/championship/cancelFollow/" + std::to_string(first);
    EXPECT_EQ(call("DELETE", path, captain).body["status"], 1);
    EXPECT_EQ(followed().size(), before - 1);
    EXPECT_EQ(call("GET", "apis/championship/championFollows", guest).body["status"], -1);
}

TEST_F(DemoServerTest, ServesTheWebPagesTheAppOpens) {
    const std::pair<const char*, const char*> pages[] = {
        {"/vantor_api/activity/contribution?teamId=1&login_user_id=1001", "<title>贡献榜</title>"},
        {"/vantor_api/web/match/comments?matchId=503", "<title>球评</title>"},
        {"/vantor_api/web/notice?id=701", "<title>凯沃</title>"},
        {"/guide/kivoranews/?p=2028", "<title>使用指南</title>"},
        {"/about/", "<title>关于我们</title>"},
        {"/kivoranews/", "<title>资讯</title>"},
    };
    for (const auto& [path, title] : pages) {
        const auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path;
        EXPECT_NE(r->body.find(title), std::string::npos) << path;
    }
    EXPECT_EQ(client->Post("/vantor_api/web/notice", "", "text/plain")->status, 404);
}

// The championship's ranking tab: its table from the results played by the demo's clock.
TEST_F(DemoServerTest, AChampionshipsStandingsComeFromItsOwnResults) {
    const base::DateFormatter at("yyyy-MM-dd HH:mm", "Asia/Shanghai");
    struct ClockBack {
        ~ClockBack() { base::setNow(std::nullopt); }
    } clockBack;
    const auto rows = [&] {
        const auto r = client->Get("/vantor_api/pages/jifen?matchChampionshipId=801");
        EXPECT_TRUE(r && r->status == 200);
        std::vector<std::string> out;
        const std::string body = r ? r->body : "";
        EXPECT_NE(body.find("<title>积分榜</title>"), std::string::npos);
        // Place, team, played, won, drawn, lost, for/against, points.
        const std::regex row("<tr><td>([0-9]+)</td><td>([^<]+)</td><td>([0-9]+)</td><td>([0-9]+)</td><td>([0-9]+)</td>"
                             "<td>([0-9]+)</td><td>([0-9]+/[0-9]+)</td><td class=\"n\">([0-9]+)</td></tr>");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
            std::string line;
            for (std::size_t g = 1; g < it->size(); ++g) line += (g > 1 ? " " : "") + (*it)[g].str();
            out.push_back(line);
        }
        return out;
    };
    base::setNow(at.parse("2026-12-16 20:00"));
    // 星河FC 2:1 青松联队, 海风竞技 0:0 星河FC, 青松联队 1:3 海风竞技; the semi-final is still to come.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 海风竞技 2 1 1 0 3/1 4", "2 星河FC 2 1 1 0 2/1 4",
                                                "3 青松联队 2 0 0 2 2/5 0"}));
    base::setNow(at.parse("2027-01-17 12:00"));
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[1], "2 星河FC 3 1 2 0 2/1 5") << "the 0:0 semi-final played";
    const auto none = client->Get("/vantor_api/pages/jifen?matchChampionshipId=999");
    ASSERT_TRUE(none);
    EXPECT_NE(none->body.find("还没有赛完的比赛"), std::string::npos);
}

TEST_F(DemoServerTest, RecordsEveryRequestInOrder) {
    std::vector<std::string> seen;
    server.setObserver([&](const RecordedRequest& r) { seen.push_back(r.path); });
    call("GET", "account/launch", captain + "&lastLaunchTime=0");
    call("POST", "apis/tweet/praise", "", captain + "&usersId=1001&praise=1&tweetId=702");
    call("GET", "no/such/thing");
    client->Get("/images/teams/1.png");

    const auto log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "account/launch");
    EXPECT_EQ(log[0].params.at("lastLaunchTime"), "0");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].path, "apis/tweet/praise");
    EXPECT_EQ(log[1].params.at("tweetId"), "702");  // from the form body
    EXPECT_EQ(log[1].httpStatus, 200);
    EXPECT_EQ(log[2].httpStatus, 404);
    EXPECT_EQ(log[3].path, "images/teams/1.png");
    EXPECT_EQ(seen, (std::vector<std::string>{"account/launch", "apis/tweet/praise", "no/such/thing", "images/teams/1.png"}));
    // The console line hides the session token.
    EXPECT_EQ(describe(log[0]).find("tk-1001"), std::string::npos);
    EXPECT_NE(describe(log[0]).find("login_token=***"), std::string::npos);

    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

TEST(DemoServer, AReplyFilterChangesTheJsonAnswersAsTheClientReceivesThem) {
    DemoServer server{fixtures};
    server.setReplyFilter([](const RecordedRequest& r, OutgoingReply& out) {
        if (r.path == "account/launch") {
            out.status = 502;
            out.body = "<html>bad gateway</html>";
            out.contentType = "text/html";
            out.note = "swapped";
        } else if (r.path == "apis/message/unread" && r.params.at("login_user_id") == "1001") {
            out.cutMidBody = true;
            out.note = "cut";
        } else if (r.path == "apis/user/getUserClockState") {
            out.never = true;
            out.note = "held";
        }
    });
    ASSERT_TRUE(server.start()) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    const std::string api = DemoServer::apiPrefix;

    const auto swapped = client.Get((api + "account/launch?" + captain).c_str());
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->status, 502);
    EXPECT_EQ(swapped->body, "<html>bad gateway</html>");
    EXPECT_EQ(swapped->get_header_value("Content-Type"), "text/html");

    // The whole body is announced and half of it sent: the client is left short.
    const auto whole = client.Get((api + "apis/message/unread?" + member).c_str());
    ASSERT_TRUE(whole);
    const auto cut = client.Get((api + "apis/message/unread?" + captain).c_str());
    EXPECT_TRUE(!cut || cut->body.size() < whole->body.size());

    // Pictures and the filter's untouched answers go out as they are.
    const auto picture = client.Get("/images/teams/1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);

    // A held request gets no answer while the server runs; stopping it lets the request go.
    std::atomic<bool> answered{false};
    std::thread waiting([&] {
        httplib::Client c("127.0.0.1", server.port());
        c.Get((api + "apis/user/getUserClockState?" + captain).c_str());
        answered = true;
    });
    while (server.requestCount() < 5) std::this_thread::yield();
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.inFlight(), 0);  // held on purpose: nothing under way to wait for
    server.stop();
    waiting.join();

    const auto log = server.requests();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].httpStatus, 502);
    EXPECT_NE(describe(log[0]).find(" -- swapped"), std::string::npos);
    EXPECT_NE(describe(log[2]).find(" -- cut"), std::string::npos);
    EXPECT_TRUE(log[3].note.empty());
    EXPECT_EQ(log[4].path, "apis/user/getUserClockState");
    EXPECT_EQ(log[4].note, "held");
}

TEST_F(DemoServerTest, UnknownPathsAnswerTheNotFoundEnvelope) {
    const std::pair<const char*, const char*> cases[] = {
        {"GET", "apis/nothing/here"},
        {"DELETE", "account/launch"},     // a known path with another method
        {"GET", "apis/matches/abc"},      // an id that is no number
        {"GET", "Apis/Team/Index"},       // paths are case-sensitive
        {"GET", ""},
    };
    for (const auto& [method, path] : cases) {
        const Reply r = call(method, path);
        EXPECT_EQ(r.http, 404) << method << " " << path;
        EXPECT_EQ(r.body, (json{{"status", -1}, {"msg", "未知接口"}})) << method << " " << path;
    }
    const auto outside = client->Get("/elsewhere");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404);
    EXPECT_EQ(json::parse(outside->body)["msg"], "未知接口");
}

TEST_F(DemoServerTest, SurvivesMalformedRequests) {
    // A body that is no proper form still reaches the handler, which refuses what it cannot use.
    Reply r = call("POST", "apis/message/delete", "", "%%%&=&ids=%zz&&&");
    EXPECT_EQ(r.http, 200);
    EXPECT_EQ(r.body["status"], -1);
    r = call("GET", "apis/team/getTeamInfoById", "teamId=1e99999999&teamId=%ff");
    EXPECT_EQ(r.body["status"], -1);
    r = call("GET", "apis/matches/99999999999999999999999");
    EXPECT_EQ(r.body["status"], -1);

    const std::string huge(DemoServer::maxBody + 1024, 'a');
    const auto big = client->Post((std::string(DemoServer::apiPrefix) + "apis/utils/upload").c_str(), huge,
                                  "application/octet-stream");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);

    // Bytes that are no HTTP at all, and a request cut off in its headers.
    for (const std::string& bytes : {std::string("\x01\x02 garbage\r\n\r\n", 14),
                                    std::string("GET /vantor_api/account/launch HTTP/1.1\r\nHost: x")}) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        ::shutdown(fd, SHUT_WR);
        char buffer[512];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(fd);
    }

    // Still answering afterwards.
    EXPECT_EQ(call("GET", "account/launch", guest).body["status"], 1);
}

TEST_F(DemoServerTest, IdleKeptAliveConnectionsDoNotStallANewRequest) {
    // The app keeps a connection alive per request thread and per picture download.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 16; ++i) {
        idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.port()));
        idle.back()->set_keep_alive(true);
        ASSERT_TRUE(idle.back()->Get("/images/teams/1.png")) << i;
    }
    httplib::Client fresh("127.0.0.1", server.port());
    fresh.set_read_timeout(2, 0);
    const auto r = fresh.Get("/images/teams/2.png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(DemoServerTest, ServesThePicturesTheFixturesName) {
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    ASSERT_FALSE(feed["datas"].empty());
    std::string path;
    for (const auto& t : feed["datas"])
        if (!t["imgUrl"].get<std::string>().empty()) path = t["imgUrl"].get<std::string>().substr(0, t["imgUrl"].get<std::string>().find(','));
    ASSERT_FALSE(path.empty());
    const auto png = client->Get(("/" + path).c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(png->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Big enough for the largest place a screen gives a server picture (a badge, a photo across
    // the screen) without drawing it scaled up.
    for (const std::string& picture : {"/" + path, std::string("/images/teams/1.png")}) {
        const auto image = ui::Image::decode(client->Get(picture.c_str())->body);
        ASSERT_TRUE(image) << picture;
        EXPECT_GE(image->pixelWidth(), 256) << picture;
        EXPECT_EQ(image->pixelWidth(), image->pixelHeight()) << picture;
    }

    const auto missing = client->Get("/images/not-in-fixtures.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// The feed's rows the screens draw differently: nine and ten photos, a score, a dissolved side,
// no text; and the thumbnail address of a photo.
TEST_F(DemoServerTest, FeedHoldsTheRowsTheScreensDrawDifferently) {
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    std::map<std::int64_t, json> byId;
    for (const auto& t : feed["datas"]) byId[t["tId"].get<std::int64_t>()] = t;
    const auto photos = [&](std::int64_t id) {
        const std::string urls = byId.at(id)["imgUrl"];
        return urls.empty() ? 0 : 1 + static_cast<int>(std::count(urls.begin(), urls.end(), ','));
    };
    ASSERT_TRUE(byId.count(705) && byId.count(706) && byId.count(707) && byId.count(708) && byId.count(709));
    EXPECT_EQ(feed["datas"][0]["tId"], 709) << "newest first";
    EXPECT_EQ(photos(705), 9);
    EXPECT_EQ(photos(706), 10);
    EXPECT_EQ(byId[707]["isScoreEntered"], 1);
    EXPECT_EQ(byId[708]["isTeamBState"], 1);
    EXPECT_EQ(byId[708]["isTeamAState"], 0);
    EXPECT_EQ(byId[704]["isTeamBState"], 0);
    EXPECT_EQ(byId[709]["content"], "");
    const std::string page = byId[708]["contentUrl"];
    ASSERT_EQ(page.rfind(server.origin(), 0), 0u) << page;
    const auto detail = client->Get((page.substr(server.origin().size()) + "?tweetId=708&deviceId=ios").c_str());
    ASSERT_TRUE(detail);
    EXPECT_NE(detail->body.find("<title>动态</title>"), std::string::npos);

    const auto thumb = client->Get("/images/tweets/706-10.png_200");
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->status, 200);
    EXPECT_EQ(thumb->body, client->Get("/images/tweets/706-10.png")->body);
}

// Lists page: the team and feed routes by the cursor of their oldest post, the player's posts by
// start and count; 1001's oldest posts, of four and seven photos, belong to no team.
// The simulator's clock stands at 2026-12-16 20:00 in the phone's zone (GMT+8, as the records
// write times): nothing written, sent or read lies after it.
TEST(DemoFixtures, NoPostCommentOrMessageIsDatedAfterTheDemosClock) {
    constexpr const char* kDemoNow = "2026-12-16 20:00:00";
    const auto load = [](const char* name) {
        std::ifstream in(std::string(fixtures) + "/" + name);
        return json::parse(in);
    };
    struct Dated {
        const char* file;
        std::vector<const char*> keys;
    };
    for (const Dated& d : {Dated{"tweets.json", {"createTime"}}, Dated{"photos.json", {"tweetsCreateTime"}},
                           Dated{"messages.json", {"messageTime", "readTime"}}})
        for (const auto& record : load(d.file)) {
            for (const char* key : d.keys)
                if (record.contains(key)) {
                    EXPECT_LE(record[key].get<std::string>(), kDemoNow) << d.file << " " << record.dump();
                }
            for (const auto& c : record.value("comments", json::array()))
                EXPECT_LE(c["createTime"].get<std::string>(), kDemoNow) << d.file << " " << c.dump();
        }
}

TEST_F(DemoServerTest, PostListsPageByCursorOrByStart) {
    const auto ids = [](const json& reply) {
        std::vector<std::int64_t> out;
        for (const auto& t : reply["datas"]) out.push_back(t["tId"].get<std::int64_t>());
        return out;
    };
    const json team = call("GET", "apis/tweet/getlist/team", captain + "&usersId=0&teamId=1").body;
    EXPECT_EQ(ids(team), (std::vector<std::int64_t>{707, 706, 704, 702, 701}));
    EXPECT_EQ(team["lastUpdateTime"], 20261128182000);
    const json older = call("GET", "apis/tweet/getmore/team", captain + "&usersId=0&teamId=1&lastUpdateTime=20261205100200").body;
    EXPECT_EQ(ids(older), (std::vector<std::int64_t>{701}));
    const json none = call("GET", "apis/tweet/getmore/team", captain + "&usersId=0&teamId=1&lastUpdateTime=20261128182000").body;
    EXPECT_TRUE(ids(none).empty());
    EXPECT_EQ(none["lastUpdateTime"], 0);
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    const json feedMore = call("GET", "apis/tweet/getmore", captain + "&lastUpdateTime=" + feed["lastUpdateTime"].dump()).body;
    EXPECT_TRUE(ids(feedMore).empty()) << "a pull-up repeats no post";

    struct Case {
        const char* query;
        std::vector<std::int64_t> posts;
    };
    for (const Case& c : {Case{"start=0&count=2", {707, 701}}, Case{"start=2&count=2", {710, 711}},
                          Case{"start=4&count=2", {}}, Case{"start=0&count=10", {707, 701, 710, 711}}}) {
        const json own = call("GET", "apis/user/getTweets", captain + "&createUserId=1001&" + c.query).body;
        EXPECT_EQ(ids(own), c.posts) << c.query;
    }
    const json oldest = call("GET", "apis/user/getTweets", captain + "&createUserId=1001&start=2&count=2").body;
    for (const auto& [at, photos] : {std::pair{0, 4}, std::pair{1, 7}}) {
        const std::string urls = oldest["datas"][at]["imgUrl"];
        EXPECT_EQ(std::count(urls.begin(), urls.end(), ',') + 1, photos);
    }
}

TEST(DemoServer, RefusesAFolderWithoutFixtures) {
    DemoServer server("/nonexistent/fixtures");
    EXPECT_FALSE(server.start());
    EXPECT_NE(server.error().find("users.json"), std::string::npos);
}

}  // namespace

// The matches before the schedule list's block of the fixture; the block is paged below.
constexpr int kFirstScheduleBlockId = 601;

TEST_F(DemoServerTest, SchedulesPageByStartAndCountAndSplitByHistory) {
    struct Case {
        std::string path;
        std::string query;
        std::vector<int> ids;
        int total;
    };
    const std::string team = "api/v1/teams/1/matches", user = "api/v1/user/matches";
    const std::vector<Case> cases = {
        {team, "teamId=1&start=0&count=20&history=0", {501, 502}, 26},
        {team, "teamId=1&start=0&count=20&history=1", {506, 505, 503}, 27},
        {team, "teamId=1&start=1&count=1&history=0", {502}, 26},
        {team, "teamId=1&start=20&count=20&history=0", {}, 26},
        {team, "teamId=1", {501, 502, 503, 505, 506}, 53},
        // A member of two teams: both teams' matches, soonest first.
        {user, "start=0&count=20&history=0", {501, 504, 502}, 27},
        {user, "start=0&count=2&history=0", {501, 504}, 27},
        {user, "start=2&count=2&history=0", {502}, 27},
        // The past, latest first.
        {user, "start=0&count=20&history=1", {506, 505, 503}, 27},
        {user, "start=1&count=20&history=1", {505, 503}, 27},
        // The past-match picker's pages: start and start + 10.
        {"apis/matches/getlist", "start=0&count=10", {506, 505, 503}, 27},
        {"apis/matches/getlist", "start=10&count=20", {}, 27},
    };
    for (const auto& c : cases) {
        const Reply r = call("GET", c.path, otherTeamCaptain + "&" + c.query);
        ASSERT_EQ(r.http, 200) << c.path << "?" << c.query;
        EXPECT_EQ(r.body["status"], 1);
        std::vector<int> ids;
        for (const auto& m : r.body["datas"])
            if (m["matchId"].get<int>() < kFirstScheduleBlockId) ids.push_back(m["matchId"].get<int>());
        EXPECT_EQ(ids, c.ids) << c.path << "?" << c.query;
        EXPECT_EQ(r.body["total"], c.total) << c.path << "?" << c.query;
        EXPECT_EQ(r.body["count"], r.body["datas"].size()) << c.path << "?" << c.query;
    }
}

// Enough of the captain's team's matches for two pages of 20 on either tab of the schedule list,
// each page in its tab's order and on the right side of now.
TEST_F(DemoServerTest, TheTeamScheduleHasTwoPagesOfEitherTab) {
    for (const char* history : {"0", "1"}) {
        SCOPED_TRACE(history);
        std::vector<std::string> times;
        std::vector<std::size_t> pageSizes;
        for (int start : {0, 20, 40}) {
            const Reply r = call("GET", "api/v1/teams/1/matches",
                                 captain + "&teamId=1&count=20&history=" + history + "&start=" + std::to_string(start));
            ASSERT_EQ(r.body["status"], 1);
            pageSizes.push_back(r.body["datas"].size());
            for (const auto& m : r.body["datas"]) {
                times.push_back(m["matchTime"].get<std::string>());
                EXPECT_EQ(m["matchRunState"].get<int>() == 0, std::string(history) == "0") << m["matchId"];
                EXPECT_EQ(m["teamTeamAInstance"]["teamName"], "星河FC");
            }
        }
        // A full page, part of a second, then nothing.
        ASSERT_EQ(pageSizes.size(), 3u);
        EXPECT_EQ(pageSizes[0], 20u);
        EXPECT_GT(pageSizes[1], 0u);
        EXPECT_LT(pageSizes[1], 20u);
        EXPECT_EQ(pageSizes[2], 0u);
        auto ordered = times;
        if (std::string(history) == "0") std::sort(ordered.begin(), ordered.end());
        else std::sort(ordered.begin(), ordered.end(), std::greater<>());
        EXPECT_EQ(times, ordered);
    }
}

TEST_F(DemoServerTest, TheTeamBookPagesItsUnitsAndShowsThePeopleOfAFeeItem) {
    const json first = call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body;
    EXPECT_EQ(first["status"], 1);
    ASSERT_EQ(first["datas"].size(), 20u);
    EXPECT_FALSE(first["datas"][0].contains("feeList"));
    std::set<std::string> months;
    for (const auto& u : first["datas"]) months.insert(u["date"].get<std::string>().substr(5, 2));
    EXPECT_EQ(months.size(), 2u);
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds", captain + "&start=20&count=20").body["datas"].size(), 10u);
    EXPECT_TRUE(call("GET", "api/v1/teams/1/funds", captain + "&start=40&count=20").body["datas"].empty());
    EXPECT_EQ(call("GET", "api/v1/teams/3/funds", captain + "&start=0&count=20").body["status"], -1);

    const json item = call("GET", "api/v1/teams/1/funds/701", member).body;
    ASSERT_EQ(item["status"], 1);
    EXPECT_EQ(item["data"]["type"], 0);
    std::set<int> states;
    for (const auto& f : item["data"]["feeList"]) states.insert(f["state"].get<int>());
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds/1", member).body["status"], -1);

    const json arrears = call("GET", "api/v1/teams/1/funds/arrearage", captain).body;
    ASSERT_FALSE(arrears["data"].empty());
    EXPECT_EQ(arrears["data"][0]["state"], 1);
}

// Every figure of the book follows from its units and their people, each time it is asked.
TEST_F(DemoServerTest, TheBooksFiguresAddUpFromItsUnitsAndPeople) {
    const auto overview = [&] { return call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body; };
    const auto figures = [](const json& o) {
        std::vector<std::string> out;
        for (const char* key : {"balance", "income", "payout", "notReceived", "mine_balance"})
            out.push_back(o[key].get<std::string>());
        return out;
    };
    // 3 sponsorships, 3 rewards and the fees paid; 18 expenses; the fees still owed; his six fees.
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1720", "7850", "-6130", "700", "300"}));
    const json item = call("GET", "api/v1/teams/1/funds/701", captain).body["data"];
    EXPECT_EQ(item["amount"], 150) << "three of five paid 50";
    EXPECT_EQ(item["done"], "3");
    EXPECT_EQ(item["undone"], "2");
    EXPECT_EQ(item["due"], "100");
    EXPECT_EQ(item["average"], "50");

    // A sponsorship of 150 and an expense of 100 move the totals.
    call("POST", "api/v1/teams/1/funds", captain, "type=2&amount=150&description=x&date=2016-6-1");
    call("POST", "api/v1/teams/1/funds", captain, "type=5&amount=-100.5&description=y&date=2016-6-1");
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1769.5", "8000", "-6230.5", "700", "300"}));

    // 100 shared among three: each owes 33.33, and the item, the book and each member say so.
    const json shares = json::array({{{"userId", 1001}, {"name", "陈志远"}, {"amount", "33.33"}, {"state", 1}},
                                     {{"userId", 1003}, {"name", "王浩然"}, {"amount", "33.33"}, {"state", 1}},
                                     {{"userId", 1004}, {"name", "赵子豪"}, {"amount", "33.33"}, {"state", 1}}});
    const std::string target = std::string(DemoServer::apiPrefix) + "api/v1/teams/1/funds?" + captain +
                               "&type=0&amount=100&description=z&date=2016-6-2";
    ASSERT_TRUE(client->Post(target.c_str(), shares.dump(), "application/json"));
    const json shared = overview()["datas"][0];
    EXPECT_EQ(shared["amount"], 0);
    EXPECT_EQ(shared["due"], "99.99");
    EXPECT_EQ(shared["average"], "33.33");
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1769.5", "8000", "-6230.5", "799.99", "333.33"}));
    const json memberBook = call("GET", "api/v1/teams/1/funds", member + "&start=0&count=1").body;
    EXPECT_EQ(memberBook["mine_balance"], "333.33") << "王浩然's six fees and his share";
    const json memberFees = call("GET", "api/v1/user/fees", member + "&start=0&count=20").body["datas"];
    ASSERT_EQ(memberFees.size(), 7u);
    EXPECT_EQ(memberFees[0]["amount"], "33.33");

    // Paying a share and dropping another: the item's and the book's figures follow.
    const auto fees = call("GET", "api/v1/teams/1/funds/" + std::to_string(shared["id"].get<int>()), captain)
                          .body["data"]["feeList"];
    const std::string unit = "api/v1/teams/1/funds/" + std::to_string(shared["id"].get<int>()) + "/fees/";
    call("PUT", unit + std::to_string(fees[0]["id"].get<int>()), captain);
    call("DELETE", unit + std::to_string(fees[1]["id"].get<int>()), captain);
    EXPECT_EQ(overview()["datas"][0]["amount"], 33.33);
    EXPECT_EQ(overview()["datas"][0]["due"], "33.33");
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1802.83", "8033.33", "-6230.5", "733.33", "333.33"}));

    // The arrears list sums what each member owes, once a member, in the book's order.
    const json arrears = call("GET", "api/v1/teams/1/funds/arrearage", captain).body["data"];
    std::vector<std::pair<std::int64_t, std::string>> owed;
    for (const auto& a : arrears) owed.emplace_back(a["userId"].get<std::int64_t>(), a["amount"].get<std::string>());
    EXPECT_EQ(owed, (std::vector<std::pair<std::int64_t, std::string>>{{1004, "33.33"}, {1003, "50"}, {1001, "100"}, {1002, "250"}}));
}

TEST_F(DemoServerTest, NewUnitsAndTheirPeopleStayInTheBook) {
    const auto postJson = [&](const std::string& path, const std::string& query, const json& body) {
        const std::string target = std::string(DemoServer::apiPrefix) + path + "?" + query;
        auto r = client->Post(target.c_str(), body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    };
    const auto units = [&] { return call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=40").body["datas"]; };
    const std::size_t before = units().size();

    // A sponsorship as a form; an expense with its minus; members may not add.
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", captain, "type=2&amount=300&description=A%26B%3DC&date=2016-6-1")
                  .body["status"], 1);
    json top = units()[0];
    EXPECT_EQ(top["description"], "A&B=C");
    EXPECT_EQ(top["amount"], 300);
    EXPECT_EQ(top["date"], "2016-06-01 00:00:00");
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", captain, "type=5&amount=-45&description=x&date=2016-6-2")
                  .body["status"], 1);
    EXPECT_EQ(units()[0]["amount"], -45);
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", member, "type=2&amount=1&description=x&date=2016-6-2")
                  .body["status"], -1);

    // A fee item: the query and its people; then more people on it.
    const json people = json::array({{{"userId", 1002}, {"name", "李明轩"}, {"amount", "50"}, {"state", 0}},
                                     {{"userId", 0}, {"name", "外援"}, {"amount", "33.33"}, {"state", 1}}, "x"});
    EXPECT_EQ(postJson("api/v1/teams/1/funds", captain + "&type=0&amount=50&description=六月&date=2016-6-3", people)["status"],
              1);
    const auto id = units()[0]["id"].get<int>();
    const auto fund = [&] { return call("GET", "api/v1/teams/1/funds/" + std::to_string(id), captain).body["data"]; };
    EXPECT_EQ(fund()["feeList"].size(), 2u);
    EXPECT_EQ(fund()["done"], "1");
    EXPECT_EQ(fund()["due"], "33.33");
    EXPECT_EQ(fund()["amount"], 50) << "what has been collected";
    EXPECT_EQ(postJson("api/v1/teams/1/funds/" + std::to_string(id) + "/fees",
                       captain + "&amount=50&description=六月&date=2016-06-03",
                       json::array({{{"userId", 1003}, {"name", "王浩然"}, {"amount", "50"}, {"state", 1}}}))["status"],
              1);
    EXPECT_EQ(fund()["feeList"].size(), 3u);
    EXPECT_EQ(fund()["undone"], "2");
    EXPECT_EQ(postJson("api/v1/teams/1/funds/702/fees", captain + "&amount=1", json::array())["status"], -1)
        << "not a fee item";
    EXPECT_EQ(units().size(), before + 3);
}

TEST_F(DemoServerTest, TheCaptainChangesTheBookUntilTheServerStops) {
    const auto fund701 = [&] { return call("GET", "api/v1/teams/1/funds/701", captain).body["data"]; };
    const auto stateOf = [](const json& unit, int feeId) {
        for (const auto& f : unit["feeList"])
            if (f["id"] == feeId) return f["state"].get<int>();
        return -1;
    };
    // A member may change nothing.
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/9012", member).body["status"], -1);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", member).body["status"], -1);
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", member, "userIds=1003").body["status"], -1);

    // A confirmed fee is paid; a dropped one is gone; the counts and the amount owed follow.
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/9012", captain).body["status"], 1);
    EXPECT_EQ(stateOf(fund701(), 9012), 0);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/701/fees/9019", captain).body["status"], 1);
    EXPECT_EQ(stateOf(fund701(), 9019), -1);
    EXPECT_EQ(fund701()["undone"], "0");
    EXPECT_EQ(fund701()["due"], "0");
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/1", captain).body["status"], -1);

    // A deleted unit leaves the list.
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", captain).body["status"], 1);
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds/702", captain).body["status"], -1);
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body["datas"][1]["id"], 703);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", captain).body["status"], -1);

    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", captain, "userIds=1003,1002").body["status"], 1);
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", captain, "userIds=").body["status"], -1);
}

TEST_F(DemoServerTest, TheUsersOwnFeesPaidAndUnpaid) {
    const json fees = call("GET", "api/v1/user/fees", captain + "&start=0&count=20").body;
    ASSERT_EQ(fees["status"], 1);
    ASSERT_EQ(fees["datas"].size(), 6u);
    std::set<int> states;
    for (const auto& f : fees["datas"]) states.insert(f["state"].get<int>());
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_TRUE(call("GET", "api/v1/user/fees", captain + "&start=20&count=20").body["datas"].empty());
    // Every member's fees come from the book: 王浩然 is on the same six items.
    EXPECT_EQ(call("GET", "api/v1/user/fees", member + "&start=0&count=20").body["datas"].size(), 6u);
    EXPECT_EQ(call("GET", "api/v1/user/fees", guest).body["status"], -1);
}

// --- Match results -----------------------------------------------------------------------------

namespace {

// The score sheet's events go as a JSON body, the score and the session in the query.
json putEvents(httplib::Client& client, int matchId, const std::string& query, const std::string& body) {
    const std::string target =
        std::string(DemoServer::apiPrefix) + "apis/matches/" + std::to_string(matchId) + "/events?" + query;
    httplib::Result r = client.Put(target.c_str(), body, "application/json");
    return r ? json::parse(r->body, nullptr, false) : json();
}

json event(const char* userId, const char* type, const char* minute) {
    return {{"matchEventUserId", userId}, {"matchEventMatchId", "506"}, {"eventType", type},
            {"matchEventDesc", ""},       {"matchEventTime", minute},   {"matchEventTeamId", "1"}};
}

TEST_F(DemoServerTest, TheScoreSheetsEventsAreKeptAndReadBackWithTheScore) {
    const Reply none = call("GET", "apis/matches/506/events", captain);
    ASSERT_EQ(none.http, 200);
    EXPECT_EQ(none.body["status"], 1);
    EXPECT_EQ(none.body["datas"], json::array());

    struct Refusal {
        const char* what;
        int matchId;
        std::string query;
        json body;
        int status;
    };
    const json goal = event("1002", "3", "23");
    const std::vector<Refusal> refusals = {
        {"a member who does not manage the team", 506, member + "&aScore=1&bScore=0", json::array({goal}), -1},
        {"nobody logged in", 506, guest + "&aScore=1&bScore=0", json::array({goal}), -1},
        {"no such match", 999, captain + "&aScore=1&bScore=0", json::array({goal}), -2},
        {"a game not started", 501, captain + "&aScore=1&bScore=0", json::array(), -3},
        {"a score that is no number", 506, captain + "&aScore=x&bScore=0", json::array({goal}), -3},
        {"a body that is no list", 506, captain + "&aScore=1&bScore=0", json{{"events", 1}}, 0},
        {"an unknown kind of event", 506, captain + "&aScore=1&bScore=0", json::array({event("1002", "9", "1")}), 0},
        {"a minute that is no number", 506, captain + "&aScore=1&bScore=0", json::array({event("1002", "3", "x")}), 0},
        {"a player not signed up", 506, captain + "&aScore=1&bScore=0", json::array({event("1004", "3", "5")}), 0},
        {"more goals than the score", 506, captain + "&aScore=1&bScore=0", json::array({goal, goal}), 0},
        {"more own goals than the opponent's score", 506, captain + "&aScore=1&bScore=0",
         json::array({event("1003", "6", "70")}), 0},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(putEvents(*client, r.matchId, r.query, r.body.dump())["status"], r.status) << r.what;
        EXPECT_EQ(match(506, captain)["data"]["teamAStatus"], 0) << r.what;
    }
    EXPECT_EQ(putEvents(*client, 506, captain + "&aScore=1&bScore=0", "[{")["status"], 0);
    EXPECT_EQ(call("GET", "apis/matches/506/events", captain).body["datas"], json::array());

    const json sheet = json::array({goal, event("1002", "3", "81"), event("1001", "4", "23"), event("1003", "1", "60"),
                                    event("1003", "6", "88")});
    ASSERT_EQ(putEvents(*client, 506, captain + "&aScore=2&bScore=1", sheet.dump())["status"], 1);
    const json played = match(506, member)["data"];
    EXPECT_EQ(played["teamAScore"], 2);
    EXPECT_EQ(played["teamBScore"], 1);
    EXPECT_EQ(played["teamAStatus"], 1);
    EXPECT_EQ(played["resultMsg"], "胜");

    // Read back as the sheet reads them, in the order sent, each with its player.
    const json datas = call("GET", "apis/matches/506/events", captain).body["datas"];
    ASSERT_EQ(datas.size(), sheet.size());
    const std::vector<std::tuple<int, std::int64_t, int, std::string>> expected = {
        {3, 1002, 23, "李明轩"}, {3, 1002, 81, "李明轩"}, {4, 1001, 23, "陈志远"}, {1, 1003, 60, "王浩然"},
        {6, 1003, 88, "王浩然"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto e = DressesPlayerScoreModel::initWithData(datas[i]);
        const auto& [type, user, minute, name] = expected[i];
        EXPECT_EQ(e->eventType, type) << i;
        EXPECT_EQ(e->matchEventUserId, user) << i;
        EXPECT_EQ(e->matchEventTime, minute) << i;
        ASSERT_TRUE(e->InstanceModel) << i;
        EXPECT_EQ(e->InstanceModel->userName, name) << i;
        EXPECT_FALSE(datas[i]["usersMatchEventUserInstance"].contains("token")) << i;
    }

    // Editing the sheet replaces its events.
    ASSERT_EQ(putEvents(*client, 506, captain + "&aScore=1&bScore=1", json::array({goal}).dump())["status"], 1);
    EXPECT_EQ(call("GET", "apis/matches/506/events", captain).body["datas"].size(), 1u);
    EXPECT_EQ(match(506, captain)["data"]["resultMsg"], "平");
    EXPECT_EQ(call("GET", "apis/matches/999/events", captain).body["status"], -1);
}

// The card, the hub and the score sheet count attendance from the same members' records.
TEST_F(DemoServerTest, AMatchsAttendanceCountsComeFromItsMembersAnswersAndCheckIns) {
    const auto counts = [&](int matchId) {
        const json m = match(matchId, captain)["data"];
        std::int64_t present = 0;
        for (const auto& member : m["memberList"]) present += member["hasAttend"].get<std::int64_t>();
        EXPECT_EQ(m["attendCount"], present) << matchId;
        return std::tuple{m["attendCount"].get<std::int64_t>(), m["signUpCount"].get<std::int64_t>(),
                          m["attendRate"].get<std::string>()};
    };
    // Played and waiting for its score: three signed up, nobody checked in yet.
    EXPECT_EQ(counts(506), std::tuple(0, 3, std::string("0.0000")));
    ASSERT_EQ(call("PUT", "apis/matches/506/attend/1003", captain + "&cancel=0").body["status"], 1);
    EXPECT_EQ(counts(506), std::tuple(1, 3, std::string("0.3333")));
    // A played game counts its players as present.
    EXPECT_EQ(counts(503), std::tuple(4, 4, std::string("1.0000")));
    EXPECT_EQ(counts(501), std::tuple(0, 2, std::string("0.0000")));
}

// A played game's score tab and its report tell the goals the fixtures recorded for it.
TEST_F(DemoServerTest, APlayedGamesEventsAreItsScoreTabAndItsReport) {
    const json events = call("GET", "apis/matches/503/events", captain).body["datas"];
    std::int64_t goals = 0;
    for (const auto& e : events) {
        goals += e["eventType"] == 3;
        EXPECT_TRUE(e.contains("usersMatchEventUserInstance")) << e.dump();
    }
    const json m = match(503, captain)["data"];
    EXPECT_EQ(goals, m["teamAScore"]);
    EXPECT_FALSE(m.contains("events"));
    const auto page = client->Get((std::string(DemoServer::apiPrefix) + "web/match/comments?matchId=503").c_str());
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("第12分钟 · 陈志远 进球（李明轩 助攻）"), std::string::npos);
    EXPECT_NE(page->body.find("第71分钟 · 陈志远 进球（王浩然 助攻）"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = page->body.find("<li>"); at != std::string::npos; at = page->body.find("<li>", at + 1)) ++lines;
    EXPECT_EQ(lines, 5u) << "three named goals and the opponent's two";

    // Recording the sheet again this session replaces them and counts only what it changed.
    const auto goalsOf = [&](int userId) {
        return call("GET", "api/v1/users/" + std::to_string(userId), captain).body["playerData"]["goalCount"];
    };
    const json before = goalsOf(1001);
    ASSERT_EQ(putEvents(*client, 503, captain + "&aScore=3&bScore=2",
                        json::array({event("1001", "3", "12"), event("1001", "3", "71"), event("1001", "3", "80")}).dump())["status"],
              1);
    EXPECT_EQ(goalsOf(1001), before.get<int>() + 1);
    EXPECT_EQ(call("GET", "apis/matches/503/events", captain).body["datas"].size(), 3u);
}

TEST_F(DemoServerTest, TheFinalScoreIsRecordedByTheHomeTeamsManagers) {
    const std::string path = "apis/matches/506/score";
    EXPECT_EQ(call("PUT", path, member + "&matchId=506&aScore=3&bScore=1").body["status"], -1);
    EXPECT_EQ(call("PUT", path, guest + "&matchId=506&aScore=3&bScore=1").body["status"], -1);
    EXPECT_EQ(call("PUT", path, captain + "&matchId=506&aScore=-1&bScore=1").body["status"], -3);
    EXPECT_EQ(call("PUT", "apis/matches/501/score", captain + "&matchId=501&aScore=3&bScore=1").body["status"], -3);
    EXPECT_EQ(match(506, captain)["data"]["teamAStatus"], 0);

    // The session and the score may come in the form body as well.
    const Reply r = call("PUT", path, "", captain + "&matchId=506&aScore=3&bScore=1");
    ASSERT_EQ(r.http, 200);
    EXPECT_EQ(r.body["status"], 1);
    const json played = match(506, captain)["data"];
    EXPECT_EQ(played["teamAScore"], 3);
    EXPECT_EQ(played["teamBScore"], 1);
    EXPECT_EQ(played["teamAStatus"], 1);
    // What the session recorded is gone when the server starts again.
    server.stop();
    DemoServer fresh{fixtures};
    ASSERT_TRUE(fresh.start()) << fresh.error();
    httplib::Client again("127.0.0.1", fresh.port());
    auto reply = again.Get((std::string(DemoServer::apiPrefix) + "apis/matches/506?" + captain).c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->body)["data"]["teamAStatus"], 0);
}

TEST_F(DemoServerTest, MembershipChangesAnswerWithTheStatusTheirCodeReadsAsDone) {
    auto status = [this](const std::string& session, const std::string& form) {
        return call("POST", "apis/team/manageTeamMember", "", session + "&" + form).body["status"];
    };
    EXPECT_EQ(status(member, "teamId=1&operationType=0"), 0);
    EXPECT_EQ(status(member, "teamId=1&operationType=10"), 4);
    for (const char* code : {"11", "12", "13"}) EXPECT_EQ(status(captain, std::string("teamId=1&operationType=") + code), 3);
    EXPECT_EQ(status(captain, "teamId=1&operationType=6"), -1);
    EXPECT_EQ(status(captain, "teamId=999&operationType=0"), -1);
    EXPECT_EQ(status(guest, "teamId=1&operationType=0"), -1);
}

TEST_F(DemoServerTest, TheTeamFormCreatesATeamAndItsCaptainEditsIt) {
    const std::string url = call("POST", "apis/utils/upload", member).body["data"]["url"];
    const std::string form = "homeFieldId=303&areaId=110105&name=%E5%8C%97%E9%A3%8E&imageUrl=" + url + "&signature=";
    EXPECT_EQ(call("POST", "apis/team/create", guest, "userId=0&" + form).body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/create", member, "userId=1003&homeFieldId=0&areaId=&name=").body["status"], -1);
    const json created = call("POST", "apis/team/create", member, "userId=1003&" + form).body;
    ASSERT_EQ(created["status"], 0);
    const std::int64_t teamId = created["data"]["teamId"];
    // The new team is the member's own, led by him, with the pitch chosen.
    auto teams = call("GET", "apis/team/getMineTeam", member + "&userId=1003").body["datas"];
    const auto mine = std::find_if(teams.begin(), teams.end(), [&](const json& t) { return t["teamMembersTeamId"] == teamId; });
    ASSERT_NE(mine, teams.end());
    EXPECT_EQ((*mine)["teamMembersType"], 1);
    const auto info = WrapperTeamAllInfo::objectFromJSON(
        call("GET", "apis/team/getTeamInfoById", member + "&teamId=" + std::to_string(teamId)).text);
    ASSERT_TRUE(info && info->teamInfo && info->teamInfo->pitchHomeFieldInstance);
    EXPECT_EQ(info->teamInfo->teamName, "北风");
    EXPECT_EQ(info->teamInfo->teamImage, url);
    EXPECT_EQ(info->teamInfo->pitchHomeFieldInstance->pitchId, 303);

    // Only the captain edits; no home pitch (0) leaves the team without one.
    const std::string edit = "teamId=" + std::to_string(teamId) + "&homeFieldId=0&areaId=0&name=%E5%8C%97%E9%A3%8EFC&imageUrl=&signature=%E5%86%B2";
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", captain, edit).body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", member, "teamId=999&name=x").body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", member, edit).body["status"], 0);
    const auto edited = WrapperTeamAllInfo::objectFromJSON(
        call("GET", "apis/team/getTeamInfoById", member + "&teamId=" + std::to_string(teamId)).text);
    ASSERT_TRUE(edited && edited->teamInfo);
    EXPECT_EQ(edited->teamInfo->teamName, "北风FC");
    EXPECT_EQ(edited->teamInfo->teamImage, url) << "an empty path keeps the badge";
    EXPECT_EQ(edited->teamInfo->signature, "冲");
    EXPECT_FALSE(edited->teamInfo->pitchHomeFieldInstance);
}

}  // namespace

// --- Photo circle ----------------------------------------------------------------------------

TEST_F(DemoServerTest, PhotoPostsPageByTheirIdsAndTheListKeepsToTheFollowed) {
    const auto ids = [](const std::string& reply) {
        std::vector<std::int64_t> out;
        auto w = WrappersAdvanceTweet::objectFromJSON(reply);
        if (w)
            for (const auto& t : w->datas) out.push_back(t->tweetsId);
        return out;
    };
    const std::string newest = "&start=2147483647&count=";
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "20").text),
              (std::vector<std::int64_t>{806, 805, 804, 803, 802, 801}));
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "2").text), (std::vector<std::int64_t>{806, 805}));
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + "&start=805&count=2").text),
              (std::vector<std::int64_t>{804, 803}));
    EXPECT_TRUE(ids(call("GET", "apis/tweet/getAll", captain + "&start=0&count=20").text).empty());
    // 刘一鸣 follows 赵子豪 only.
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "20&userId=1005").text),
              (std::vector<std::int64_t>{803, 802}));

    const auto posts = WrappersAdvanceTweet::objectFromJSON(call("GET", "apis/tweet/getAll", captain + newest + "20").text);
    ASSERT_TRUE(posts);
    const auto& first = *posts->datas[1];  // 805
    EXPECT_EQ(first.tweetsContent, "星河FC周六热身");
    EXPECT_EQ(first.tweetsImgUrl, "images/photos/805.png");
    EXPECT_EQ(first.likeCount, 4);
    EXPECT_EQ(first.commentCount, 3);
    EXPECT_TRUE(first.tweetsCreateTime);
    ASSERT_TRUE(first.usersCreateUserInstance);
    EXPECT_EQ(first.usersCreateUserInstance->userName, "陈志远");
    EXPECT_EQ(call("GET", "apis/tweet/getAll", captain + newest + "20").text.find("tk-1001"), std::string::npos);
    EXPECT_EQ(client->Get("/images/photos/805.png")->status, 200);
}

TEST_F(DemoServerTest, PhotoCommentsAndPraisesAreKeptWhileTheServerRuns) {
    const auto comments = [&](const std::string& start) {
        return WrappersTweetComment::objectFromJSON(
            call("GET", "apis/tweetcomment/getAll", captain + "&tweetId=805&type=0&count=20&userId=1001&start=" + start)
                .text);
    };
    auto page = comments("2147483647");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->datas.size(), 3u);
    EXPECT_EQ(page->total, 3);
    EXPECT_EQ(page->datas[0]->tweetCommentId, 9006);
    EXPECT_EQ(page->datas[0]->tweetCommentContent, "约一场？");
    EXPECT_TRUE(page->datas[0]->tweetCommentCreateTime);
    ASSERT_TRUE(page->datas[0]->usersTweetCommentUserInstance);
    EXPECT_EQ(page->datas[0]->usersTweetCommentUserInstance->usersId, 1005);
    ASSERT_EQ(comments("9005")->datas.size(), 1u);

    // Praise records: the asker's own state first, then the likers.
    const auto praises = [&](const std::string& who, int userId) {
        return WrappersTweetComment::objectFromJSON(
            call("GET", "apis/tweetcomment/getAll", who + "&tweetId=805&type=1&userId=" + std::to_string(userId)).text);
    };
    auto likes = praises(captain, 1001);
    ASSERT_TRUE(likes);
    ASSERT_EQ(likes->datas.size(), 5u);
    EXPECT_EQ(likes->total, 4);
    EXPECT_EQ(likes->datas[0]->good, 0);
    EXPECT_EQ(praises(member, 1003)->datas[0]->good, 1);

    const auto add = [&](const std::string& who, const std::string& form) {
        return call("POST", "apis/tweetcomment/add", who, "tweetId=805&" + form).body.value("status", 0);
    };
    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=1&tweetCommentType=1"), 1);
    likes = praises(captain, 1001);
    EXPECT_EQ(likes->total, 5);
    EXPECT_EQ(likes->datas[0]->good, 1);
    ASSERT_TRUE(likes->datas[0]->usersTweetCommentUserInstance);
    EXPECT_EQ(add(member, "tweetCommentUserId=1003&tweetCommentContent=0&tweetCommentType=1"), 1);
    EXPECT_EQ(praises(member, 1003)->datas[0]->good, 0);
    EXPECT_EQ(praises(captain, 1001)->total, 4);

    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=%E5%A5%BD%E7%90%83%F0%9F%91%8D&tweetCommentType=0"), 1);
    page = comments("2147483647");
    ASSERT_EQ(page->datas.size(), 4u);
    EXPECT_EQ(page->datas[0]->tweetCommentContent, "好球👍");
    EXPECT_EQ(page->datas[0]->tweetCommentUserId, 1001);

    // Guests, another user's name, empty comments and unknown posts change nothing.
    EXPECT_EQ(add(guest, "tweetCommentUserId=0&tweetCommentContent=x&tweetCommentType=0"), -1);
    EXPECT_EQ(add(captain, "tweetCommentUserId=1003&tweetCommentContent=x&tweetCommentType=0"), -1);
    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=&tweetCommentType=0"), -1);
    EXPECT_EQ(call("POST", "apis/tweetcomment/add", captain,
                   "tweetId=999&tweetCommentUserId=1001&tweetCommentContent=x&tweetCommentType=0")
                  .body.value("status", 0),
              -1);
    EXPECT_EQ(comments("2147483647")->datas.size(), 4u);

    DemoServer fresh{fixtures};
    ASSERT_TRUE(fresh.start());
    httplib::Client again("127.0.0.1", fresh.port());
    const auto reread = again.Get((std::string(DemoServer::apiPrefix) +
                                   "apis/tweetcomment/getAll?tweetId=805&type=0&count=20&start=2147483647")
                                      .c_str());
    ASSERT_TRUE(reread);
    EXPECT_EQ(WrappersTweetComment::objectFromJSON(reread->body)->datas.size(), 3u);
}

TEST_F(DemoServerTest, APhotoPostWithItsUploadedPictureOpensTheCircle) {
    const auto upload = WrapperUploadDTO::objectFromJSON(call("POST", "apis/utils/upload", captain).text);
    ASSERT_TRUE(upload && upload->data);
    const std::string url = upload->data->url;
    const auto post = [&](const std::string& who, const std::string& author, const std::string& img) {
        return call("POST", "apis/tweet/add", who,
                    "tweetsType=0&tweetsContent=%E6%96%B0%E7%85%A7%E7%89%87&createUserId=" + author +
                        "&tweetsImgUrl=" + img + "&mediaUrl=&tweetsPitchId=")
            .body.value("status", 0);
    };
    EXPECT_EQ(post(guest, "0", url), -1);
    EXPECT_EQ(post(captain, "1003", url), -1);
    EXPECT_EQ(post(captain, "1001", ""), -1);
    EXPECT_EQ(post(captain, "1001", url), 1);
    const auto posts = WrappersAdvanceTweet::objectFromJSON(
        call("GET", "apis/tweet/getAll", captain + "&start=2147483647&count=20").text);
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->datas.size(), 7u);
    EXPECT_EQ(posts->datas[0]->tweetsId, 807);
    EXPECT_EQ(posts->datas[0]->tweetsContent, "新照片");
    EXPECT_EQ(posts->datas[0]->tweetsImgUrl, url);
    EXPECT_EQ(posts->datas[0]->likeCount, 0);
    EXPECT_EQ(client->Get(("/" + url).c_str())->status, 200);
}

// --- Member groups ----------------------------------------------------------------------------

TEST_F(DemoServerTest, GroupsAreListedChangedAndDeletedByTheTeamsManagers) {
    const auto groups = [&] { return call("GET", "apis/team/group/list", captain + "&teamId=1&matchId=501").body; };
    json list = groups();
    EXPECT_EQ(list["status"], 1);
    ASSERT_EQ(list["datas"].size(), 2u);
    EXPECT_EQ(list["datas"][0]["groupId"], -1);
    EXPECT_EQ(list["datas"][0]["groupCount"], 4);
    EXPECT_EQ(list["datas"][1]["groupName"], "前锋线");
    ASSERT_EQ(list["datas"][1]["groupItems"].size(), 2u);
    groupModel record;
    record.setValuesForKeysWithDictionary(list["datas"][1]);
    ASSERT_EQ(record.groupItems.size(), 2u);
    EXPECT_EQ(record.groupItems[1].userName, "王浩然");

    const auto members = WrappersPlayerList::objectFromJSON(
        call("GET", "apis/team/getLivenessByTeamId", captain + "&teamId=1&year=2026").text);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->datas.size(), 4u);
    EXPECT_EQ(members->datas[0]->usersId, 1001);
    EXPECT_EQ(members->datas[3]->userName, "赵子豪");

    const struct {
        const char* path;
        std::string form;
        int status;
    } changes[] = {
        {"apis/team/group/add", member + "&teamId=1&groupName=x&userIds=1003", -1},  // not a manager
        {"apis/team/group/update", captain + "&teamId=1&groupId=-1&groupName=y", -1},
        {"apis/team/group/delete", captain + "&groupId=-1", -1},
        {"apis/team/group/add", captain + "&teamId=1&groupName=%E5%90%8E%E5%8D%AB&userIds=1004,1005,1001", 1},
        {"apis/team/group/update", captain + "&teamId=1&groupId=11&groupName=%E9%94%8B%E7%BA%BF"
                                             "&userIds4Delete=1002&userIds4Add=1004", 1},
        {"apis/team/group/delete", captain + "&groupId=11", 1},
    };
    for (const auto& c : changes) EXPECT_EQ(call("POST", c.path, "", c.form).body["status"], c.status) << c.form;

    list = groups();
    ASSERT_EQ(list["datas"].size(), 2u);
    EXPECT_EQ(list["datas"][0]["groupName"], "默认分组");
    EXPECT_EQ(list["datas"][1]["groupName"], "后卫");
    // Only the team's own members join.
    EXPECT_EQ(list["datas"][1]["groupCount"], 2);
    EXPECT_EQ(list["datas"][1]["groupItems"][0]["usersId"], 1004);
}

TEST_F(DemoServerTest, AGroupMessageUsesTheTeamsQuotaKeptInMemory) {
    const auto quota = [&] {
        return call("GET", "apis/team/group/list", captain + "&teamId=1&matchId=501").body["messageCount"];
    };
    EXPECT_EQ(quota(), 100);
    const struct {
        std::string form;
        int status, left;
    } sends[] = {
        {member + "&teamId=1&matchId=501&groupId=11&userIds=1002", -1, 100},   // not a manager
        {captain + "&teamId=1&matchId=501&groupId=99&userIds=1002", -1, 100},  // no such group
        {captain + "&teamId=1&matchId=501&groupId=11&userIds=1005", -1, 100},  // not in the group
        {captain + "&teamId=1&matchId=501&groupId=11&userIds=1002,1003,1002", 1, 98},
        {captain + "&teamId=1&matchId=501&groupId=-1&userIds=1001", 1, 97},
    };
    for (const auto& c : sends) {
        const auto reply = call("POST", "apis/team/sendMessage", "", c.form).body;
        EXPECT_EQ(reply["status"], c.status) << c.form;
        if (c.status == 1) { EXPECT_EQ(reply["data"], c.left); }
        EXPECT_EQ(quota(), c.left) << c.form;
    }
}

TEST_F(DemoServerTest, TheRosterStatisticsAndJerseyNumbersComeFromTheFixtures) {
    const Reply attends = call("GET", "apis/team/getUserAttendsByTeamId", captain + "&teamId=1&year=0");
    EXPECT_EQ(attends.body["status"], 0);
    ASSERT_EQ(attends.body["datas"].size(), 4u);
    EXPECT_EQ(attends.body["datas"][0]["usersId"], 1001);
    EXPECT_EQ(attends.body["datas"][0]["attend"], 22);
    EXPECT_EQ(attends.body["datas"][0]["userName"], "陈志远");
    EXPECT_FALSE(attends.body["datas"][0].contains("goalCount"));
    const Reply liveness = call("GET", "apis/team/getLivenessByTeamId", captain + "&teamId=1&year=2025");
    EXPECT_EQ(liveness.body["matchCount"], 24);
    EXPECT_EQ(liveness.body["datas"][1]["activityCount"], 19);
    EXPECT_EQ(call("GET", "apis/team/getUserCardsByTeamId", captain + "&teamId=2&year=0").body["datas"].size(), 3u);
    EXPECT_EQ(call("GET", "apis/team/getUserGainsByTeamId", captain + "&teamId=99&year=0").body["status"], -1);

    const struct {
        std::string who;
        const char* form;
        int status;
    } cases[] = {
        {member, "teamId=1&usersId=1003&jerseyNumber=7", 0},    // one's own
        {member, "teamId=1&usersId=1002&jerseyNumber=8", -1},   // another member's
        {captain, "teamId=1&usersId=1002&jerseyNumber=8", 0},   // the captain for a member
        {captain, "teamId=1&usersId=1005&jerseyNumber=8", -1},  // not in the team
        {captain, "teamId=1&usersId=1002&jerseyNumber=100", -1},
        {guest, "teamId=1&usersId=1003&jerseyNumber=7", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call("POST", "apis/team/setJerseyNumber", "", c.who + "&" + c.form).body.value("status", 9), c.status)
            << c.form;
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1002").body["data"]["jerseyNumber"], 8);
}

// --- Pitches -----------------------------------------------------------------------------------

TEST_F(DemoServerTest, PitchSearchPagesByKeywordAndPositionAndKeepsFavourites) {
    const auto list = [&](const std::string& query) {
        auto wrapper = WrappersPitch::objectFromJSON(call("GET", "apis/search/pitch", captain + query).text);
        return wrapper ? wrapper->datas : std::vector<std::shared_ptr<ModelPitch>>{};
    };
    // Pages of the whole list, nearest first from the request's position.
    const auto first = list("&keyword=&start=0&count=20&lat=39.9374&lon=116.4789");
    const auto second = list("&keyword=&start=20&count=20&lat=39.9374&lon=116.4789");
    ASSERT_EQ(first.size(), 20u);
    EXPECT_GE(second.size(), 10u);
    EXPECT_EQ(first.front()->pitchId, 301);
    EXPECT_TRUE(list("&keyword=&start=40&count=20").empty());
    // A keyword narrows by name or address, escaped as the client sends it.
    const auto chaoyang = list("&keyword=%E6%9C%9D%E9%98%B3&start=0&count=20");
    ASSERT_FALSE(chaoyang.empty());
    for (const auto& p : chaoyang)
        EXPECT_TRUE(p->pitchName.find("朝阳") != std::string::npos || p->location.find("朝阳") != std::string::npos);

    // A favourite shows in the search and the pick-up page's list; the client counts status 1 as done.
    EXPECT_EQ(call("PUT", "apis/user/favoritePitches/303", captain).body["status"], 1);
    EXPECT_EQ(call("PUT", "apis/user/favoritePitches/999999", captain).body["status"], -1);
    const json favourites = call("GET", "apis/footballHookUp/getByUserId", captain + "&userId=1001").body;
    // The fixture's two pick-up pitches (305, 307) come first, in the list's order.
    ASSERT_EQ(favourites["pitches"].size(), 3u);
    EXPECT_EQ(favourites["pitches"][0]["pitchId"], 303);
    bool marked = false;
    for (const auto& p : list("&keyword=&start=0&count=40"))
        if (p->pitchId == 303) marked = p->isFavorite;
    EXPECT_TRUE(marked);
    EXPECT_EQ(call("DELETE", "apis/user/favoritePitches/303", captain).body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/getByUserId", captain).body["pitches"].size(), 2u);
    // The pick-up picker's add puts the pitch on the same list.
    EXPECT_EQ(call("GET", "apis/user/addFavorPitch", captain + "&priority=0&userId=1001&pitchId=302").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/user/addFavorPitch", captain + "&priority=0&pitchId=999999").body["status"], -1);
    const json picked = call("GET", "apis/footballHookUp/getByUserId", captain).body;
    ASSERT_EQ(picked["pitches"].size(), 3u);
    EXPECT_EQ(picked["pitches"][0]["pitchId"], 302);

    // A proposal needs a name and an address.
    EXPECT_EQ(call("POST", "api/v1/pitches/uploadPitch", captain, "name=%E6%96%B0%E5%9C%BA&location=%E8%B7%AF1").body["status"], 0);
    EXPECT_EQ(call("POST", "api/v1/pitches/uploadPitch", captain, "name=&location=x").body["status"], -1);
}

TEST_F(DemoServerTest, ThePickUpPageCountsSignUpsAndTakesNewOnes) {
    // From 2026-12-16 20:00 in Beijing on: the fixture's sign-ups of tomorrow, not today's 15:00.
    const std::string from = captain + "&userId=1001&timestamp=1797422400000";
    const json page = call("GET", "apis/footballHookUp/getByUserId", from).body;
    const auto decoded = WrapperAdvanceFootballHookUp::objectFromJSON(page.dump());
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->pitches.size(), 2u);
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> counts;
    for (const auto& c : page["counts"]) counts[{c["footballHookUpPitchId"], c["startTime"]}] = c["count"];
    EXPECT_EQ(counts, (std::map<std::pair<std::int64_t, std::string>, std::int64_t>{
                          {{305, "2026-12-17 16:00:00"}, 2}, {{305, "2026-12-17 18:00:00"}, 4},
                          {{307, "2026-12-17 15:00:00"}, 1}, {{307, "2026-12-17 17:00:00"}, 1}}));
    ASSERT_EQ(page["mines"].size(), 1u);
    // Friends are the players the viewer follows (1006 is not one), with their records, no secrets.
    ASSERT_EQ(page["friends"].size(), 6u);
    for (const auto& f : page["friends"]) {
        EXPECT_NE(f["footballHookUpUserId"], 1006);
        EXPECT_FALSE(f["usersFootballHookUpUserInstance"].contains("pickUps"));
        EXPECT_FALSE(f["usersFootballHookUpUserInstance"].contains("token"));
    }

    // Tomorrow 17:00 at 305, then withdrawn again.
    const json attend = call("GET", "apis/footballHookUp/attend", captain + "&pitchId=305&timeSpan=1797498000000").body;
    ASSERT_EQ(attend["status"], 1);
    const std::string id = attend["msg"];
    bool found = false;
    const json mines = call("GET", "apis/footballHookUp/getByUserId", from).body["mines"];
    for (const auto& m : mines)
        found = found || (std::to_string(m["footballHookUpId"].get<std::int64_t>()) == id &&
                          m["startTime"] == "2026-12-17 17:00:00");
    EXPECT_TRUE(found) << mines.dump();
    EXPECT_EQ(call("GET", "apis/footballHookUp/quit", captain + "&hookupId=" + id).body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/quit", captain + "&hookupId=" + id).body["status"], -1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/attend", guest + "&pitchId=305&timeSpan=1797498000000").body["status"], -1);

    // Removing a favourite takes its column away.
    EXPECT_EQ(call("GET", "apis/user/deleteFavorPitch", captain + "&pitchId=307&userId=1001").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/getByUserId", from).body["pitches"].size(), 1u);
}

TEST_F(DemoServerTest, TheTeamSearchFiltersByKeywordAndPages) {
    const auto names = [&](const std::string& query) {
        auto wrapper = WrappersSearchTeamInfo::objectFromJSON(call("GET", "apis/search/allTeam", captain + query).text);
        std::vector<std::string> out;
        if (wrapper)
            for (const auto& t : wrapper->datas) out.push_back(t->teamName + "@" + t->pitchName);
        return out;
    };
    const auto all = names("&keyword=&start=0&count=20");
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(names(""), all) << "no count: the whole list";
    // The keyword as the client escapes it: 青松.
    const auto qingsong = names("&keyword=%E9%9D%92%E6%9D%BE&start=0&count=20");
    ASSERT_EQ(qingsong.size(), 1u);
    EXPECT_EQ(qingsong[0].rfind("青松联队@", 0), 0u);
    EXPECT_TRUE(names("&keyword=%E9%9D%92%E5%B9%B4%E9%98%9F&start=0&count=20").empty()) << "青年队";
    EXPECT_EQ(names("&keyword=&start=1&count=1"), std::vector<std::string>{all[1]});
    EXPECT_TRUE(names("&keyword=&start=20&count=20").empty());
    const json page = call("GET", "apis/search/allTeam", captain + "&keyword=&start=1&count=1").body;
    EXPECT_EQ(page["status"], 0) << "an empty page is told from a failure by it";
    EXPECT_EQ(page["start"], 1);
    EXPECT_EQ(page["total"], static_cast<int>(all.size()));
}

TEST_F(DemoServerTest, ContactsFindTheirTeamsAndATeamCanBeFollowed) {
    const std::string newcomer = session(1006, "tk-1006-5e21a9");
    // 13800138001 plays for 星河FC, 13800138005 for 青松联队 and 海风竞技; nobody has 13900000000.
    const auto found = WrappersSearchTeamInfo::objectFromJSON(
        call("POST", "apis/search/team", "", newcomer + "&phoneList=13800138001|13900000000|13800138005&start=0&count=20").text);
    ASSERT_TRUE(found);
    std::vector<std::int64_t> ids;
    for (const auto& t : found->datas) ids.push_back(t->teamId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3})) << "each team once, in the fixtures' order";
    EXPECT_EQ(found->datas[0]->teamName, "星河FC");
    EXPECT_EQ(call("POST", "apis/search/team", "", newcomer + "&phoneList=").body["datas"].size(), 0u);
    // The newcomer has no team.
    EXPECT_EQ(call("GET", "apis/team/getMineTeam", newcomer + "&userId=1006").body["datas"].size(), 0u);

    const auto followed = [&] { return call("GET", "apis/team/getTeamInfoById", newcomer + "&teamId=2").body["isFollow"]; };
    EXPECT_EQ(followed(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", "", newcomer + "&teamId=2").body["status"], 1);
    EXPECT_EQ(followed(), 1);
    EXPECT_EQ(call("POST", "apis/team/unFollow", "", newcomer + "&teamId=2").body["status"], 1);
    EXPECT_EQ(followed(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", "", newcomer + "&teamId=99").body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/follow", "", "teamId=2").body["status"], -1);
}

TEST_F(DemoServerTest, TheProfileEditorSavesTheOwnRecordUntilTheServerStops) {
    const std::string fields =
        "&userName=%E9%99%88%E5%BF%97&userGender=0&userNickName=&userCategory=1&userBelongToMainTeam=3"
        "&position=7&userImage=images%2Fu%2Fnew.png&userBirthday=1991-03-01%20&userSignature=%E5%91%A8%E6%9C%AB"
        "&userHeight=181&userWeight=75&telphone=13999999999&userAreaId=440300";
    EXPECT_EQ(call("PUT", "apis/user/1001", captain + fields).body["status"], 1);
    const auto profile =
        WrapperAdvanceUser::objectFromJSON(call("GET", "api/v1/users/1001", captain + "&user_id=1001").text);
    ASSERT_TRUE(profile && profile->data);
    const ModelUser& u = *profile->data;
    EXPECT_EQ(u.userName, "陈志");
    EXPECT_EQ(u.userGender, 0);
    EXPECT_EQ(u.position, 7);
    EXPECT_EQ(u.userImage, "images/u/new.png");
    EXPECT_EQ(u.userSignature, "周末");
    EXPECT_EQ(u.userHeight, 181);
    EXPECT_EQ(u.userWeight, 75);
    EXPECT_EQ(u.userAreaId, 440300);
    ASSERT_TRUE(u.userBirthday);
    EXPECT_EQ(base::DateFormatter("yyyy-MM-dd", "GMT+0800").format(*u.userBirthday), "1991-03-01");
    EXPECT_EQ(u.telphone, "13800138001") << "the number changes through the rebinding only";
    EXPECT_EQ(u.userBelongToMainTeam, 1) << "and the main team through its own operation";

    // Someone else's record, nobody signed in, or no name: refused and unchanged.
    for (const auto& [who, path] : {std::pair{member, "apis/user/1001"}, std::pair{guest, "apis/user/1001"},
                                    std::pair{captain, "apis/user/9999"}})
        EXPECT_EQ(call("PUT", path, who + fields).body["status"], -1) << who << " " << path;
    EXPECT_EQ(call("PUT", "apis/user/1001", captain + "&userName=").body["status"], -1);
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1001").body["data"]["userName"], "陈志");
}

TEST_F(DemoServerTest, AnOutsiderIsInvitedAppliesWithAReasonAndReachesTheChatPage) {
    // 王浩然 hears from two teams he does not play for: an invitation and a team notice.
    std::map<int, int> types;
    const json messages = call("GET", "apis/message/getAll", member).body;
    for (const auto& m : messages["datas"]) types[m["messageId"].get<int>()] = m["messageType"].get<int>();
    EXPECT_EQ(types[811], 1);
    EXPECT_EQ(types[812], 62);
    // An application with a reason is sent on at 3; one without stays at 0.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member,
                   "teamId=3&memberId=1003&operationType=0&addition=%E6%83%B3%E8%B8%A2%E7%90%83")
                  .body["status"],
              3);
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member, "teamId=3&operationType=0").body["status"], 0);
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member, "teamId=999&operationType=0&addition=x").body["status"],
              -1);
    // Answering the invitation.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member,
                   "teamId=2&userId=1003&memberId=1003&type=0&operationType=2")
                  .body["status"],
              0);
    // The chat page is a page of the server.
    auto page = client->Get((std::string(DemoServer::apiPrefix) + "web/chat/chatPage?fromUserId=1004&" + member).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>"), std::string::npos);
}

TEST_F(DemoServerTest, TheFindPageRecommendsFromTheAddressBookAndPagesTheOthers) {
    const json teams = call("POST", "apis/discover/discoverTeam", captain, "start=0&count=10&phoneList=13800138005").body;
    ASSERT_EQ(teams["listRecommend"].size(), 1u) << "the contact's team the viewer is not in";
    EXPECT_EQ(teams["listRecommend"][0]["teamName"], "海风竞技");
    EXPECT_EQ(teams["listRecommend"][0]["fromWhere"], "通讯录");
    EXPECT_TRUE(teams["listNearBy"].empty()) << "the viewer's own teams are left out";

    const json userReply =
        call("POST", "apis/discover/discoverUser", captain, "start=0&count=10&phoneList=13800138005|10086").body;
    const auto users = FindTeamListModel::initWithPlayerData(&userReply).value();
    ASSERT_EQ(users.RecommendMarr.size(), 1u);
    EXPECT_EQ(std::get<FindPlayerModel>(users.RecommendMarr[0]).userName, "刘一鸣");
    EXPECT_EQ(std::get<FindPlayerModel>(users.RecommendMarr[0]).isFollow, 1);
    EXPECT_EQ(users.NearByMarr.size(), 4u);
    EXPECT_EQ(call("POST", "apis/discover/discoverUser", captain, "start=2&count=10&phoneList=").body["listNearBy"].size(), 3u);
    EXPECT_TRUE(call("POST", "apis/discover/discoverUser", captain, "start=10&count=10&phoneList=").body["listNearBy"].empty());

    const auto found = WrappersUser::objectFromJSON(call("GET", "apis/search/allUser", captain + "&keyword=%E6%B5%A9&start=0&count=20").text);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->datas.size(), 2u);
    EXPECT_EQ(found->datas[0]->userName, "王浩然");
    EXPECT_EQ(found->datas[1]->userName, "孙浩宇");
}

TEST_F(DemoServerTest, GameFormCreatesChangesAndDeletesAMatch) {
    const std::string game = "&teamAId=1&teamBId=0&teamBName=%E9%9D%92%E5%B9%B4%E9%98%9F&pitchId=301"
                             "&pitchName=&time=2027-2-6T9:30Z&desc=&teamAColor=&matchType=7&title=&upperLimitOfMember=";
    const Reply made = call("POST", "apis/matches/warmUp", "", member + game);
    ASSERT_EQ(made.body["status"], 0) << made.text;
    ASSERT_TRUE(made.body["data"].is_number_integer());
    const int id = made.body["data"].get<int>();
    json shown = match(id, captain)["data"];
    EXPECT_EQ(shown["matchTime"], "2027-02-06 09:30:00");
    EXPECT_EQ(shown["teamBname"], "青年队");
    EXPECT_FALSE(shown.contains("deadline"));
    // The schedule counts it.
    EXPECT_EQ(call("GET", "api/v1/teams/1/matches", captain + "&start=0&count=20&history=0").body["total"], 27);

    const std::string path = "apis/matches/" + std::to_string(id);
    EXPECT_EQ(call("PUT", path, member + game + "&deadline=2027-2-5T20:00Z").body["status"], 1);
    EXPECT_EQ(match(id, captain)["data"]["deadline"], "2027-02-05 20:00:00");
    EXPECT_EQ(call("PUT", path, member + "&teamAId=1&time=soon&matchType=7").body["status"], -2);
    EXPECT_EQ(call("POST", "apis/matches/warmUp", "", guest + game).body["status"], -1);

    EXPECT_EQ(call("DELETE", path, member + "&teamId=1").body["status"], -1) << "members do not delete";
    EXPECT_EQ(call("DELETE", path, captain + "&teamId=1").body["status"], 1);
    EXPECT_EQ(match(id, captain)["status"], -1);
}

TEST_F(DemoServerTest, APublishedPostJoinsTheFeedAndItsPageIsServed) {
    const std::string target = std::string(DemoServer::apiPrefix) + "apis/tweet/publish?" + captain +
                               "&tweetsContent=%E8%BF%9B%E7%90%83%E4%BA%86%20a%26b&matchId=-1&teamId=1&visibleRange=1";
    const httplib::MultipartFormDataItems photos = {{"tweetsImg", "jpeg-1", "imageIMG_1.png", "application/octet-stream"},
                                                    {"tweetsImg", "jpeg-2", "image.png", "application/octet-stream"}};
    auto r = client->Post(target.c_str(), photos);
    ASSERT_TRUE(r);
    const json reply = json::parse(r->body, nullptr, false);
    EXPECT_EQ(reply.value("status", 0), 2);
    const std::string page = reply.value("data", "");
    EXPECT_EQ(page.rfind("pages/tweet/", 0), 0u) << page;
    EXPECT_NE(page.find('?'), std::string::npos) << "a query of its own";

    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    ASSERT_FALSE(feed["datas"].empty());
    const json& newest = feed["datas"][0];
    EXPECT_EQ(newest.value("content", ""), "进球了 a&b");
    EXPECT_EQ(newest.value("userId", 0), 1001);
    EXPECT_EQ(newest.value("matchId", -1), 0);
    const std::string images = newest.value("imgUrl", "");
    EXPECT_EQ(std::count(images.begin(), images.end(), ','), 1) << images;

    auto shown = client->Get((std::string(DemoServer::apiPrefix) + page).c_str());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_NE(shown->body.find("进球了"), std::string::npos);

    // Neither text nor photo, or no session: refused.
    EXPECT_EQ(call("POST", "apis/tweet/publish", captain + "&tweetsContent=&matchId=-1&teamId=1&visibleRange=0")
                  .body.value("status", 0), -1);
    EXPECT_EQ(call("POST", "apis/tweet/publish", guest + "&tweetsContent=x").body.value("status", 0), -1);
}

TEST_F(DemoServerTest, AFormationPictureIsKeptForItsMatchAndTeamAndItsPathServed) {
    EXPECT_TRUE(call("GET", "apis/matches/506/formationInfo/1", captain).body["data"].is_null());
    const auto upload = [&](const std::string& session, int team, const std::string& bytes = "jpeg") {
        const std::string target = std::string(DemoServer::apiPrefix) + "apis/matches/506/formation/" +
                                   std::to_string(team) + "?" + session + "&isPush=1";
        const httplib::MultipartFormDataItems picture = {
            {"formationImg", bytes, "imagematchFormation.png", "application/octet-stream"}};
        auto r = client->Post(target.c_str(), picture);
        return r ? json::parse(r->body, nullptr, false).value("status", 0) : 0;
    };
    EXPECT_EQ(upload(member, 1), -1) << "a member uploads nothing";
    EXPECT_EQ(upload(captain, 3), -1) << "only for the home team";
    EXPECT_TRUE(call("GET", "apis/matches/506/formationInfo/1", captain).body["data"].is_null());
    EXPECT_EQ(upload(captain, 1), 1);
    const std::string path = call("GET", "apis/matches/506/formationInfo/1", member).body.value("data", "");
    EXPECT_EQ(path.rfind("images/uploads/formation-506-", 0), 0u) << path;
    auto picture = client->Get(("/" + path).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    // A picture upload is served back as it came, under a new path.
    const auto jpeg = ui::Image::filled({8, 8}, ui::Color::rgb(0, 120, 0))->jpegData(0);
    EXPECT_EQ(upload(captain, 1, std::string(jpeg.begin(), jpeg.end())), 1);
    const std::string second = call("GET", "apis/matches/506/formationInfo/1", member).body.value("data", "");
    EXPECT_NE(second, path);
    auto served = client->Get(("/" + second).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(served->body, std::string(jpeg.begin(), jpeg.end()));
}

// What the app uploads is what it reads back: a post's photos and thumbnails, an avatar.
TEST_F(DemoServerTest, UploadedPicturesAreServedAsSent) {
    const auto bytesOf = [](const ui::Image::Bytes& b) { return std::string(b.begin(), b.end()); };
    const std::string first = bytesOf(ui::Image::filled({8, 8}, ui::Color::rgb(200, 30, 30))->jpegData(0.5));
    const std::string second = bytesOf(ui::Image::filled({6, 4}, ui::Color::rgb(30, 30, 200))->pngData());
    const std::string target = std::string(DemoServer::apiPrefix) + "apis/tweet/publish?" + captain +
                               "&tweetsContent=x&matchId=-1&teamId=1&visibleRange=1";
    const httplib::MultipartFormDataItems photos = {{"tweetsImg", first, "image0.png", "application/octet-stream"},
                                                    {"tweetsImg", second, "image1.png", "application/octet-stream"}};
    ASSERT_TRUE(client->Post(target.c_str(), photos));
    const std::string urls = call("GET", "apis/tweet/getlist", captain).body["datas"][0]["imgUrl"];
    const auto comma = urls.find(',');
    ASSERT_NE(comma, std::string::npos) << urls;
    const auto served = [&](const std::string& path) {
        auto r = client->Get(("/" + path).c_str());
        return r && r->status == 200 ? r->get_header_value("Content-Type") + " " + r->body : std::string();
    };
    EXPECT_EQ(served(urls.substr(0, comma)), "image/jpeg " + first);
    EXPECT_EQ(served(urls.substr(comma + 1)), "image/png " + second);
    EXPECT_EQ(served(urls.substr(0, comma) + "_200"), "image/jpeg " + first) << "the thumbnail is the photo";

    const std::string avatarTarget = std::string(DemoServer::apiPrefix) + "apis/utils/upload?" + captain + "&suffix=png";
    auto uploaded = client->Post(avatarTarget.c_str(), second, "application/octet-stream");
    ASSERT_TRUE(uploaded);
    const std::string avatar = json::parse(uploaded->body)["data"]["url"];
    EXPECT_EQ(served(avatar), "image/png " + second);
    // Bytes that are no picture are not served back: the path shows the stand-in.
    auto junk = client->Post(avatarTarget.c_str(), "<script>", "application/octet-stream");
    ASSERT_TRUE(junk);
    const std::string junkPath = json::parse(junk->body)["data"]["url"];
    EXPECT_EQ(served(junkPath).rfind("image/png ", 0), 0u);
    EXPECT_EQ(served(junkPath).find("<script>"), std::string::npos);
}

// A match day on the server: the game made through the form starts by the clock, its
// goals count in the scorer's figures, and the fee its expense puts on a member is in his own fees.
TEST_F(DemoServerTest, AGameMadeThisSessionFollowsTheClockAndItsResultsReachThePlayers) {
    const base::DateFormatter at("yyyy-MM-dd HH:mm", "Asia/Shanghai");
    struct ClockBack {
        ~ClockBack() { base::setNow(std::nullopt); }
    } clockBack;
    base::setNow(at.parse("2027-01-05 20:00"));
    const std::string game = "&teamAId=1&teamBId=2&teamBName=&pitchId=301&pitchName=&time=2027-1-6T19:00Z&desc="
                             "&teamAColor=&matchType=7&title=&upperLimitOfMember=";
    const Reply made = call("POST", "apis/matches/warmUp", "", captain + game);
    ASSERT_EQ(made.body["status"], 0) << made.text;
    const int id = made.body["data"].get<int>();
    const std::string path = "apis/matches/" + std::to_string(id);
    ASSERT_EQ(call("POST", path + "/users/1003", member).body["status"], 1);
    const json goal = {{"matchEventUserId", "1003"}, {"eventType", "3"}, {"matchEventTime", "30"}};
    const auto recordGoal = [&] {
        return putEvents(*client, id, captain + "&aScore=1&bScore=0", json::array({goal}).dump())["status"];
    };
    const struct {
        const char* now;
        int runState;
    } clock[] = {{"2027-01-06 18:59", 0}, {"2027-01-06 19:00", 1}, {"2027-01-06 23:30", 1}};
    for (const auto& c : clock) {
        base::setNow(at.parse(c.now));
        EXPECT_EQ(match(id, captain)["data"]["matchRunState"], c.runState) << c.now;
        if (c.runState == 0) {
            EXPECT_EQ(recordGoal(), -3) << "not started yet";
        }
    }
    // A fixture's game keeps its state whatever the clock says.
    EXPECT_EQ(match(501, captain)["data"]["matchRunState"], 0);
    // The home page lists it among the coming games by its time: before 501 of 9 January.
    const json index = call("GET", "apis/team/index", captain + "&teamId=1").body["matchdatas"];
    ASSERT_GE(index.size(), 2u);
    EXPECT_EQ(index[0]["matchId"], id);
    EXPECT_EQ(index[1]["matchId"], 501);

    const auto goals = [&] { return call("GET", "api/v1/users/1003", captain).body["playerData"]; };
    EXPECT_EQ(goals()["goalCount"], 8);
    ASSERT_EQ(recordGoal(), 1);
    EXPECT_EQ(goals()["goalCount"], 9);
    // The sheet edited again replaces its goals rather than adding to them.
    ASSERT_EQ(recordGoal(), 1);
    EXPECT_EQ(goals()["goalCount"], 9);
    EXPECT_EQ(call("GET", "api/v1/users/1002", captain).body["playerData"]["goalCount"], 3) << "the fixture's figure";

    const auto ownFees = [&](const std::string& who) { return call("GET", "api/v1/user/fees", who + "&start=0&count=20").body["datas"]; };
    const std::size_t captainsBefore = ownFees(captain).size();
    const std::size_t membersBefore = ownFees(member).size();
    const json people = json::array({{{"userId", 1003}, {"name", "王浩然"}, {"amount", "75"}, {"state", 1}},
                                     {{"userId", 1001}, {"name", "陈志远"}, {"amount", "75"}, {"state", 0}}});
    const std::string target = std::string(DemoServer::apiPrefix) + "api/v1/teams/1/funds?" + captain +
                               "&type=0&amount=75&description=%E5%9C%BA%E5%9C%B0%E8%B4%B9&date=2027-1-6";
    ASSERT_TRUE(client->Post(target.c_str(), people.dump(), "application/json"));
    const json mine = ownFees(member);
    ASSERT_EQ(mine.size(), membersBefore + 1);
    EXPECT_EQ(mine[0]["fundDesc"], "场地费");
    EXPECT_EQ(mine[0]["amount"], "75");
    EXPECT_EQ(mine[0]["state"], 1);
    const json captains = ownFees(captain);
    ASSERT_EQ(captains.size(), captainsBefore + 1);
    EXPECT_EQ(captains[0]["state"], 0) << "the new fee first";
}
