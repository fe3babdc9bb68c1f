/*
 * Checks the counts from two ends. The first test asks the demo server for the same figures on
 * several screens and expects them to agree. The second builds MatchTally directly on a few inline
 * records, so the expected numbers can be worked out by hand.
 */
#include "MatchTally.h"

#include "DemoServerTest.h"

namespace {

using namespace demotest;

// Every screen that counts a player's games reads one number: the roster, the groups' activity,
// the attendance board and the player's own page; and the team's games are one number on the team
// page, its board, the activity list and the player's page.
TEST_F(DemoServerTest, EveryScreenCountsAPlayersGamesAlike) {
    for (const int userId : {1001, 1002, 1003}) {
        SCOPED_TRACE(userId);
        const std::string id = std::to_string(userId);
        // A set keeps equal numbers once, so a size of 1 means that the screens agree.
        std::set<std::int64_t> games;
        // A player missing from a list gives an empty object, whose value() falls back to -1 and
        // so breaks the agreement.
        const auto rowOf = [&](const json& list) {
            for (const auto& row : list)
                if (row.value("usersId", 0) == userId) return row;
            return json::object();
        };
        games.insert(rowOf(call("GET", "apis/team/getUserAttendsByTeamId", captain + "&teamId=1&year=0").body["datas"])
                         .value("attend", -1));
        games.insert(rowOf(call("GET", "apis/team/getLivenessByTeamId", captain + "&teamId=1&year=0").body["datas"])
                         .value("activityCount", -1));
        games.insert(rowOf(call("GET", "apis/discover/player/ranking/attend", captain + "&filter=1&start=0&count=20")
                               .body["datas"])
                         .value("attendCount", -1));
        const json page = call("GET", "api/v1/users/" + id, captain).body;
        games.insert(page.value("mainTeamAttendCount", -1));
        EXPECT_EQ(games.size(), 1u) << testing::PrintToString(games);
        // Rules out that the screens agree on 0 or on the fallback -1.
        EXPECT_GT(*games.begin(), 0);

        std::set<std::int64_t> teamGames{page.value("mainTeamMatchCount", -1)};
        teamGames.insert(call("GET", "apis/team/getTeamInfoById", captain + "&teamId=1").body.value("matchNumber", -1));
        teamGames.insert(call("GET", "apis/team/getLivenessByTeamId", captain + "&teamId=1&year=0").body.value("matchCount", -1));
        // Takes the board's first row without looking for the team, so the test needs team 1's
        // count to stand at the top.
        teamGames.insert(call("GET", "apis/discover/team/ranking/match", captain + "&filter=1&start=0&count=20")
                             .body["datas"][0]
                             .value("matchCount", -1));
        EXPECT_EQ(teamGames.size(), 1u) << testing::PrintToString(teamGames);
    }
}

// A small record set: the counts follow the check-ins, scores and events, a training is no game,
// and what the records do not hold (a broken list, a missing score) counts as nothing rather than
// failing.
TEST(MatchTally, CountsFromTheCheckInsScoresAndEvents) {
    // Matches 1, 2 and 5 count. Match 3 is the training (matchType 128), match 4 has not been
    // played (matchRunState 0), and the last entry is no object. Team 7 is at home in 1 and 5 and
    // away in 2.
    const auto matches = nlohmann::json::parse(R"([
      {"matchId": 1, "teamA": 7, "teamB": 8, "matchTime": "2026-12-01 15:00:00", "matchRunState": 2, "matchType": 7,
       "teamAScore": 2, "teamBScore": 1, "attendance": {"1": 0, "2": 0, "3": 2}, "checkedIn": {"1": 1, "2": 1},
       "events": [{"matchEventUserId": 1, "matchEventTeamId": 7, "eventType": 3},
                  {"matchEventUserId": 2, "matchEventTeamId": 7, "eventType": 4},
                  {"matchEventUserId": 1, "matchEventTeamId": 7, "eventType": 3},
                  {"matchEventUserId": 2, "matchEventTeamId": 7, "eventType": 1}]},
      {"matchId": 2, "teamA": 8, "teamB": 7, "matchTime": "2026-12-08 15:00:00", "matchRunState": 2, "matchType": 7,
       "teamAScore": 0, "teamBScore": 3, "attendance": {"9": 0}, "checkedIn": {"9": 1}},
      {"matchId": 3, "teamA": 7, "teamB": 0, "matchTime": "2026-12-10 19:30:00", "matchRunState": 2, "matchType": 128,
       "teamAScore": -1, "teamBScore": -1, "attendance": {"1": 0, "3": 0}, "checkedIn": {"1": 1, "3": 1}},
      {"matchId": 5, "teamA": 7, "teamB": 8, "matchTime": "2026-12-12 15:00:00", "matchRunState": 2, "matchType": 7,
       "teamAScore": -1, "teamBScore": -1, "attendance": {"1": 0, "3": 0}, "checkedIn": {"1": 1, "4": 1},
       "events": "broken"},
      {"matchId": 4, "teamA": 7, "teamB": 8, "matchTime": "2026-12-20 15:00:00", "matchRunState": 0,
       "teamAScore": -1, "teamBScore": -1, "attendance": {"1": 0, "2": 0}},
      "not a match"
    ])");
    std::map<std::int64_t, nlohmann::json> session;
    const MatchTally before(matches, session);
    const MatchTally::Team team = before.team(7);
    EXPECT_EQ(team.games, 3) << "neither the coming game nor the training is counted";
    // 2:1 in match 1 and 3:0 away in match 2; the goals below add up to 2 + 3 = 5 for and 1 + 0 =
    // 1 against.
    EXPECT_EQ(team.wins, 2);
    EXPECT_EQ(team.losses + team.ties, 0);
    EXPECT_EQ(team.goalsFor, 5);
    EXPECT_EQ(team.goalsAgainst, 1);
    EXPECT_EQ(team.winningRun, 2) << "a game without a score neither ends nor adds to the run";
    EXPECT_EQ(team.yellowCards, 1);
    // Two each from matches 1 and 5; match 2 is left out because team 8 is at home there.
    EXPECT_EQ(team.signUps, 4);
    // Players 1 and 2 in match 1, players 1 and 4 in match 5.
    EXPECT_EQ(team.attends, 4) << "the checked-in are present, signed up or not; a no-show is not";
    EXPECT_EQ(before.team(8).losses, 2);

    const MatchTally::Player one = before.player(1, 7);
    EXPECT_EQ(one.attends, 2);
    EXPECT_EQ(one.signUps, 2);
    EXPECT_EQ(one.goals, 2);
    EXPECT_EQ(before.player(2).assists, 1);
    EXPECT_EQ(before.player(3).attends, 0) << "on leave for the first, away from the last, and a training is no game";
    // Only match 5: in match 1 his state is 2.
    EXPECT_EQ(before.player(3).signUps, 1);

    // A score sheet of this session replaces the match's own events.
    session[1] = nlohmann::json::array({{{"matchEventUserId", 3}, {"matchEventTeamId", 7}, {"eventType", 3}}});
    // The tally named before refers to the same map, so it would now give these counts as well.
    const MatchTally after(matches, session);
    EXPECT_EQ(after.player(1).goals, 0);
    EXPECT_EQ(after.player(3).goals, 1);
    // The temporary json lives until the end of the statement, long enough for team() to read it
    // through its reference.
    EXPECT_EQ(MatchTally(nlohmann::json("not a list"), session).team(7).games, 0);
}

}  // namespace
