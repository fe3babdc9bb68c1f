#include "DemoServerTest.h"

namespace {

using namespace demotest;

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
        {user, "start=0&count=20&history=1", {506, 505, 503}, 28},
        {user, "start=1&count=20&history=1", {505, 503}, 28},
        // The past-match picker's pages: start and start + 10.
        {"apis/matches/getlist", "start=0&count=10", {506, 505, 503}, 28},
        {"apis/matches/getlist", "start=10&count=20", {}, 28},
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
    // Played and waiting for its score: three signed up, nobody checked in yet; the score entered
    // checks nobody in.
    EXPECT_EQ(counts(506), std::tuple(0, 3, std::string("0.0000")));
    ASSERT_EQ(putEvents(*client, 506, captain + "&aScore=1&bScore=0", "[]")["status"], 1);
    EXPECT_EQ(counts(506), std::tuple(0, 3, std::string("0.0000")));
    ASSERT_EQ(call("PUT", "apis/matches/506/attend/1003", captain + "&cancel=0").body["status"], 1);
    EXPECT_EQ(counts(506), std::tuple(1, 3, std::string("0.3333")));
    // A played game counts those who came; 王浩然 signed up for 625 and did not.
    EXPECT_EQ(counts(503), std::tuple(4, 4, std::string("1.0000")));
    EXPECT_EQ(counts(625), std::tuple(2, 3, std::string("0.6667")));
    EXPECT_EQ(counts(501), std::tuple(0, 2, std::string("0.0000")));
}

}  // namespace
