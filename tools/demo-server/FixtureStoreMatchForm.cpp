// Matches made, changed and deleted through the game form; kept in memory while the server runs.
#include <algorithm>
#include <cstdio>

#include "FixtureStore.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using reply::idOf;

// The form's "y-M-dTH:mZ" (padded or not) as the fixtures' "yyyy-MM-dd HH:mm:ss"; empty when it
// does not read.
std::string storedTime(const std::string& sent) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // All five numbers must convert; what follows the minutes, such as the Z, is not looked at.
    // "2027-2-6T9:30Z" gives 2027, 2, 6, 9, 30 and ends as "2027-02-06 09:30:00", while "soon"
    // converts nothing.
    if (std::sscanf(sent.c_str(), "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi) != 5) return "";
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return "";
    char out[32];
    // Zero padding makes text order equal time order, which followClock() and schedulePage()
    // compare by.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:00", y, mo, d, h, mi);
    return out;
}

}  // namespace

// Returns null when the form was taken, otherwise the refusal to send. The time is read before the
// first write, so a refused form leaves match as it was.
FixtureStore::json FixtureStore::applyMatchForm(json& match, const MatchForm& form) {
    const std::string time = storedTime(form.time);
    if (time.empty()) return {{"status", -2}, {"msg", "比赛时间不正确"}};
    match["matchTime"] = time;
    match["matchPitchId"] = form.pitchId;
    match["pitchName"] = form.pitchName;
    match["matchDescription"] = form.desc;
    match["matchType"] = form.matchType;
    if (form.matchType != 128) {
        match["teamB"] = form.teamBId;
        match["teamBname"] = form.teamBName;
        match["teamAColor"] = form.teamAColor;
        match["title"] = form.title;
        // Empty or non-numeric text reads as 0 and a negative number is raised to 0, which
        // setAttendance() takes as no limit.
        match["upperLimitOfMember"] = std::max<std::int64_t>(0, std::atoll(form.upperLimit.c_str()));
        // Unlike the match time, a deadline that does not read is no reason to refuse: the stored
        // one is removed.
        const std::string deadline = storedTime(form.deadline);
        if (deadline.empty())
            match.erase("deadline");
        else
            match["deadline"] = deadline;
    }
    return json();
}

FixtureStore::json FixtureStore::createMatch(std::int64_t viewer, const MatchForm& form) {
    std::lock_guard lock(mutex_);
    if (!viewer) return {{"status", -1}, {"msg", "请先登录"}};
    if (!belongsToTeam(viewer, form.teamAId)) return {{"status", -1}, {"msg", "您不是该球队成员"}};
    // One above the highest id in use, and at least 901: with 625 as the highest, the new match
    // gets 901 and the next one 902.
    std::int64_t newId = 900;
    for (const auto& m : matches_) newId = std::max(newId, idOf(m, "matchId"));
    json match = {{"matchId", ++newId},      {"teamA", form.teamAId},   {"teamB", 0},
                  {"matchRunState", 0},      {"matchState", 0},         {"teamAScore", -1},
                  {"teamBScore", -1},        {"teamAStatus", 0},        {"teamBStatus", 0},
                  {"teamACaptainId", viewer}, {"matchCommentCount", 0}, {"newsRelativeCount", 0},
                  {"attendance", json::object()}};
    if (json refusal = applyMatchForm(match, form); !refusal.is_null()) return refusal;
    // The lists that promise an order sort by time, so the new match simply comes last here.
    matches_.push_back(std::move(match));
    // followClock() moves on only the ids in this set.
    createdMatches_.insert(newId);
    // Success is status 0 here, but 1 in updateMatch() and deleteMatch().
    return {{"status", 0}, {"msg", ""}, {"data", newId}};
}

// Moves matches from matchRunState 0 to 1 once their time has come, which puts them on the history
// side of schedulePage(). Times are compared as text, so recordNow() has to use the layout
// storedTime() writes.
void FixtureStore::followClock() {
    std::lock_guard lock(mutex_);
    if (createdMatches_.empty()) return;
    const std::string now = recordNow();
    for (auto& m : matches_) {
        if (!m.is_object() || !createdMatches_.count(idOf(m, "matchId")) || idOf(m, "matchRunState") != 0) continue;
        const std::string start = m.value("matchTime", std::string());
        // Started, as a played game waiting for its score is.
        if (!start.empty() && start <= now) m["matchRunState"] = 1;
    }
}
FixtureStore::json FixtureStore::updateMatch(std::int64_t viewer, std::int64_t matchId, const MatchForm& form) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return {{"status", -2}, {"msg", "比赛不存在"}};
    // Membership is checked against the team stored in the match, not the one in the form, and
    // applyMatchForm() does not write teamA, so an update cannot move a match to another team.
    if (!viewer || !belongsToTeam(viewer, idOf(*m, "teamA"))) return {{"status", -1}, {"msg", "无权操作"}};
    json changed = *m;
    if (json refusal = applyMatchForm(changed, form); !refusal.is_null()) return refusal;
    *m = std::move(changed);
    return {{"status", 1}, {"msg", ""}};
}

FixtureStore::json FixtureStore::deleteMatch(std::int64_t viewer, std::int64_t matchId, std::int64_t teamId) {
    std::lock_guard lock(mutex_);
    const json* m = find(matches_, "matchId", matchId);
    if (!m) return {{"status", -2}, {"msg", "比赛不存在"}};
    const std::int64_t home = idOf(*m, "teamA");
    if (!viewer || teamId != home || !managesTeam(viewer, home)) return {{"status", -1}, {"msg", ""}};
    json kept = json::array();
    // Each id is read before its record is moved out. m points into the old array and must not be
    // used from here on.
    for (auto& record : matches_)
        if (idOf(record, "matchId") != matchId) kept.push_back(std::move(record));
    matches_ = std::move(kept);
    return {{"status", 1}, {"msg", ""}};
}
