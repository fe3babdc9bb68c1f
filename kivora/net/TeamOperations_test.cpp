/*
 * Checks the team operations of KivoraRequestController against the fixture's test server:
 * searches, groups, messages, statistics, jersey numbers and join requests. One table covers what
 * each call sends and returns; the smaller tests cover failures, unknown list numbers and the way
 * replies fill the model types. The operations differ in how they hand back a reply, some as raw
 * text, some as JSON and some as a judged answer, and the expected texts reflect that. The table
 * needs a saved user first, because the team search sends the stored token and user id.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/model/GroupRecords.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/net/OperationTable.h"

using uitest::Reply;
using C = KivoraRequestController;

namespace {

std::string names(const C::SearchTeams& teams) {
    if (teams.empty()) return "<none>";
    std::string out;
    for (const auto& t : teams) out += (out.empty() ? "" : ",") + t->teamName + "@" + t->pitchName;
    return out;
}

}  // namespace

class TeamOperationsTest : public NetTestFixture {};

TEST_F(TeamOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    // Must be saved before the table runs: the search row expects this id and token among its
    // parameters, though the call itself passes neither.
    auto session = std::make_shared<ModelUser>();
    session->usersId = 5000000001;
    session->userToken = "tk";
    session->save();
    // Used both as the server's reply and as the expected result, which shows that these calls
    // hand the text on unchanged.
    const std::string plain = R"({"status":0,"msg":"ok"})";
    // Results that pass through JSON come back with their keys sorted, so a reply of status then
    // messageCount is expected as messageCount then status. The four update rows go through each
    // mix of empty and filled lists, because an empty list must leave its parameter out. Only the
    // jersey row drops the year and sends the user. The join rows show that a status of 3 gives
    // "3" as a number or as text, with or without msg.
    runTable(server(), {
        {"search, keyword whole", [](C& c) { return names(c.getTeamSearchListWithKeyWord("红 &=+队", 0, 10)); },
         "GET", "apis/search/allTeam",
         {{"login_token", "tk"}, {"login_user_id", "5000000001"}, {"keyword", "红 &=+队"}, {"start", "0"}, {"count", "10"}},
         R"({"status":0,"datas":[{"teamName":"甲","pitchName":"北场","teamId":9000000000}]})", "甲@北场"},
        {"group list", [](C& c) { return shown(c.TeamGroupList(6000000000, 8)); }, "GET", "apis/team/group/list",
         {{"teamId", "6000000000"}, {"matchId", "8"}}, R"({"status":0,"messageCount":3})",
         R"({"messageCount":3,"status":0})"},
        {"create group, ids made absolute", [](C& c) { return shown(c.createNewGroup(3, "后卫 & 门将", {4, -5})); },
         "POST", "apis/team/group/add", {{"teamId", "3"}, {"groupName", "后卫 & 门将"}, {"userIds", "4,5"}}, plain, plain},
        {"delete group", [](C& c) { return shown(c.deleteGroup(12)); }, "POST", "apis/team/group/delete",
         {{"groupId", "12"}}, plain, plain},
        {"update group, both lists empty", [](C& c) { return shown(c.updateGroup(3, 12, "A", {}, {})); }, "POST",
         "apis/team/group/update", {{"teamId", "3"}, {"groupId", "12"}, {"groupName", "A"}}, plain, plain},
        {"update group, only removals", [](C& c) { return shown(c.updateGroup(3, 12, "A", {7}, {})); }, "POST",
         "apis/team/group/update", {{"teamId", "3"}, {"groupId", "12"}, {"groupName", "A"}, {"userIds4Delete", "7"}},
         plain, plain},
        {"update group, only additions", [](C& c) { return shown(c.updateGroup(3, 12, "A", {}, {8, 9})); }, "POST",
         "apis/team/group/update", {{"teamId", "3"}, {"groupId", "12"}, {"groupName", "A"}, {"userIds4Add", "8,9"}},
         plain, plain},
        {"update group, both", [](C& c) { return shown(c.updateGroup(3, 12, "A", {7}, {8})); }, "POST",
         "apis/team/group/update",
         {{"teamId", "3"}, {"groupId", "12"}, {"groupName", "A"}, {"userIds4Delete", "7"}, {"userIds4Add", "8"}}, plain,
         plain},
        {"send message, group before match", [](C& c) { return shown(c.sendMessage(3, 44, {1, 2}, 12)); }, "POST",
         "apis/team/sendMessage", {{"teamId", "3"}, {"groupId", "12"}, {"matchId", "44"}, {"userIds", "1,2"}},
         R"({"status":1,"data":9})", R"({"data":9,"status":1})"},
        {"liveness", [](C& c) { return shown(c.getLivenList(3, 2015)); }, "GET", "apis/team/getLivenessByTeamId",
         {{"teamId", "3"}, {"year", "2015"}}, plain, plain},
        {"team information", [](C& c) { return shown(c.loadPlayerList(3, 1, 77, 10, 0)); }, "GET",
         "apis/team/getTeamInfoById", {{"teamId", "3"}, {"year", "0"}}, plain, plain},
        {"attendance", [](C& c) { return shown(c.loadPlayerList(3, 2, 77, 10, 2016)); }, "GET",
         "apis/team/getUserAttendsByTeamId", {{"teamId", "3"}, {"year", "2016"}}, plain, plain},
        {"goals", [](C& c) { return shown(c.loadPlayerList(3, 3, 77, 10, 2016)); }, "GET",
         "apis/team/getUserGainsByTeamId", {{"teamId", "3"}, {"year", "2016"}}, plain, plain},
        {"cards", [](C& c) { return shown(c.loadPlayerList(3, 4, 77, 10, 2016)); }, "GET",
         "apis/team/getUserCardsByTeamId", {{"teamId", "3"}, {"year", "2016"}}, plain, plain},
        {"jersey number, no year", [](C& c) { return shown(c.loadPlayerList(3, 5, 77, 10, 2016)); }, "POST",
         "apis/team/setJerseyNumber", {{"teamId", "3"}, {"jerseyNumber", "10"}, {"usersId", "77"}}, plain, plain},
        {"join accepted", [](C& c) { return shown(c.applyJionTeam(3, 77, 0, "想踢球 & 训练")); }, "POST",
         "apis/team/manageTeamMember",
         {{"teamId", "3"}, {"memberId", "77"}, {"operationType", "0"}, {"addition", "想踢球 & 训练"}},
         R"({"status":3,"msg":"已申请"})", "3"},
        {"join status 2 gives msg", [](C& c) { return shown(c.applyJionTeam(3, 77, 0, "")); }, "POST",
         "apis/team/manageTeamMember", {{"teamId", "3"}, {"memberId", "77"}, {"operationType", "0"}, {"addition", ""}},
         R"({"status":2,"msg":"已是成员"})", "已是成员"},
        {"join text status \"3\"", [](C& c) { return shown(c.applyJionTeam(3, 77, 0, "")); }, "POST",
         "apis/team/manageTeamMember", {{"teamId", "3"}, {"memberId", "77"}, {"operationType", "0"}, {"addition", ""}},
         R"({"status":"3"})", "3"},
    });
}

// A search that succeeds without rows and a reply that can't be read both leave the unpacker's
// standing text; only a refusal with a msg replaces it.
TEST_F(TeamOperationsTest, SearchFailuresLeaveTheirTextAndGiveNothing) {
    struct Row {
        const char* reply;
        const char* failText;
    } rows[] = {
        {R"({"status":0})", "服务器忙，稍后再试试^^"},  // no rows: the unpacker's last text
        {R"({"status":0,"datas":[]})", "服务器忙，稍后再试试^^"},
        {R"({"status":1,"msg":"关键字太短"})", "关键字太短"},
        {"<html>oops</html>", "服务器忙，稍后再试试^^"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        server().setDefaultReply(Reply::json(row.reply));
        // The failure text stays with its controller, so each row starts with a new one.
        C c;
        EXPECT_TRUE(c.getTeamSearchListWithKeyWord("a", 0, 10).empty());
        EXPECT_EQ(c.requestFailMsg(), row.failText);
    }
}

// With the connection dropped, each kind of result has its own empty form: an empty list for the
// search, and no value for the raw text, JSON and judged calls.
TEST_F(TeamOperationsTest, TransportFailureGivesNothingEverywhere) {
    server().setDefaultReply(Reply::dropped());
    C c;
    EXPECT_TRUE(c.getTeamSearchListWithKeyWord("a", 0, 10).empty());
    EXPECT_FALSE(c.TeamGroupList(1, 2));
    EXPECT_FALSE(c.createNewGroup(1, "a", {1}));
    EXPECT_FALSE(c.applyJionTeam(1, 2, 0, "x"));
    EXPECT_FALSE(c.loadPlayerList(1, 5, 1, 1, 0));
    // Shows that the transport left its own text and didn't leave the one a frame starts with.
    EXPECT_NE(c.requestFailMsg(), KivoraRequestFrame::kInitialFailureText);
}

// 6 and 0 lie just outside the known numbers 1 to 5. A reply is ready, so the missing result has
// to come from the number and not from the server.
TEST_F(TeamOperationsTest, UnknownListNumberSendsNothing) {
    server().setDefaultReply(Reply::json("{}"));
    C c;
    EXPECT_FALSE(c.loadPlayerList(1, 6, 1, 1, 0));
    EXPECT_FALSE(c.loadPlayerList(1, 0, 1, 1, 0));
    EXPECT_TRUE(server().requests().empty());
}

// Takes a group reply from the wire to the model. The group id arrives as text and must become 21,
// one member's id needs more than 32 bits, and the unknown keys "unknown" and "extra" must not
// disturb the rest.
TEST_F(TeamOperationsTest, GroupListRepliesFillGroupsAndMembers) {
    server().setDefaultReply(Reply::json(R"({"status":0,"messageCount":5,"datas":[
        {"groupId":"21","teamId":3,"groupName":"前锋","groupCount":2,"createTime":"2016-01-02","unknown":[1],
         "groupItems":[{"groupItemId":1,"usersId":7000000000,"userName":"张三","extra":true},
                       {"groupItemId":2,"usersId":8,"userName":"李四","userImage":null}]}]})"));
    C c;
    auto reply = c.TeamGroupList(3, 0);
    ASSERT_TRUE(reply);
    groupModel g;
    // The call hands over the whole reply, so the caller picks the group out of datas itself and
    // the model fills its members from groupItems.
    g.setValuesForKeysWithDictionary((*reply)["datas"][0]);
    EXPECT_EQ(g.groupId, 21);
    EXPECT_EQ(g.groupName, "前锋");
    EXPECT_EQ(g.groupCount, 2);
    ASSERT_EQ(g.groupItems.size(), 2u);
    EXPECT_EQ(g.groupItems[0].usersId, 7000000000);
    EXPECT_EQ(g.groupItems[1].userName, "李四");
    // A null image reads as empty text, so a screen can use the field without a test for null.
    EXPECT_EQ(g.groupItems[1].userImage, "");
}

// The statistics call returns text, not records, so this test feeds that text to the list type
// that reads it, as a caller would.
TEST_F(TeamOperationsTest, StatisticsReplyMapsAsPlayerList) {
    server().setDefaultReply(Reply::json(
        R"({"status":0,"matchCount":14,"datas":[{"usersId":5,"userName":"王五","goalCount":3,"isCaptain":true}]})"));
    C c;
    // User, jersey number and year are 0 because only the reply matters here; list 3 would send
    // just the team and the year.
    auto text = c.loadPlayerList(3, 3, 0, 0, 0);
    ASSERT_TRUE(text);
    auto list = WrappersPlayerList::objectFromJSON(*text);
    // Stops here if the text doesn't map, since the lines below follow the pointer.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->matchCount, 14);
    ASSERT_EQ(list->datas.size(), 1u);
    EXPECT_EQ(list->datas[0]->goalCount, 3);
    EXPECT_TRUE(list->datas[0]->isCaptain);
    EXPECT_EQ(list->datas[0]->userName, "王五");
}
