/*
 * Drives the message endpoints through the demo server and checks what different callers see and
 * may change. The first test is one chain: each step relies on the state left by the one before,
 * from 5 unread messages down to 3 and from 9 listed messages to 8. The second only reads,
 * grouping the captain's messages by type and comparing the message ids that several sessions get.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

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

    // Two ids go in but the unread count falls only from 4 to 3, so one of the two was not counted
    // as unread before.
    EXPECT_EQ(call("POST", "apis/message/batchRead", "", captain + "&ids=802,803").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/message/unread", captain + "&userId=1001").body["data"], 3);
    EXPECT_EQ(call("POST", "apis/message/delete", "", captain + "&ids=803").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/message/getAll", captain).body["datas"].size(), 8u);
    // The ids must be whole numbers; "8x" is refused rather than read as 8.
    EXPECT_EQ(call("POST", "apis/message/delete", "", captain + "&ids=8x").body["status"], -1);
}

TEST_F(DemoServerTest, MessagesCoverEveryCategoryAndATeamsRequestsReachItsManagers) {
    // The message centre's five categories, by message type.
    const std::vector<std::set<int>> categories = {{3, 4, 64}, {1, 5, 6}, {21, 31, 32, 33, 34}, {68}, {41, 42, 43, 44, 62}};
    std::vector<int> perCategory(categories.size(), 0);
    const json all = call("GET", "apis/message/getAll", captain).body;
    // Tallies the captain's messages per category; a type in none of the sets adds nothing, and
    // the check below needs just one message in each category.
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
    // Message 801 is the one the captain marks in the test above; here a second session gets it as
    // well, while the plain member's list lacks it.
    EXPECT_TRUE(ids(session(1002, "tk-1002-b81d44")).count(801));
    EXPECT_FALSE(ids(member).count(801));
    EXPECT_TRUE(ids(guest).empty());
}

}  // namespace
