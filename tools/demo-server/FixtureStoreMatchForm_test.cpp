/*
 * Follows one match through the game form's routes: created, read back, changed and deleted. The
 * id from the create reply is used in the later steps, so they depend on their order. It also
 * checks who is refused: a guest may not create, and a plain member may change a match but not
 * delete it.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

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
    // The time does not read, so the form is refused with -2 and nothing of it is stored.
    EXPECT_EQ(call("PUT", path, member + "&teamAId=1&time=soon&matchType=7").body["status"], -2);
    EXPECT_EQ(call("POST", "apis/matches/warmUp", "", guest + game).body["status"], -1);

    EXPECT_EQ(call("DELETE", path, member + "&teamId=1").body["status"], -1) << "members do not delete";
    EXPECT_EQ(call("DELETE", path, captain + "&teamId=1").body["status"], 1);
    EXPECT_EQ(match(id, captain)["status"], -1);
}

}  // namespace
