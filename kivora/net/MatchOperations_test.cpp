/*
 * Drives KivoraRequestController's match calls against a local test server and checks both what
 * goes out and what comes back. Larger groups of calls run as table rows through runTable, while
 * cases that need raw requests, bodies or several calls in a row inspect server().lastRequest() by
 * hand. A string result of "0" means success and other text is the message for the user; calls
 * that return an object or list report failure with an empty result. The controller also keeps its
 * last failure text, so results can depend on the calls made earlier on the same object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/common/KRString.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/historyMatchModel.h"
#include "kivora/net/OperationTable.h"

using nlohmann::json;

// Logs in as user 42 before each test, which is where the userId 42 in the expected requests comes
// from; the member acted upon is 77, so the two cannot be mixed up unnoticed.
class MatchOperationsTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
    }
};

// Shows who is named where. Signing up or removing a member puts 77 in both path and userId, while
// check-in, check-out and late marking put 77 in the path and the logged-in 42 in userId. Check-in
// and check-out share one path and differ in the cancel flag, 0 or 1. An empty object as reply
// still counts as success for check-in, so a missing status is not a refusal there.
TEST_F(MatchOperationsTest, AttendanceOperations) {
    const std::string ok = R"({"status": 1})";
    // Each row holds a label, the call, the HTTP method, the path, the expected parameters, the
    // server's reply and the expected result. A team id of "a&b" must arrive as one value, which
    // fails if the ampersand is sent unescaped and splits the pair.
    runTable(server(), {
        {"sign up", [](auto& c) { return c.signUpForMatchWithMatchID("15", "3"); }, "POST", "apis/matches/15/users/42",
         {{"teamId", "3"}, {"userId", "42"}, {"matchId", "15"}}, ok, "0"},
        {"sign up member", [](auto& c) { return c.signUpTeamMemberWithMemberId(77, "15", "3"); }, "POST",
         "apis/matches/15/users/77", {{"teamId", "3"}, {"userId", "77"}, {"matchId", "15"}}, ok, "0"},
        {"undecided", [](auto& c) { return c.pendingForMatchWithMatchID("15", "a&b"); }, "PUT",
         "apis/matches/15/users/42", {{"teamId", "a&b"}, {"userId", "42"}, {"matchId", "15"}}, ok, "0"},
        {"leave", [](auto& c) { return c.leaveForMatchWithMatchID("15", "3", "有事"); }, "DELETE",
         "apis/matches/15/users/42", {{"teamId", "3"}, {"userId", "42"}, {"matchId", "15"}, {"reason", "有事"}}, ok, "0"},
        {"leave for member", [](auto& c) { return c.leaveTeamMemberWithMemberId(77, "15", "3"); }, "DELETE",
         "apis/matches/15/users/77",
         {{"teamId", "3"}, {"userId", "77"}, {"matchId", "15"}, {"reason", "队长／管理员代请假"}}, ok, "0"},
        {"withdraw", [](auto& c) { return c.cancelSignUpForMatchWithMatchID("15", "3"); }, "DELETE",
         "apis/matches/15/users/42", {{"teamId", "3"}, {"userId", "42"}, {"matchId", "15"}}, ok, "0"},
        {"check in", [](auto& c) { return c.checkInForMatchWithMatchID("15", "3", 77); }, "PUT",
         "apis/matches/15/attend/77", {{"userId", "42"}, {"cancel", "0"}}, "{}", "0"},
        {"check in other", [](auto& c) { return c.checkInForOtherMemberWithMemberId(77, "15", "3"); }, "PUT",
         "apis/matches/15/attend/77", {{"userId", "42"}, {"cancel", "0"}}, ok, "0"},
        {"check out", [](auto& c) { return c.checkOutForMatchWithMatchID("15", "3", 77); }, "PUT",
         "apis/matches/15/attend/77", {{"userId", "42"}, {"cancel", "1"}}, ok, "0"},
        {"late", [](auto& c) { return c.lateCheckinForMatchWithMatchID("15", "3", 77); }, "POST",
         "apis/matches/15/beLated/77", {{"userId", "42"}}, ok, "0"},
        {"late refused", [](auto& c) { return c.lateCheckinForMatchWithMatchID("15", "3", 77); }, "POST",
         "apis/matches/15/beLated/77", {{"userId", "42"}}, R"({"status": 0})", "服务器忙，请稍后再试"},
        {"clear state", [](auto& c) { return c.cancelUserSignUpStateforMatch(15, 3, 77, 2); }, "POST",
         "apis/matches/15/cancel/77/2", {{"teamId", "3"}}, R"({"status": -1, "msg": "不行"})", "不行"},
    });
    // The fixed leave reason travels percent-escaped.
    KivoraRequestController c;
    c.leaveTeamMemberWithMemberId(77, "15", "3");
    // Searches the raw request target, because the table row above expects the readable text and
    // so says nothing about how it was escaped on the way.
    EXPECT_NE(server().lastRequest()->target.find("reason=" + encodeString("队长／管理员代请假")), std::string::npos);
}

// Pins down which failure text wins when the server sends none. The steps share one controller and
// depend on their order, since each refusal can leave a text behind for the next one.
TEST_F(MatchOperationsTest, KeptTextsFollowOneAnotherOnOneController) {
    KivoraRequestController c;
    struct Step {
        const char* reply;
        const char* result;
    };
    // A non-empty msg replaces the kept text; an empty, missing or null msg falls back to it. So
    // "满员" from the third step is returned again by the fourth and fifth. The last step shows that
    // status 0 counts as success for sign-up, although late check-in treats the same status as a
    // refusal.
    const Step steps[] = {
        {R"({"status": -1, "msg": ""})", "服务器忙，稍后再试试^^"},  // the unpacker's first text
        {R"({"status": -1})", "服务器忙，稍后再试试^^"},              // the controller's last text
        {R"({"status": -1, "msg": "满员"})", "满员"},
        {R"({"status": -1, "msg": ""})", "满员"},
        {R"({"status": -1, "msg": null})", "满员"},
        {R"({"status": 0})", "0"},
    };
    for (const auto& s : steps) {
        server().setDefaultReply(uitest::Reply::json(s.reply));
        EXPECT_EQ(c.signUpForMatchWithMatchID("15", "3"), s.result) << s.reply;
    }
    // The successful last step returned "0" but did not clear the kept text.
    EXPECT_EQ(c.requestFailMsg(), "满员");

    // With nothing kept yet, a reply without msg gives a different default from the one in the
    // second step above, which proves that step really reused the earlier text.
    KivoraRequestController fresh;
    server().setDefaultReply(uitest::Reply::json(R"({"status": -1})"));
    EXPECT_EQ(fresh.signUpForMatchWithMatchID("15", "3"), "服务器忙，请稍后再试");
}

// Covers creating, changing, deleting and reading matches. Status codes are read per operation: 0
// is a success when creating a game but a refusal when updating one, and -1 on delete or -3 on
// score have texts of their own. Malformed input is tolerated in places: a details reply that is
// not JSON still yields a match with default values, and of five odd event entries one is kept.
TEST_F(MatchOperationsTest, LifecycleOperations) {
    const std::string match = R"({"status": 1, "data": {"matchId": 15, "teamAname": "A"}})";
    runTable(server(), {
        {"create game", [](auto& c) {
             // The empty second argument, the opposing team's id, goes out as teamBId 0. The empty
             // last argument is the deadline, and the row expects no such parameter, unlike the
             // update row, which passes one.
             auto m = c.createGameWithHostTeamID(3, "", "对手", "9", "场", "2016-03-05T18:00Z", "d", "红", "t", "20", "");
             // The reply carries a bare number as data, so just the id is filled in. The other
             // fields keep the model's defaults, name "待定" and score -1, which gives "57待定-1".
             return m ? std::to_string(m->matchId) + m->teamAname + std::to_string(m->teamAScore) : "<none>";
         },
         "POST", "apis/matches/warmUp",
         {{"teamAId", "3"}, {"teamBId", "0"}, {"teamBName", "对手"}, {"pitchId", "9"}, {"pitchName", "场"},
          {"time", "2016-03-05T18:00Z"}, {"desc", "d"}, {"teamAColor", "红"}, {"matchType", "7"}, {"title", "t"},
          {"upperLimitOfMember", "20"}},
         R"({"status": 0, "data": 57})", "57待定-1"},
        {"create refused", [](auto& c) {
             auto m = c.createActivityWithHostTeamID(3, "x", "场", "T", "");
             return shown(m) + c.requestFailMsg();
         },
         "POST", "apis/matches/warmUp",
         {{"teamAId", "3"}, {"pitchId", "0"}, {"pitchName", "场"}, {"time", "T"}, {"desc", "活动"}, {"matchType", "128"}},
         R"({"status": 1})", "<none>"},
        {"update game", [](auto& c) {
             // Empty texts are sent as empty values here instead of being dropped or replaced; the
             // empty pitch id still becomes 0.
             return c.updateGameWithMatchId("15", 3, "8", "B", "", "", "T", "", "", "", "0", "2016-03-05 10:00");
         },
         "PUT", "apis/matches/15",
         {{"teamAId", "3"}, {"teamBId", "8"}, {"teamBName", "B"}, {"pitchId", "0"}, {"pitchName", ""}, {"time", "T"},
          {"desc", ""}, {"teamAColor", ""}, {"matchType", "7"}, {"title", ""}, {"deadline", "2016-03-05 10:00"},
          {"upperLimitOfMember", "0"}},
         R"({"status": 0})", "服务器忙,请稍后再试"},
        {"update activity", [](auto& c) { return c.updateActivityWithMatchId("15", 3, "2", "P", "T", ""); }, "PUT",
         "apis/matches/15",
         {{"teamAId", "3"}, {"pitchId", "2"}, {"pitchName", "P"}, {"time", "T"}, {"desc", ""}, {"matchType", "128"}}, R"({"status": 1})", "0"},
        {"delete as non-captain", [](auto& c) { return c.deleteMatchWithMatchID(15, 3); }, "DELETE", "apis/matches/15",
         {{"userId", "0"}, {"teamId", "3"}}, R"({"status": -1})", "您不是队长,无法删除"},
        {"score", [](auto& c) { return c.recordMatchScoreWithTeamId(15, 2, 1); }, "PUT", "apis/matches/15/score",
         {{"matchId", "15"}, {"aScore", "2"}, {"bScore", "1"}}, R"({"status": -3})", "比赛结果不科学"},
        {"details", [](auto& c) { auto m = c.getMatchesDetailes(15); return m ? m->teamAname : "<none>"; }, "GET",
         "apis/matches/15", {}, match, "A"},
        {"details not json", [](auto& c) { auto m = c.getMatchesDetailes(15); return m ? m->teamAname : "<none>"; },
         "GET", "apis/matches/15", {}, "oops", "待定"},
        {"events", [](auto& c) { return std::to_string(c.getDressesScorePlayers(15).size()); }, "GET",
         "apis/matches/15/events", {}, R"({"status": 1, "datas": [{"eventType": 3}, {"eventType": 4}]})", "2"},
        {"events empty", [](auto& c) { return std::to_string(c.getDressesScorePlayers(15).size()); }, "GET",
         "apis/matches/15/events", {}, R"({"status": 1, "datas": []})", "0"},
        {"events that are none", [](auto& c) { return std::to_string(c.getDressesScorePlayers(15).size()); }, "GET",
         "apis/matches/15/events", {},
         R"({"status": 1, "datas": [{"eventType": "3"}, ["x"], {"eventType": {}}, {"matchEventUserId": 4},
                                   {"eventType": 1, "matchEventUserId": "x"}]})", "1"},
        {"formation path", [](auto& c) { return shown(c.getMatchFormationUrlWithTeamId(3, 15)); }, "GET",
         "apis/matches/15/formationInfo/3", {}, R"({"status": 1, "data": null})", ""},
        {"formation refused", [](auto& c) {
             return shown(c.getMatchFormationUrlWithTeamId(3, 15)) + c.requestFailMsg();
         },
         "GET", "apis/matches/15/formationInfo/3", {}, R"({"status": 0, "msg": "无"})", "<none>无"},
        {"history", [](auto& c) {
             auto rows = c.getHistoryMatchWithSatr(0, 20);
             // front() needs at least one row, which the reply supplies; its unknown key "x" does
             // no harm.
             return rows ? std::to_string(rows->size()) + rows->front().teamBname : "<none>";
         },
         "GET", "apis/matches/getlist", {{"start", "0"}, {"count", "20"}},
         R"({"status": 1, "datas": [{"teamBname": "B", "x": 1}]})", "1B"},
        {"home schedule", [](auto& c) { return shown(c.geTeamScheduleAndTweetsListWithTeamId("3")); }, "GET",
         "apis/team/index", {{"teamId", "3"}, {"login_user_id", "0"}},
         R"({"status": 0, "matchdatas": [{"hasSignUp": true}, {"hasSignUp": 0}], "tweetdatas": [1]})",
         R"({"matches":[{"hasSignUp":true,"isMemberSignIn":"1"},{"hasSignUp":0,"isMemberSignIn":"0"}],"tweets":[1]})"},
        {"team schedule", [](auto& c) { return shown(c.getTeamScheduleMatchList("3", 0, 10, "1")); }, "GET",
         "api/v1/teams/3/matches", {{"teamId", "3"}, {"start", "0"}, {"count", "10"}, {"history", "1"}}, "{}",
         "[]"},
        {"team schedule refused", [](auto& c) {
             // A refusal gives no list at all, whereas the empty object in the row above gives an
             // empty list, "[]".
             return shown(c.getTeamScheduleMatchList("3", 20, 20, "0")) + c.requestFailMsg();
         },
         "GET", "api/v1/teams/3/matches", {{"teamId", "3"}, {"start", "20"}, {"count", "20"}, {"history", "0"}},
         R"({"status": -2, "msg": "球队不存在"})", "<none>球队不存在"},
        {"home schedule of another kind", [](auto& c) { return shown(c.geTeamScheduleAndTweetsListWithTeamId("3")); },
         "GET", "apis/team/index", {{"teamId", "3"}, {"login_user_id", "0"}},
         R"({"status": 1, "matchdatas": {"x": 1}, "tweetdatas": 7})", R"({"matches":{"x":1},"tweets":7})"},
        {"home schedule without lists", [](auto& c) { return shown(c.geTeamScheduleAndTweetsListWithTeamId("3")); },
         "GET", "apis/team/index", {{"teamId", "3"}, {"login_user_id", "0"}}, R"({"status": 1, "matchdatas": null, "tweetdatas": null})",
         R"({"matches":[]})"},
        {"home schedule not json", [](auto& c) { return shown(c.geTeamScheduleAndTweetsListWithTeamId("3")); },
         "GET", "apis/team/index", {{"teamId", "3"}, {"login_user_id", "0"}}, "oops", "<none>"},
        {"personal schedule", [](auto& c) {
             // The first argument does not reach the request: neither path nor parameters contain
             // it.
             return shown(c.getPersonalScheduleList("ignored", 0, 10, "0")) + c.requestFailMsg();
         },
         "GET", "api/v1/user/matches", {{"start", "0"}, {"count", "10"}, {"history", "0"}}, R"({"status": -1})",
         "<none>服务器忙，稍后再试试^^"},
    });
}

// Scores and player events travel in one request but in different places, so the test checks the
// query and the body separately.
TEST_F(MatchOperationsTest, BoxScoreSendsScoresInTheQueryAndEventsAsJson) {
    server().setDefaultReply(uitest::Reply::json(R"({"status": 0})"));
    // json::array keeps the outer level an array even with one element; the inner list turns into
    // an object because each of its items is a pair starting with a string.
    const json events = json::array({{{"matchEventUserId", "42"}, {"matchEventMatchId", "15"}, {"eventType", "3"},
                                      {"matchEventDesc", ""}, {"matchEventTime", "67"}, {"matchEventTeamId", "3"}}});
    KivoraRequestController c;
    // Status 0 has its own text here, saying that the score was stored but the personal data was
    // not accepted. The next check shows that this text is also kept as the failure message.
    EXPECT_EQ(c.recordMatchBoxScoreWithMatchId(15, 2, 1, events), "比分已经录入,个人数据不科学");
    EXPECT_EQ(c.requestFailMsg(), "比分已经录入,个人数据不科学");
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "PUT");
    EXPECT_EQ(r->path, api("apis/matches/15/events"));
    // Compares the last two pairs, leaving room for other parameters ahead of them.
    EXPECT_EQ(lastPairs(r->query, 2), (uitest::Pairs{{"aScore", "2"}, {"bScore", "1"}}));
    EXPECT_EQ(r->header("Content-Type"), "application/json");
    // Comparing parsed values makes key order and spacing in the body irrelevant.
    EXPECT_EQ(json::parse(r->body), events);
}

// Runs three uploads on one controller: accepted, refused and empty. The order matters, because
// the third expects the text left by the second.
TEST_F(MatchOperationsTest, FormationUpload) {
    server().setDefaultReply(uitest::Reply::json(R"({"status": 1})"));
    KivoraRequestController c;
    EXPECT_EQ(c.uploadForamtionImageWithTeamId(3, 15, "JPEGBYTES", true), "0");
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, api("apis/matches/15/formation/3"));
    // Stops the test here if the query is empty, since calling back() on an empty container is
    // undefined.
    ASSERT_FALSE(r->query.empty());
    EXPECT_EQ(r->query.back(), (std::pair<std::string, std::string>{"isPush", "1"}));
    EXPECT_EQ(r->header("Content-Type"), "multipart/form-data;boundary=------formantionUpload");
    // Guards the indexing of parts[0] below in the same way.
    ASSERT_EQ(r->parts.size(), 1u);
    EXPECT_EQ(r->parts[0].name, "formationImg");
    EXPECT_EQ(r->parts[0].filename, "imagematchFormation.png");
    EXPECT_EQ(r->parts[0].content, "JPEGBYTES");

    server().setDefaultReply(uitest::Reply::json(R"({"status": 0, "msg": "太大"})"));
    EXPECT_EQ(c.uploadForamtionImageWithTeamId(3, 15, "JPEGBYTES", false), "太大");
    EXPECT_EQ(server().lastRequest()->queryValue("isPush"), "0");

    // No bytes: nothing is sent.
    server().clear();
    // With no reply to read, the result is the "太大" kept from the refusal before.
    EXPECT_EQ(c.uploadForamtionImageWithTeamId(3, 15, "", false), "太大");
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(MatchOperationsTest, WithoutNetwork) {
    // Points the client at loopback port 1, where normally nothing listens, so connecting fails.
    // This is set before the controller is constructed.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraRequestController c;
    const std::string signUp = c.signUpForMatchWithMatchID("15", "3");
    // The exact transport error text is not fixed; it must merely differ from the default for a
    // refusing server and match the kept message.
    EXPECT_NE(signUp, "服务器忙，请稍后再试");
    EXPECT_EQ(signUp, c.requestFailMsg());
    EXPECT_FALSE(c.createGameWithHostTeamID(3, "", "", "", "", "", "", "", "", "", ""));
    // Another operation that fails to connect must return the same text as the sign-up did.
    EXPECT_EQ(c.recordMatchBoxScoreWithMatchId(15, 1, 1, json::array()), signUp);
    // No match comes back when the server cannot be reached, unlike the unparsable reply in the
    // table, which still gives one with defaults.
    EXPECT_FALSE(c.getMatchesDetailes(15));
    EXPECT_FALSE(c.getMatchFormationUrlWithTeamId(3, 15));
}
