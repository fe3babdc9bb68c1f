#pragma once
// Every count of games, goals, cards, sign-ups and attendance, made from the match records alone:
// the members' answers and check-ins, the scores and the score sheets' events. The team page, the
// roster, the player's page, the groups' activity and the ranking boards all read them here, so one
// player's games are one number wherever they are shown.
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

class MatchTally {
public:
    using json = nlohmann::json;

    // `sessionEvents`: the score sheets recorded while the server runs, by match, each in place of
    // the match's own events. Both are read, not kept beyond the tally's own life.
    MatchTally(const json& matches, const std::map<std::int64_t, json>& sessionEvents);

    struct Team {
        std::int64_t games = 0, wins = 0, ties = 0, losses = 0, goalsFor = 0, goalsAgainst = 0;
        std::int64_t yellowCards = 0, redCards = 0, winningRun = 0, signUps = 0, attends = 0;
        double highestRate = 0, lowestRate = 0;  // of attends to sign-ups, over its home games
    };
    // The played games (no trainings) with the team on either side.
    Team team(std::int64_t teamId) const;

    struct Player {
        std::int64_t signUps = 0, attends = 0, goals = 0, assists = 0, yellowCards = 0, redCards = 0;
    };
    // The player's played games (no trainings) for one team (0: for every team) and his events in them.
    Player player(std::int64_t userId, std::int64_t teamId = 0) const;

    // The team page's figures under the keys it reads.
    static json teamFigures(const Team& t);

private:
    const json& eventsOf(const json& match) const;

    const json& matches_;
    const std::map<std::int64_t, json>& sessionEvents_;
};
