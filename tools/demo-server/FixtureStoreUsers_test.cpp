/*
 * Sends user, follow and own-team requests through the fixture's call() and checks the replies,
 * partly as raw JSON and partly decoded with the client's models. In the bodies status 1 stands
 * for done and -1 for refused. Tests that change something read it back with a further request.
 * They count on starting from the same records: one moves user 1001's main team to 2, while
 * another expects it to be 1.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, UserRecordsDecodeWithTheClientsModels) {
    const Reply byId = call("GET", "apis/user/getById", captain + "&userId=1004");
    ASSERT_TRUE(byId.body.contains("data"));
    ModelUser user;
    ASSERT_TRUE(user.initWithDictionary(byId.body["data"]));
    EXPECT_EQ(user.usersId, 1004);
    EXPECT_EQ(user.telphone, "13800138004");
    EXPECT_EQ(user.userBelongToMainTeam, 2);
    // The user record must carry its main team as a nested object, not just the id.
    EXPECT_EQ(user.teamUserBelongToMainTeamInstance()->teamId, 2);
    EXPECT_EQ(user.teamUserBelongToMainTeamInstance()->teamName, "青松联队");
    EXPECT_TRUE(user.userBirthday.has_value());
    EXPECT_TRUE(user.userToken.empty());

    // The profile: anyone's for a signed-in viewer; without a session it reads as expired.
    const Reply own = call("GET", "api/v1/users/1001", captain + "&user_id=1001");
    ASSERT_EQ(own.http, 200);
    const auto profile = WrapperAdvanceUser::objectFromJSON(own.text);
    // An ASSERT, since the lines after it dereference these pointers.
    ASSERT_TRUE(profile && profile->data && profile->pitch);
    EXPECT_EQ(profile->data->userName, "陈志远");
    EXPECT_EQ(profile->pitch->pitchName, "朝阳公园足球场");
    ASSERT_TRUE(profile->playerData);
    // Counted from the match records over all teams, so changes to the seeded matches or score
    // sheets can move this number.
    EXPECT_EQ(profile->playerData->goalCount, 6);
    // This session is turned down with an HTTP code, unlike the refusals below that come as status
    // -1 in the body.
    EXPECT_EQ(call("GET", "api/v1/users/1001", session(1001, "old") + "&user_id=1001").http, 403);
}

TEST_F(DemoServerTest, PlayerPageFollowsAndAnswersTeamRequests) {
    // Each call sends a new request, so it shows what the server holds at that moment.
    auto isFollow = [&] { return call("GET", "api/v1/users/1001", member + "&user_id=1001").body["isFollow"]; };
    // Unfollowing first makes the starting point known: the 1 read after the follow call can then
    // only come from that call.
    EXPECT_EQ(call("POST", "apis/user/unFollow", member, "userId=1001").body["status"], 1);
    EXPECT_EQ(isFollow(), 0);
    EXPECT_EQ(call("POST", "apis/user/follow", member, "userId=1001").body["status"], 1);
    EXPECT_EQ(isFollow(), 1);
    EXPECT_EQ(call("POST", "apis/user/follow", "", "userId=1001").body["status"], -1);
    const json answer = call("POST", "apis/team/manageTeamMember", captain,
                             "teamId=1&userId=1004&memberId=1004&type=0&state=0&operationType=3").body;
    // This operation answers 0 here, not the 1 of the follow calls.
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", captain, "teamId=999").body["status"], -1);
}

// The main team is read before and after the switches, 2 and then 1, to show that the accepted one
// was stored.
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
    // Stops here on a wrong count, as indexing a const json array past its end is undefined.
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0]["teamTeamMembersTeamInstance"]["teamName"], "星河FC");
    // 1 marks the team whose leader is the user, 0 one where he is only a member.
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
    // The reply keeps the order of the stored follows list, so the first name is fixed.
    EXPECT_EQ(reply["datas"][0]["userName"], "李明轩");
    for (const auto& u : reply["datas"]) {
        // The keys must be absent altogether; an empty value would fail too.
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

    // Returns a copy, as the reply the list is taken from ends with the call.
    const auto followed = [&] { return call("GET", "apis/championship/championFollows", captain).body["datas"]; };
    const std::size_t before = followed().size();
    ASSERT_GT(before, 0u);
    // The id is taken from the answer, so the test does not depend on which championship comes
    // first.
    const auto first = followed()[0]["championshipId"].get<std::int64_t>();
    EXPECT_EQ(followed()[0]["isFollow"], 1);
    const std::string path = "apis/championship/cancelFollow/" + std::to_string(first);
    EXPECT_EQ(call("DELETE", path, captain).body["status"], 1);
    EXPECT_EQ(followed().size(), before - 1);
    EXPECT_EQ(call("GET", "apis/championship/championFollows", guest).body["status"], -1);
}

TEST_F(DemoServerTest, TheProfileEditorSavesTheOwnRecordUntilTheServerStops) {
    // Percent-encoded UTF-8: %E9%99%88%E5%BF%97 must come back as 陈志 and %2F as a slash. The
    // birthday ends in an encoded space that must not spoil the date.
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
    // Formatted in GMT+0800 because midnight there is still the previous day in UTC.
    EXPECT_EQ(base::DateFormatter("yyyy-MM-dd", "GMT+0800").format(*u.userBirthday), "1991-03-01");
    EXPECT_EQ(u.telphone, "13800138001") << "the number changes through the rebinding only";
    EXPECT_EQ(u.userBelongToMainTeam, 1) << "and the main team through its own operation";

    // Someone else's record, nobody signed in, or no name: refused and unchanged.
    for (const auto& [who, path] : {std::pair{member, "apis/user/1001"}, std::pair{guest, "apis/user/1001"},
                                    std::pair{captain, "apis/user/9999"}})
        EXPECT_EQ(call("PUT", path, who + fields).body["status"], -1) << who << " " << path;
    // An empty name is refused, and the read after it still gives the name of the first save.
    EXPECT_EQ(call("PUT", "apis/user/1001", captain + "&userName=").body["status"], -1);
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1001").body["data"]["userName"], "陈志");
}

}  // namespace
