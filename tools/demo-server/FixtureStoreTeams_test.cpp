/*
 * Exercises the team routes of the demo server over HTTP: the team page, memberships, the team
 * form, roster figures, jersey numbers, search and messages. Replies are decoded with the client's
 * own models where their shape matters and read as raw JSON where a status is enough. Several
 * tests change the store and read the change back through a second route, so their calls depend on
 * the order they stand in. Success is not one fixed status: following answers 1, the form and the
 * statistics 0, and membership changes 0, 3 or 4 by operation.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, TheTeamPageFollowsTheTeamAndChangesMemberships) {
    // Asks the server anew on each call, so the checks see what was stored and not what the follow
    // request answered.
    auto isFollow = [&] { return call("GET", "apis/team/getTeamInfoById", member + "&teamId=2").body["isFollow"]; };
    EXPECT_EQ(isFollow(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", member, "teamId=2").body["status"], 1);
    EXPECT_EQ(isFollow(), 1);
    EXPECT_EQ(call("POST", "apis/team/unFollow", member, "teamId=2").body["status"], 1);
    EXPECT_EQ(isFollow(), 0);
    // Without a session the reply is -1 even though team 2 exists.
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
    // Counts everybody in the team: the leader, the one admin and the two members checked below
    // make 4.
    EXPECT_EQ(team.memberCount, 4);
    // The team record stores ids for its area and home pitch; the reply must expand them into
    // nested records, or the client model has nothing to show.
    ASSERT_TRUE(team.locationTeamAreaInstance && team.pitchHomeFieldInstance);
    EXPECT_EQ(team.locationTeamAreaInstance->area, "朝阳区");
    EXPECT_EQ(team.pitchHomeFieldInstance->pitchId, 301);
    ModelUser leader;
    ASSERT_TRUE(leader.initWithDictionary(info["leader"]));
    EXPECT_EQ(leader.usersId, 1001);
    EXPECT_EQ(info["admins"].size(), 1u);
    EXPECT_EQ(info["members"].size(), 2u);
    EXPECT_EQ(info["myState"], 1);
    // Captaincy elsewhere gives no standing in team 3, so myState is 0.
    EXPECT_EQ(call("GET", "apis/team/getTeamInfoById", otherTeamCaptain + "&teamId=3").body["myState"], 0);

    const json pitches = call("GET", "apis/search/pitch", captain).body;
    // No count is sent, so the pitch search falls back to pages of 20, while total reports at
    // least 30. The team search differs: without a count it returns its whole list.
    ASSERT_EQ(pitches["datas"].size(), 20u);
    EXPECT_GE(pitches["total"], 30);
    // Every record is decoded, as one with a missing field would break the client's list.
    for (const auto& record : pitches["datas"]) {
        ModelPitch pitch;
        ASSERT_TRUE(pitch.initWithDictionary(record)) << record.dump();
        EXPECT_TRUE(pitch.latitude && pitch.longtitude) << pitch.pitchName;
    }

    // The body is just the first four bytes of the PNG signature, so the upload is stored without
    // needing a complete picture.
    const auto upload = WrapperUploadDTO::objectFromJSON(
        call("POST", "apis/utils/upload", captain + "&suffix=png&userId=1001", "\x89PNG").text);
    ASSERT_TRUE(upload && upload->data);
    // The returned url is relative to the server root and not to the API prefix, hence the bare
    // slash.
    const auto stored = client->Get(("/" + upload->data->url).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(stored->get_header_value("Content-Type"), "image/png");
}

// A membership change is confirmed by a status that depends on its code, so a client that expects
// 3 for a hand-over would read 0 as not done.
TEST_F(DemoServerTest, MembershipChangesAnswerWithTheStatusTheirCodeReadsAsDone) {
    // The session travels in the form body here and not in the query, so these calls also cover
    // that way of logging in.
    auto status = [this](const std::string& session, const std::string& form) {
        return call("POST", "apis/team/manageTeamMember", "", session + "&" + form).body["status"];
    };
    EXPECT_EQ(status(member, "teamId=1&operationType=0"), 0);
    EXPECT_EQ(status(member, "teamId=1&operationType=10"), 4);
    for (const char* code : {"11", "12", "13"}) EXPECT_EQ(status(captain, std::string("teamId=1&operationType=") + code), 3);
    // Code 6 lies between known codes but is not one itself, which shows that the codes are looked
    // up and not checked as a range.
    EXPECT_EQ(status(captain, "teamId=1&operationType=6"), -1);
    EXPECT_EQ(status(captain, "teamId=999&operationType=0"), -1);
    EXPECT_EQ(status(guest, "teamId=1&operationType=0"), -1);
}

TEST_F(DemoServerTest, TheTeamFormCreatesATeamAndItsCaptainEditsIt) {
    // The upload gives a path the server really issued, which the team must later return unchanged
    // as its picture.
    const std::string url = call("POST", "apis/utils/upload", member).body["data"]["url"];
    // The name is 北风 in percent-encoded UTF-8, so the comparison further down also covers the
    // decoding of form fields.
    const std::string form = "homeFieldId=303&areaId=110105&name=%E5%8C%97%E9%A3%8E&imageUrl=" + url + "&signature=";
    // The guest sends a complete form, so the refusal can come from nothing but the missing login.
    EXPECT_EQ(call("POST", "apis/team/create", guest, "userId=0&" + form).body["status"], -1);
    // This one is logged in but leaves the name empty, which alone is enough to refuse it.
    EXPECT_EQ(call("POST", "apis/team/create", member, "userId=1003&homeFieldId=0&areaId=&name=").body["status"], -1);
    const json created = call("POST", "apis/team/create", member, "userId=1003&" + form).body;
    ASSERT_EQ(created["status"], 0);
    // The server picks the id, so the later calls have to use the one returned here.
    const std::int64_t teamId = created["data"]["teamId"];
    // The new team is the member's own, led by him, with the pitch chosen.
    auto teams = call("GET", "apis/team/getMineTeam", member + "&userId=1003").body["datas"];
    // Looks the team up by id because the member already belongs to another team and the list
    // order is not promised.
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
    // This captain leads team 1, not the new team, so his edit is refused like a stranger's. It
    // runs before the accepted edit, which would otherwise hide a change it made.
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", captain, edit).body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", member, "teamId=999&name=x").body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/updateTeamInfo", member, edit).body["status"], 0);
    // Read through the team page again, since the edit's own reply carries no team record.
    const auto edited = WrapperTeamAllInfo::objectFromJSON(
        call("GET", "apis/team/getTeamInfoById", member + "&teamId=" + std::to_string(teamId)).text);
    ASSERT_TRUE(edited && edited->teamInfo);
    EXPECT_EQ(edited->teamInfo->teamName, "北风FC");
    EXPECT_EQ(edited->teamInfo->teamImage, url) << "an empty path keeps the badge";
    EXPECT_EQ(edited->teamInfo->signature, "冲");
    EXPECT_FALSE(edited->teamInfo->pitchHomeFieldInstance);
}

// Figures are checked for a few known players, then jersey numbers are changed under different
// sessions. Both parts rely on the fixtures' roster for team 1, where 1001 is the captain and 1005
// is no member.
TEST_F(DemoServerTest, TheRosterStatisticsAndJerseyNumbersComeFromTheFixtures) {
    const Reply attends = call("GET", "apis/team/getUserAttendsByTeamId", captain + "&teamId=1&year=0");
    EXPECT_EQ(attends.body["status"], 0);
    ASSERT_EQ(attends.body["datas"].size(), 4u);
    // The captain comes first in the roster, which the fixed row indexes here depend on.
    EXPECT_EQ(attends.body["datas"][0]["usersId"], 1001);
    EXPECT_EQ(attends.body["datas"][0]["attend"], 18);
    EXPECT_EQ(attends.body["datas"][0]["userName"], "陈志远");
    // A row holds the columns of the requested kind, so goals must not appear among the attendance
    // figures.
    EXPECT_FALSE(attends.body["datas"][0].contains("goalCount"));
    const Reply liveness = call("GET", "apis/team/getLivenessByTeamId", captain + "&teamId=1&year=2025");
    // The team's number of games comes with this list alone, so that each player's activity can be
    // set against it: 14 of 20 for the second row.
    EXPECT_EQ(liveness.body["matchCount"], 20);
    EXPECT_EQ(liveness.body["datas"][1]["activityCount"], 14);
    // The captain of team 1 reads team 2's cards, so these lists are open to people outside the
    // team.
    EXPECT_EQ(call("GET", "apis/team/getUserCardsByTeamId", captain + "&teamId=2&year=0").body["datas"].size(), 3u);
    EXPECT_EQ(call("GET", "apis/team/getUserGainsByTeamId", captain + "&teamId=99&year=0").body["status"], -1);

    // The rows run in order on one server, so a number accepted in one row is still there for the
    // next.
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
    // A reply without a status reads as 9, which no row expects, so it fails instead of passing
    // for success.
    for (const auto& c : cases)
        EXPECT_EQ(call("POST", "apis/team/setJerseyNumber", "", c.who + "&" + c.form).body.value("status", 9), c.status)
            << c.form;
    // The 8 was set by the captain's accepted row. The later attempt to set 100 for the same
    // player was refused and must not have replaced it.
    EXPECT_EQ(call("GET", "apis/user/getById", captain + "&userId=1002").body["data"]["jerseyNumber"], 8);
}

TEST_F(DemoServerTest, TheTeamSearchFiltersByKeywordAndPages) {
    // Turns each hit into "team@pitch", so whole result lists can be compared at once. A reply
    // that cannot be decoded gives an empty list, which is why the page's status is checked
    // separately at the end.
    const auto names = [&](const std::string& query) {
        auto wrapper = WrappersSearchTeamInfo::objectFromJSON(call("GET", "apis/search/allTeam", captain + query).text);
        std::vector<std::string> out;
        if (wrapper)
            for (const auto& t : wrapper->datas) out.push_back(t->teamName + "@" + t->pitchName);
        return out;
    };
    // The reference list for the checks below. It equals the unpaged list as long as the fixtures
    // hold no more than 20 teams.
    const auto all = names("&keyword=&start=0&count=20");
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(names(""), all) << "no count: the whole list";
    // The keyword as the client escapes it: 青松.
    const auto qingsong = names("&keyword=%E9%9D%92%E6%9D%BE&start=0&count=20");
    ASSERT_EQ(qingsong.size(), 1u);
    EXPECT_EQ(qingsong[0].rfind("青松联队@", 0), 0u);
    // 青年队 shares its first character with 青松联队 but is not contained in it, so this shows that the
    // keyword is matched as a whole and not by single characters.
    EXPECT_TRUE(names("&keyword=%E9%9D%92%E5%B9%B4%E9%98%9F&start=0&count=20").empty()) << "青年队";
    // start counts from 0, so start=1 with count=1 gives the second team.
    EXPECT_EQ(names("&keyword=&start=1&count=1"), std::vector<std::string>{all[1]});
    EXPECT_TRUE(names("&keyword=&start=20&count=20").empty());
    const json page = call("GET", "apis/search/allTeam", captain + "&keyword=&start=1&count=1").body;
    EXPECT_EQ(page["status"], 0) << "an empty page is told from a failure by it";
    EXPECT_EQ(page["start"], 1);
    // total stays the number of all matching teams although this page holds one.
    EXPECT_EQ(page["total"], static_cast<int>(all.size()));
}

TEST_F(DemoServerTest, AnOutsiderIsInvitedAppliesWithAReasonAndReachesTheChatPage) {
    // 王浩然 hears from two teams he does not play for: an invitation and a team notice.
    std::map<int, int> types;
    // Messages are collected by id, so the test does not depend on their order. An id that is
    // missing reads as type 0 from the map and fails the checks.
    const json messages = call("GET", "apis/message/getAll", member).body;
    for (const auto& m : messages["datas"]) types[m["messageId"].get<int>()] = m["messageType"].get<int>();
    EXPECT_EQ(types[811], 1);
    EXPECT_EQ(types[812], 62);
    // An application with a reason is sent on at 3; one without stays at 0.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member,
                   "teamId=3&memberId=1003&operationType=0&addition=%E6%83%B3%E8%B8%A2%E7%90%83")
                  .body["status"],
              3);
    // FixtureStore::manageTeamMember takes no reason and maps code 0 to 0, so the 3 above hangs on
    // the addition field alone.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member, "teamId=3&operationType=0").body["status"], 0);
    // A reason does not get round the team check: an unknown team is still refused with -1.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member, "teamId=999&operationType=0&addition=x").body["status"],
              -1);
    // Answering the invitation.
    EXPECT_EQ(call("POST", "apis/team/manageTeamMember", member,
                   "teamId=2&userId=1003&memberId=1003&type=0&operationType=2")
                  .body["status"],
              0);
    // The chat page is a page of the server.
    auto page = client->Get((std::string(DemoServer::apiPrefix) + "web/chat/chatPage?fromUserId=1004&" + member).c_str());
    // Without a reply there is no page to look into, so the test must stop here.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>"), std::string::npos);
}

}  // namespace
