/*
 * Checks the ranking boards from two sides. The first test looks at order, filters, paging and the
 * viewer's own entry, which a guest does not get. The second asks the team and player endpoints
 * for the same figures and expects them to equal the boards' rows, so a board that kept numbers of
 * its own would fail.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, RankingsArePagedByFilterWithTheOwnEntry) {
    // Returns the names in board order, and along the way checks for each request that the
    // captain's own entry is there and that the filters of an entry do not leak into its row.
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
              (std::vector<std::string>{"星河FC", "青松联队", "海风竞技"}));
    EXPECT_EQ(names("apis/discover/team/ranking/match", "&filter=2&start=0&count=20"),
              (std::vector<std::string>{"星河FC"}));
    // Paging comes after sorting: this is the second team by clockScore, not the second one
    // listed.
    EXPECT_EQ(names("apis/discover/team/ranking/clockScore", "&filter=1&start=1&count=1"),
              (std::vector<std::string>{"海风竞技"}));
    EXPECT_EQ(names("apis/discover/player/ranking/assist", "&filter=3&start=0&count=20"),
              (std::vector<std::string>{"李明轩", "王浩然", "刘一鸣"}));
    // A page past the end is empty but still a success with the own entry, as names() checks both.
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
        // memberCount is one more than the two lists together.
        EXPECT_EQ(row["memberCount"], 1 + info["admins"].size() + info["members"].size()) << row.dump();
        EXPECT_EQ(row["matchCount"], info["matchNumber"]) << row.dump();
    }
    EXPECT_EQ(teams["myRanking"], json::parse(R"({"name": "星河FC", "imageUrl": "images/teams/1.png", "usersId": 1,
                                                  "property": "20", "ranking": 1})"));
    const json players = call("GET", "apis/discover/player/ranking/goal", member + "&filter=1&start=0&count=20").body;
    for (const auto& row : players["datas"]) {
        const json page = call("GET", "api/v1/users/" + row["usersId"].dump(), member).body;
        // The same figure travels under different keys: userGoal here is goalCount there, and
        // assistCount is assists. A figure missing from the page counts as 0.
        EXPECT_EQ(row["userGoal"], page["playerData"].value("goalCount", 0)) << row.dump();
        EXPECT_EQ(row["assistCount"], page["playerData"].value("assists", 0)) << row.dump();
    }
    const json attends = call("GET", "apis/discover/player/ranking/attend", member + "&filter=1&start=0&count=3").body;
    EXPECT_EQ(attends["datas"][0]["attendCount"], 18) << "陈志远's games in both his teams";
    EXPECT_EQ(players["myRanking"]["name"], "王浩然");
    EXPECT_EQ(players["myRanking"]["property"], "8");
    // The place is the one on the whole board, found apart from the page of rows.
    EXPECT_EQ(players["myRanking"]["ranking"], 2);
}

}  // namespace
