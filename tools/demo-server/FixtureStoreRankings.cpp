// The ranking boards, each ordered by one figure of the teams' and players' records.
#include "FixtureStore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"
#include "MatchTally.h"

namespace {

using json = nlohmann::json;

using records::contains, reply::idOf, reply::ok;

// The figure each board ranks by, and the record key it travels under.
struct Board {
    // Must equal both the requested path and the path of an entry in rankings_; ranking() needs
    // the two to answer with rows.
    const char* path;
    // Chooses between team and user throughout: which id a board entry holds, which row is built
    // and whose place is the viewer's own.
    bool teams;
    // Has to be a key that rankingRow writes, because sorting and the viewer's property read the
    // figure from the finished row.
    const char* figure;
};

constexpr Board kBoards[] = {
    {"team/ranking/match", true, "matchCount"},      {"team/ranking/goal", true, "goalCount"},
    {"team/ranking/clockScore", true, "clockScore"}, {"player/ranking/attend", false, "attendCount"},
    {"player/ranking/goal", false, "userGoal"},      {"player/ranking/assist", false, "assistCount"},
};

}  // namespace

// Gives null for an id without a record, which ranking() skips. Takes no lock; ranking() holds it
// during the calls.
FixtureStore::json FixtureStore::rankingRow(bool teams, std::int64_t rowId) const {
    if (teams) {
        const json record = teamRecord(rowId);
        if (record.is_null()) return nullptr;
        const MatchTally::Team figures = tally().team(rowId);
        return {{"teamId", rowId},
                {"teamName", record.value("teamName", json(""))},
                {"teamImage", record.value("teamImage", json(""))},
                {"teamAreaId", idOf(record, "teamAreaId")},
                {"memberCount", record["memberCount"]},
                {"matchCount", figures.games},
                {"goalCount", figures.goalsFor},
                {"clockScore", idOf(record, "clockScore")}};
    }
    const json* u = find(users_, "usersId", rowId);
    if (!u) return nullptr;
    // In every team he plays for.
    const MatchTally::Player figures = tally().player(rowId);
    return {{"usersId", rowId},
            {"userName", u->value("userName", json(""))},
            {"userImage", u->value("userImage", json(""))},
            {"userAreaId", idOf(*u, "userAreaId")},
            {"attendCount", figures.attends},
            {"userGoal", figures.goals},
            {"assistCount", figures.assists}};
}

// Builds a row for each listed entry, sorts, then cuts the page. An unknown path is no error: it
// answers ok with no rows and an empty myRanking.
FixtureStore::json FixtureStore::ranking(const std::string& path, std::int64_t filter, std::int64_t start,
                                         std::int64_t count, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* board = nullptr;
    for (const auto& b : rankings_)
        if (b.is_object() && b.value("path", "") == path) board = &b;
    const Board* kind = nullptr;
    for (const Board& b : kBoards)
        if (path == b.path) kind = &b;
    json datas = json::array();
    if (!board || !kind) return ok({{"datas", datas}, {"myRanking", json::object()}});
    // The board lists who stands on it under which filter (1 all, 2 local, 3 followed); the
    // figures and the order come from the teams' and players' own records.
    std::vector<json> rows, everyone;
    for (const auto& entry : board->value("rows", json::array())) {
        if (!entry.is_object()) continue;
        json row = rankingRow(kind->teams, idOf(entry, kind->teams ? "teamId" : "usersId"));
        if (row.is_null()) continue;
        // Copied before the filter check, as the next step may move the row away. The viewer's
        // place is looked up in this unfiltered list.
        everyone.push_back(row);
        if (contains(entry.value("filters", json::array()), filter)) rows.push_back(std::move(row));
    }
    // Highest figure first; with the stable sorts below, equal figures keep the order in which the
    // board lists them.
    const auto byFigure = [&](const json& a, const json& b) { return idOf(a, kind->figure) > idOf(b, kind->figure); };
    std::stable_sort(rows.begin(), rows.end(), byFigure);
    std::stable_sort(everyone.begin(), everyone.end(), byFigure);
    // Ends at the last row or once count rows are taken: start 1 and count 1 give just the second
    // row.
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(rows.size()) &&
                                                            static_cast<std::int64_t>(datas.size()) < count;
         ++i)
        datas.push_back(rows[static_cast<std::size_t>(i)]);
    // The viewer's own place on the whole board: his main team's, or his own.
    json mine = json::object();
    const json* me = find(users_, "usersId", viewer);
    // Stays 0 for a viewer without a user record, and the loop below then does not run, leaving
    // myRanking empty.
    const std::int64_t ownId = !me ? 0 : kind->teams ? idOf(*me, "userBelongToMainTeam") : viewer;
    for (std::size_t i = 0; ownId && i < everyone.size(); ++i) {
        const json& row = everyone[i];
        if (idOf(row, kind->teams ? "teamId" : "usersId") != ownId) continue;
        // On a team board usersId carries the team's id. The place is the index plus one, so teams
        // or players with equal figures still get different places, and the chosen filter does not
        // change it.
        mine = {{"name", row[kind->teams ? "teamName" : "userName"]},
                {"imageUrl", row[kind->teams ? "teamImage" : "userImage"]},
                {"usersId", ownId},
                {"property", std::to_string(idOf(row, kind->figure))},
                {"ranking", static_cast<std::int64_t>(i + 1)}};
    }
    return ok({{"datas", std::move(datas)}, {"myRanking", std::move(mine)}});
}
