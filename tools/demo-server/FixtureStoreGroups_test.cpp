/*
 * Drives the group and group-message routes and reads the outcome back from the group list reply,
 * which carries both the groups and the remaining quota. Table rows run in order against one
 * server state, so a row's expected result can depend on the rows before it. Both tests expect
 * group 11 to exist at the start although the first one deletes it, so that state must not carry
 * over between them.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, GroupsAreListedChangedAndDeletedByTheTeamsManagers) {
    const auto groups = [&] { return call("GET", "apis/team/group/list", captain + "&teamId=1&matchId=501").body; };
    json list = groups();
    EXPECT_EQ(list["status"], 1);
    ASSERT_EQ(list["datas"].size(), 2u);
    EXPECT_EQ(list["datas"][0]["groupId"], -1);
    EXPECT_EQ(list["datas"][0]["groupCount"], 4);
    EXPECT_EQ(list["datas"][1]["groupName"], "前锋线");
    ASSERT_EQ(list["datas"][1]["groupItems"].size(), 2u);
    // Reading the record through groupModel as well ties the reply's keys to what that model
    // reads, down to the nested members.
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
    // The default group, -1, can be neither renamed nor deleted, even by the captain. Group 11 is
    // changed and then deleted, so those two rows must keep their order.
    for (const auto& c : changes) EXPECT_EQ(call("POST", c.path, "", c.form).body["status"], c.status) << c.form;

    list = groups();
    ASSERT_EQ(list["datas"].size(), 2u);
    EXPECT_EQ(list["datas"][0]["groupName"], "默认分组");
    // Of the users sent, 1004, 1005 and 1001, the second is not in team 1, which leaves two.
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
    // left is the quota after the row. Refused rows cost nothing. The fourth names 1002 twice but
    // pays once per person, so 100 - 2 = 98, and the last pays one more: 97.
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

}  // namespace
