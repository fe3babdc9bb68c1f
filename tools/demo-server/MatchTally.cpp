/*
 * Walks the match records anew on each call of team() or player() and adds up the games that
 * records::counted lets through, so no totals are kept that could go stale. Both read score-sheet
 * events through eventsOf. team() takes games on either side but sign-ups and attendance only
 * where the team is teamA, and player() given a team looks at its teamA games alone. teamFigures
 * then turns a Team into the JSON the page reads.
 */
#include "MatchTally.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;
using reply::idOf;

// The score sheet's kinds of event.
constexpr std::int64_t kYellowCard = 1, kRedCard = 2, kAssist = 4;

// A side's score, or nothing while none is recorded (the records write -1).
bool scored(const json& match) {
    const auto score = [&](const char* key) {
        const auto it = match.find(key);
        return it != match.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0;
    };
    // 2 against -1 is no score: both sides must be recorded.
    return score("teamAScore") && score("teamBScore");
}

// State 0 is a sign-up: answers 0, 0 and 2 count as 2.
std::int64_t signedUp(const json& match) {
    std::int64_t n = 0;
    const auto a = match.find("attendance");
    if (a != match.end() && a->is_object())
        for (const auto& state : *a) n += state.is_number_integer() && state.get<int>() == 0;
    return n;
}

// Goes through the keys of both lists, since someone can check in without having answered; seen
// stops a user in both from counting twice. With answers from 1 and 3 and check-ins of 1 and 4,
// the present are 1 and 4.
std::int64_t present(const json& match) {
    std::vector<std::int64_t> seen;
    for (const char* list : {"attendance", "checkedIn"}) {
        const auto it = match.find(list);
        if (it == match.end() || !it->is_object()) continue;
        for (const auto& [key, value] : it->items()) {
            const std::int64_t userId = std::strtoll(key.c_str(), nullptr, 10);
            if (!records::listed(seen, userId) && records::attended(match, userId)) seen.push_back(userId);
        }
    }
    return static_cast<std::int64_t>(seen.size());
}

}  // namespace

// Stores references only, so both arguments must outlive the tally, and later changes to them show
// in its counts.
MatchTally::MatchTally(const json& matches, const std::map<std::int64_t, json>& sessionEvents)
    : matches_(matches), sessionEvents_(sessionEvents) {}

const MatchTally::json& MatchTally::eventsOf(const json& match) const {
    static const json none = json::array();
    const auto session = sessionEvents_.find(idOf(match, "matchId"));
    // A session's sheet wins even when it is empty.
    if (session != sessionEvents_.end()) return session->second;
    const auto it = match.find("events");
    return it != match.end() && it->is_array() ? *it : none;
}

MatchTally::Team MatchTally::team(std::int64_t teamId) const {
    Team t;
    // Id 0 takes no games, though a record may carry 0 as teamB.
    std::vector<const json*> games;
    if (matches_.is_array())
        for (const auto& m : matches_)
            if (records::counted(m) && teamId && (idOf(m, "teamA") == teamId || idOf(m, "teamB") == teamId)) games.push_back(&m);
    // Latest first, for the run of wins up to the last game.
    std::stable_sort(games.begin(), games.end(), [](const json* a, const json* b) {
        // Compares as text, which follows time only while matchTime keeps a fixed-width,
        // year-first form; a missing time sorts last.
        return a->value("matchTime", json("")).dump() > b->value("matchTime", json("")).dump();
    });
    bool runGoing = true;
    bool anyRate = false;
    for (const json* m : games) {
        ++t.games;
        const bool home = idOf(*m, "teamA") == teamId;
        if (scored(*m)) {
            const std::int64_t own = idOf(*m, home ? "teamAScore" : "teamBScore");
            const std::int64_t other = idOf(*m, home ? "teamBScore" : "teamAScore");
            t.goalsFor += own;
            t.goalsAgainst += other;
            (own > other ? t.wins : own == other ? t.ties : t.losses) += 1;
            // The first scored game that is not a win ends the run for good: win, win, loss, win,
            // latest first, gives 2.
            runGoing = runGoing && own > other;
            t.winningRun += runGoing;
        }
        for (const auto& e : eventsOf(*m)) {
            if (!e.is_object() || idOf(e, "matchEventTeamId") != teamId) continue;
            t.yellowCards += idOf(e, "eventType") == kYellowCard;
            t.redCards += idOf(e, "eventType") == kRedCard;
        }
        if (!home) continue;  // the answers are kept for the home side only
        const std::int64_t signUps = signedUp(*m), attends = present(*m);
        t.signUps += signUps;
        t.attends += attends;
        // Without sign-ups there is no rate, and the division below would be by zero.
        if (signUps == 0) continue;
        // Capped, as people can attend without signing up: 3 present on 2 sign-ups is 1.0, not
        // 1.5.
        const double rate = std::min(1.0, double(attends) / double(signUps));
        // The first rate sets both ends; otherwise lowestRate would stay at its initial 0.
        t.highestRate = anyRate ? std::max(t.highestRate, rate) : rate;
        t.lowestRate = anyRate ? std::min(t.lowestRate, rate) : rate;
        anyRate = true;
    }
    return t;
}

MatchTally::Player MatchTally::player(std::int64_t userId, std::int64_t teamId) const {
    Player p;
    if (!matches_.is_array()) return p;
    for (const auto& m : matches_) {
        if (!records::counted(m) || (teamId && idOf(m, "teamA") != teamId)) continue;
        p.signUps += records::stateOf(m, userId) == 0;
        p.attends += records::attended(m, userId);
        for (const auto& e : eventsOf(m)) {
            if (!e.is_object() || idOf(e, "matchEventUserId") != userId) continue;
            const std::int64_t type = idOf(e, "eventType");
            p.goals += type == records::kGoalEvent;
            p.assists += type == kAssist;
            p.yellowCards += type == kYellowCard;
            p.redCards += type == kRedCard;
        }
    }
    return p;
}

MatchTally::json MatchTally::teamFigures(const Team& t) {
    // Rates become two-decimal fractions, 2/3 giving 0.67, while atendance is a whole percent
    // rounded to nearest: 4 of 6 gives (400 + 3) / 6 = 67.
    const auto rate = [](double r) { return std::round(r * 100) / 100; };
    return {{"matchNumber", t.games},
            {"goal", t.goalsFor},
            {"atendance", t.signUps ? (t.attends * 100 + t.signUps / 2) / t.signUps : 0},
            {"redCard", t.redCards},
            {"yellowCard", t.yellowCards},
            {"lianSheng", t.winningRun},
            {"scoreWin", t.wins},
            {"scoreTie", t.ties},
            {"scoreLoss", t.losses},
            {"totalGoalsFor", t.goalsFor},
            {"totalGoalsAgainst", t.goalsAgainst},
            {"totalSignup", t.signUps},
            {"totalAttend", t.attends},
            {"maxAttendRate", rate(t.highestRate)},
            {"minAttendRate", rate(t.lowestRate)}};
}
