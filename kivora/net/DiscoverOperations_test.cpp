/*
 * Runs the discover, ranking, follow and banner operations of KivoraRequestController against the
 * fixture's server, and parses ranking and player rows directly. The table test pairs a controller
 * call, turned into text, with the request it must send, a canned reply and the expected text;
 * summary does this for the two-list discover replies. The banner has its own test because one
 * call makes two requests and their order matters. The remaining tests cover dropped replies,
 * category numbers that must not reach the server, and how JSON values are converted into model
 * fields.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/Sandbox.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/net/OperationTable.h"

using uitest::Reply;
using C = KivoraRequestController;

namespace {

std::string summary(const std::optional<FindTeamListModel>& reply) {
    if (!reply) return "<none>";
    const FindTeamListModel& list = *reply;
    std::string out = std::to_string(list.status) + "/" + std::to_string(list.recommendTotal) + "/" +
                      std::to_string(list.nearByTotal) + ":";
    // The pairs hold pointers, so the rows are not copied. Both lists must have the same type,
    // otherwise the braced list has no single element type and the loop does not compile.
    for (const auto& [rows, read] : {std::pair{&list.RecommendMarr, list.recommendRead},
                                     std::pair{&list.NearByMarr, list.nearByRead}}) {
        // The x tells a list that could not be read from an empty one: "1/0/0:|x|" means the
        // nearby rows came but none was usable, while "1/0/0:||" means there were none.
        if (!read) out += "x";
        for (const auto& row : *rows) {
            // A row is a variant of team or player. The letter in front shows which model was
            // built, so a player reply read as teams would change the text even if the names
            // matched.
            if (auto* team = std::get_if<FindTeamModel>(&row)) out += "T" + team->teamName + ",";
            if (auto* player = std::get_if<FindPlayerModel>(&row)) out += "P" + player->userName + ",";
        }
        out += "|";
    }
    return out;
}

}  // namespace

class DiscoverOperationsTest : public NetTestFixture {};

TEST_F(DiscoverOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    // Serves both as the reply and as the expected text, so the ranking must come back unchanged.
    // Its keys are sorted and it has no blanks, the form in which nlohmann::json dumps an object
    // by default; another order here would fail the comparison.
    const std::string ranked = R"({"datas":[{"usersId":1}],"myRanking":{"name":"我"},"status":1})";
    // In the ranking calls the second argument travels as filter, the third picks the last path
    // segment, and the last picks teams (0) or players (1 or 2). So (9, 2, 2, 20, 20, 0) asks for
    // team/ranking/clockScore with filter 2 and start 20, and the leading 9 is not among the
    // expected parameters. Follow status 2 counts as success just like 1 and gives "1"; a refusal
    // gives the server's words, or nothing if it has none. The id "42&x=1" must arrive as one
    // value, not as two parameters.
    runTable(server(), {
        {"team ranking, matches", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 0)); }, "GET",
         "apis/discover/team/ranking/match", {{"filter", "1"}, {"start", "0"}, {"count", "20"}}, ranked, ranked},
        {"team ranking, coins", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 2, 2, 20, 20, 0)); }, "GET",
         "apis/discover/team/ranking/clockScore", {{"filter", "2"}, {"start", "20"}, {"count", "20"}}, ranked, ranked},
        {"team ranking, goals", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 3, 1, 0, 20, 0)); }, "GET",
         "apis/discover/team/ranking/goal", {{"filter", "3"}, {"start", "0"}, {"count", "20"}}, ranked, ranked},
        {"player ranking, attendances", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 1)); },
         "GET", "apis/discover/player/ranking/attend", {{"filter", "1"}, {"start", "0"}, {"count", "20"}}, ranked, ranked},
        {"player ranking, goals", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 1, 0, 20, 2)); }, "GET",
         "apis/discover/player/ranking/goal", {{"filter", "1"}, {"start", "0"}, {"count", "20"}}, ranked, ranked},
        {"player ranking, assists", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 2, 0, 20, 1)); }, "GET",
         "apis/discover/player/ranking/assist", {{"filter", "1"}, {"start", "0"}, {"count", "20"}}, ranked, ranked},
        {"ranking status 3", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 0)) + c.requestFailMsg(); },
         "GET", "apis/discover/team/ranking/match", {{"filter", "1"}, {"start", "0"}, {"count", "20"}},
         R"({"status":3,"msg":"x"})", "<none>服务器忙,请稍后再试"},
        {"ranking status -1", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 0)) + c.requestFailMsg(); },
         "GET", "apis/discover/team/ranking/match", {{"filter", "1"}, {"start", "0"}, {"count", "20"}},
         R"({"status":-1,"msg":"请先登录"})", "<none>请先登录"},
        {"ranking without status", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 0)) + c.requestFailMsg(); },
         "GET", "apis/discover/team/ranking/match", {{"filter", "1"}, {"start", "0"}, {"count", "20"}},
         R"({"datas":[]})", "<none>"},
        {"ranking not JSON", [](C& c) { return shown(c.getTeamRankDataWithTeamId(9, 1, 0, 0, 20, 0)) + c.requestFailMsg(); },
         "GET", "apis/discover/team/ranking/match", {{"filter", "1"}, {"start", "0"}, {"count", "20"}},
         "<html>portal</html>", "<none>服务器忙,请稍后再试"},
        {"discover teams", [](C& c) { return summary(c.getFindTeamWithStar(10, 10, "139|+86 138")); }, "POST",
         "apis/discover/discoverTeam", {{"start", "10"}, {"count", "10"}, {"phoneList", "139|+86 138"}},
         R"({"status":1,"listRecommend":[{"teamId":1,"teamName":"甲"},{"teamId":2,"teamName":"乙"},{"teamId":3,"teamName":"丙"}],"recommendTotal":"3"})",
         "1/3/0:T甲,T乙,T丙,||"},
        // A row without its id is left out; a null list is an empty one; one of which no row is
        // numbered fails.
        {"discover teams, rows without ids", [](C& c) { return summary(c.getFindTeamWithStar(0, 10, "")); }, "POST",
         "apis/discover/discoverTeam", {{"start", "0"}, {"count", "10"}, {"phoneList", ""}},
         R"({"status":1,"listRecommend":[{"teamName":"无"},{"teamId":null},{"teamId":"4","teamName":"丁"}],"listNearBy":[]})",
         "1/0/0:T丁,||"},
        {"discover teams, a null list", [](C& c) { return summary(c.getFindTeamWithStar(0, 10, "")); },
         "POST", "apis/discover/discoverTeam", {{"start", "0"}, {"count", "10"}, {"phoneList", ""}},
         R"({"status":1,"listRecommend":[],"listNearBy":null})", "1/0/0:||"},
        {"discover players, none numbered", [](C& c) { return summary(c.getFindPlayerWithStar(0, 10, "")); }, "POST",
         "apis/discover/discoverUser", {{"start", "0"}, {"count", "10"}, {"phoneList", ""}},
         R"({"status":1,"listNearBy":[{"userName":"张"}]})", "1/0/0:|x|"},
        {"discover players", [](C& c) { return summary(c.getFindPlayerWithStar(0, 10, "")); }, "POST",
         "apis/discover/discoverUser", {{"start", "0"}, {"count", "10"}, {"phoneList", ""}},
         R"({"status":1,"listNearBy":[{"userName":"张","usersId":"123"}],"nearByTotal":1})", "1/0/1:|P张,|"},
        {"discover, not JSON", [](C& c) { return summary(c.getFindTeamWithStar(0, 10, "")); }, "POST",
         "apis/discover/discoverTeam", {{"start", "0"}, {"count", "10"}, {"phoneList", ""}}, "<html>", "<none>"},
        {"follow team", [](C& c) { return shown(c.followTeam("42")); }, "POST", "apis/team/follow",
         {{"teamId", "42"}}, R"({"status":2})", "1"},
        {"follow team refused", [](C& c) { return shown(c.followTeam("42")); }, "POST", "apis/team/follow",
         {{"teamId", "42"}}, R"({"status":0,"msg":"已关注"})", "已关注"},
        {"unfollow team", [](C& c) { return shown(c.unfollowTeam("42&x=1")); }, "POST", "apis/team/unFollow",
         {{"teamId", "42&x=1"}}, R"({"status":1})", "1"},
        {"follow player", [](C& c) { return shown(c.followPlayer("7")); }, "POST", "apis/user/follow",
         {{"userId", "7"}}, R"({"status":-3})", "<none>"},
        {"unfollow player", [](C& c) { return shown(c.unFollowPlayer("7")); }, "POST", "apis/user/unFollow",
         {{"userId", "7"}}, R"({"status":1})", "1"},
        {"followed teams", [](C& c) { return shown(c.getFindMyAttentionTeam()); }, "GET",
         "apis/discover/getFollwedTeams", {}, R"({"datas":[]})", R"({"datas":[]})"},
        {"followed players", [](C& c) { return shown(c.getFindMyAttentionPlayer()); }, "GET",
         "apis/discover/getFollwedUsers", {}, "not json", "<none>"},
    });
}

// One getFindMainData call makes two GET requests to the same path. The first carries the
// logged-in user's id among nine query values; the second carries only user id 0 and the version.
// A good first reply does not make up for a failed second one.
TEST_F(DiscoverOperationsTest, BannerSendsTwoRequestsAndOnlyTheAnonymousOneCounts) {
    // A real login is needed to tell the two requests apart: without it the first could not show
    // 5000000001 against the 0 of the second. The id is also too large for 32 bits, so a narrowed
    // one would show.
    logIn(5000000001, "tok");
    const std::string path = api("apis/discover/activityGraph");
    server().setDefaultReply(Reply::json(R"({"data":{"activityGraph":"img/b.png","webLink":""}})"));
    C c;
    auto reply = c.getFindMainData();
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["data"]["activityGraph"], "img/b.png");
    auto requests = server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, path);
    EXPECT_EQ(requests[0].query.size(), 9u);
    EXPECT_EQ(requests[0].queryValue("login_user_id"), "5000000001");
    EXPECT_EQ(requests[1].path, path);
    // The raw target is compared instead of single values, which fixes the order of the two
    // parameters and rules out a third.
    EXPECT_EQ(requests[1].target, path + "?login_user_id=0&version=ios_" + base::Bundle::shortVersion());

    // The first succeeds, the second fails: nothing. The first reply is held back until the
    // route has been switched, so the second request meets the failure.
    for (Reply failure : {Reply::dropped(), Reply::json("<html>502</html>", 502)}) {
        // The switcher below waits for one request, so the count has to start anew in each pass;
        // requests left from the earlier ones would let it switch the route too soon.
        server().clear();
        Reply first = Reply::json(R"({"data":{"activityGraph":"img/b.png"}})");
        first.delay = std::chrono::milliseconds(300);
        server().route("GET", path, first);
        // getFindMainData blocks this thread until both requests are done, so the route can only
        // be changed from a second thread. The lambda holds references to failure and path, which
        // is fine as long as it is joined within the same pass.
        std::thread switcher([&] {
            server().waitForRequests(1, std::chrono::seconds(5));
            server().route("GET", path, failure);
        });
        C again;
        // EXPECT and not ASSERT: an ASSERT would return from the test before the join, and
        // destroying a thread that is still joinable ends the whole program.
        EXPECT_FALSE(again.getFindMainData());
        switcher.join();
        // A dropped reused connection may be tried once more by the transport.
        EXPECT_GE(server().requests().size(), 2u);
    }
}

// With every reply dropped, a listing, a follow, a ranking and the banner each return no value at
// all, not an empty list or a partial result.
TEST_F(DiscoverOperationsTest, TransportFailureGivesEmptyListsAndNothingElse) {
    server().setDefaultReply(Reply::dropped());
    C c;
    EXPECT_FALSE(c.getFindTeamWithStar(0, 10, ""));
    EXPECT_FALSE(c.followTeam("1"));
    EXPECT_FALSE(c.getTeamRankDataWithTeamId(0, 1, 0, 0, 20, 0));
    EXPECT_FALSE(c.getFindMainData());
    // The four calls share one controller, so this shows only that at least one of them replaced
    // the initial message, not which one or with what text.
    EXPECT_NE(c.requestFailMsg(), KivoraRequestFrame::kInitialFailureText);
}

// The third argument chooses the category and runs from 0 to 2 in the table above; here 3 is tried
// for teams and -1 for players, one step past either end.
TEST_F(DiscoverOperationsTest, RankingOutsideTheCategoriesSendsNothing) {
    // The server would answer with success, so an empty result cannot come from a refused reply.
    // Together with the empty request list it shows that the call stopped before sending.
    server().setDefaultReply(Reply::json(R"({"status":1})"));
    C c;
    EXPECT_FALSE(c.getTeamRankDataWithTeamId(0, 1, 3, 0, 20, 0));
    EXPECT_FALSE(c.getTeamRankDataWithTeamId(0, 1, -1, 0, 20, 1));
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(DiscoverOperationsTest, RankingRowsAndOwnEntry) {
    auto own = RankUserModel::initWithData(nlohmann::json::parse(R"({"name":"我","usersId":"9000000000"})"));
    // A row without ranking and property gets a readable placeholder, not an empty text or 0.
    EXPECT_EQ(own.ranking, "暂无");
    EXPECT_EQ(own.property, "暂无");
    EXPECT_EQ(own.usersId, 9000000000);
    auto ranked = RankUserModel::initWithData(nlohmann::json::parse(R"({"ranking":3,"property":"12"})"));
    // ranking is kept as text, so the JSON number 3 becomes "3", while a property that is already
    // text passes through unchanged.
    EXPECT_EQ(ranked.ranking, "3");
    EXPECT_EQ(ranked.property, "12");
    // The unknown key odd holds an array and must not disturb the row, and a goal count written as
    // 4.0 must be read as the integer 4.
    auto row = RankPlayerModel::initWithData(nlohmann::json::parse(R"({"usersId":"123","userGoal":4.0,"odd":[]})"));
    EXPECT_EQ(row.usersId, 123);
    EXPECT_EQ(row.userGoal, 4);
    // Present keys only; numbers or decimal texts; wrong types leave the default.
    auto team = RankTeamModel::initWithData(nlohmann::json::parse(
        R"({"teamId":"9000000001","memberCount":18,"matchCount":"12","goalCount":[],"clockScore":35.0,"teamName":"星河FC"})"));
    // The id comes as text and is beyond the 32-bit range, so both the conversion and the width of
    // the field are tested.
    EXPECT_EQ(team.teamId, 9000000001);
    EXPECT_EQ(team.memberCount, 18);
    EXPECT_EQ(team.matchCount, 12);
    EXPECT_EQ(team.goalCount, 0);
    EXPECT_EQ(team.clockScore, 35);
    EXPECT_EQ(team.teamName, "星河FC");
    // teamImage and teamAreaId do not occur in the JSON at all, unlike goalCount, which is present
    // with a wrong type; both cases end at the default.
    EXPECT_EQ(team.teamImage, "");
    EXPECT_EQ(team.teamAreaId, 0);
    auto player = FindPlayerModel::initWithData(nlohmann::json::parse(R"({"usersId":"123","fromWhere":"通讯录"})"));
    EXPECT_EQ(player.usersId, 123);
    EXPECT_EQ(player.fromWhere, "通讯录");
}
