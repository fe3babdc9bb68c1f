// Matches and attendance: a match as the screens read it, the members' answers and check-ins, and
// the schedules.
#include "FixtureStore.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"

using records::attended, records::marked, records::stateOf, reply::idOf, reply::ok, reply::refused;

// Builds the reply for one viewer from a copy of the stored match: raw maps go out, and counts,
// team and pitch records and member lists worked out from them come in. It takes no lock itself;
// match() and the schedule methods hold mutex_ while calling it.
FixtureStore::json FixtureStore::matchRecord(const json& match, std::int64_t viewer) const {
    json out = match;
    // These are removed from the copy only; the code below still reads them from match.
    out.erase("attendance");
    out.erase("leaveReasons");
    out.erase("checkedIn");
    out.erase("lateMarks");
    out.erase("events");
    out.erase("answerTimes");
    // Indexed by answer: 0 signed up, 1 pending, 2 on leave, 4 queued. The range check keeps other
    // stored values from writing outside the array. Since match is const, a missing "attendance"
    // would not be added by the lookup, so a match must carry the key, as createMatch() sees to
    // with an empty object.
    int counts[5] = {0, 0, 0, 0, 0};
    for (const auto& state : match["attendance"])
        if (state.is_number_integer() && state.get<int>() >= 0 && state.get<int>() < 5) ++counts[state.get<int>()];
    const std::int64_t teamA = idOf(match, "teamA"), teamB = idOf(match, "teamB");
    // A side whose team record is null gets no instance key, and the names and images below are
    // chosen by whether that key is there.
    for (const auto& [key, teamId] : {std::pair{"teamTeamAInstance", teamA}, std::pair{"teamTeamBInstance", teamB}}) {
        json team = teamRecord(teamId);
        if (!team.is_null()) out[key] = team;
    }
    out["teamAname"] = out.contains("teamTeamAInstance") ? out["teamTeamAInstance"].value("teamName", "") : "";
    out["teamAimage"] = out.contains("teamTeamAInstance") ? out["teamTeamAInstance"].value("teamImage", "") : "";
    // A new opponent typed into the game form has a name but no team; a match without an
    // opponent sends no name, and the app says it has none.
    if (out.contains("teamTeamBInstance"))
        out["teamBname"] = out["teamTeamBInstance"].value("teamName", "");
    else if (out.value("teamBname", json("")) == json(""))
        out.erase("teamBname");
    out["teamBimage"] = out.contains("teamTeamBInstance") ? out["teamTeamBInstance"].value("teamImage", "") : "";
    // A known pitch replaces the stored pitchName with its own; with an unknown id the name typed
    // into the form stays.
    if (const json* pitch = find(pitches_, "pitchId", idOf(match, "matchPitchId"))) {
        out["pitchMatchPitchInstance"] = *pitch;
        out["pitchName"] = pitch->value("pitchName", "");
    }
    out["signUpCount"] = counts[0];
    out["pendingCount"] = counts[1];
    out["leaveCount"] = counts[2];
    out["playerCount"] = counts[0];
    const int state = stateOf(match, viewer);
    out["userState"] = state;
    out["hasSignUp"] = state == 0 ? 1 : 0;
    out["ismemberSignin"] = state == 0 ? 1 : 0;
    out["isMemberSignIn"] = state == 0 ? 1 : 0;
    out["isTeamACaptainOrAdmin"] = managesTeam(viewer, teamA);
    std::int64_t ahead = 0;
    if (state == 4)
        for (const auto& s : match["attendance"]) ahead += s == 4 ? 1 : 0;
    // The count includes the viewer's own entry, so one comes off: with three queued the viewer
    // gets 2.
    out["lineBefore"] = state == 4 ? ahead - 1 : 0;
    json members = json::array();
    if (const json* team = find(teams_, "teamId", teamA)) {
        // Leader, then admins, then members; this order carries through to the lists in the reply.
        // Duplicates are not removed, so a user standing in two of these places would be listed
        // and counted twice.
        std::vector<std::int64_t> ids{idOf(*team, "leader")};
        for (const char* k : {"admins", "members"})
            for (const auto& v : (*team)[k]) ids.push_back(v.get<std::int64_t>());
        for (std::int64_t userId : ids) {
            const json* u = find(users_, "usersId", userId);
            if (!u) continue;
            json m = publicUser(*u);
            m["matchState"] = stateOf(match, userId);
            m["hasAttend"] = attended(match, userId) ? 1 : 0;
            m["attendState"] = marked(match, "lateMarks", userId) ? 1 : 0;
            const auto reasons = match.value("leaveReasons", json::object());
            if (reasons.contains(std::to_string(userId))) m["leaveReason"] = reasons[std::to_string(userId)];
            const auto times = match.value("answerTimes", json::object());
            if (times.contains(std::to_string(userId))) m["matchStateTime"] = times[std::to_string(userId)];
            members.push_back(std::move(m));
        }
    }
    // Members without an answer are the team's others, outside the match's own list.
    out["memberList"] = json::array();
    // The lists are created up front so that they are sent as empty arrays when nobody belongs in
    // them.
    out["otherTeamMembers"] = json::array();
    out["playerList"] = json::array();
    // Present and missing as the hub counts them from its lists: the members who answered, present,
    // against those signed up or queued who are not.
    std::int64_t present = 0, missing = 0;
    for (const auto& m : members) {
        const bool answered = m["matchState"] != 404;
        out[answered ? "memberList" : "otherTeamMembers"].push_back(m);
        if (m["matchState"] == 0) out["playerList"].push_back(m);
        // Someone on leave counts if present but is not missing otherwise, and someone without an
        // answer (404) counts in neither number. With three signed up and one of them checked in,
        // present is 1 and missing is 2.
        if (answered && m["hasAttend"] == 1) ++present;
        else if (m["matchState"] == 0 || m["matchState"] == 4) ++missing;
    }
    out["attendCount"] = present;
    // The posts about the match, under both names the readings of a match use.
    std::int64_t posts = 0;
    for (const auto& t : tweets_) posts += idOf(t, "matchId") == idOf(match, "matchId");
    // Replaces the count stored in the match with the number of posts held now.
    out["newsRelativeCount"] = posts;
    out["tinkingseCount"] = posts;
    char rate[16];
    // The rate is sent as text with four decimals: 1 of 3 gives "0.3333". With nobody to count it
    // is "0.0000", and the test avoids dividing by zero.
    std::snprintf(rate, sizeof rate, "%.4f", present + missing ? double(present) / double(present + missing) : 0.0);
    out["attendRate"] = rate;
    return out;
}

FixtureStore::json FixtureStore::match(std::int64_t matchId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* m = find(matches_, "matchId", matchId);
    if (!m) return refused("比赛不存在");
    return ok({{"data", matchRecord(*m, viewer)}});
}

// Lets viewers check in only themselves, and leaves their answer as it is; setCheckIn() is the way
// for a manager to do it for others. The first check-in creates the "checkedIn" object if the
// match has none.
FixtureStore::json FixtureStore::checkIn(std::int64_t matchId, std::int64_t viewer) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!viewer) return refused("请先登录");
    if (!belongsToTeam(viewer, idOf(*m, "teamA"))) return refused("该用户不是球队成员");
    (*m)["checkedIn"][std::to_string(viewer)] = 1;
    return ok();
}

// Finds a match the actor may change for the member: members act for themselves, managers for
// anyone in team A. Otherwise it returns null and fills refusal from the first check that fails,
// so the order decides which message is sent. The pointer leads into matches_, so the caller must
// hold mutex_ for as long as it is used.
FixtureStore::json* FixtureStore::answerableMatch(std::int64_t matchId, std::int64_t member, std::int64_t actor,
                                                  json& refusal) {
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    const std::int64_t team = m ? idOf(*m, "teamA") : 0;
    if (!m) refusal = refused("比赛不存在");
    else if (!actor) refusal = refused("请先登录");
    else if (!belongsToTeam(member, team)) refusal = refused("该用户不是球队成员");
    else if (member != actor && !managesTeam(actor, team)) refusal = refused("无权操作");
    else return m;
    return nullptr;
}

FixtureStore::json FixtureStore::setAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor,
                                               int state, const std::string& reason) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* m = answerableMatch(matchId, member, actor, refusal);
    if (!m) return refusal;
    // A match in state 1 has started but still takes answers.
    if (idOf(*m, "matchRunState") >= 2) return refused("比赛已结束");
    const std::string key = std::to_string(member);
    // Only a new sign-up is held against the limit, so a member already signed up can send 0 again
    // without losing the place. With a limit of 2 and two signed up, a third is stored as 4; the
    // reply is still ok, and the change shows only when the match is read again.
    if (state == 0 && stateOf(*m, member) != 0) {
        const std::int64_t limit = idOf(*m, "upperLimitOfMember");
        std::int64_t signedUp = 0;
        for (const auto& s : (*m)["attendance"]) signedUp += s == 0 ? 1 : 0;
        if (limit > 0 && signedUp >= limit) state = 4;  // queued beyond the limit
    }
    (*m)["attendance"][key] = state;
    (*m)["answerTimes"][key] = recordNow();
    if (state == 2) (*m)["leaveReasons"][key] = reason;
    return ok();
}

FixtureStore::json FixtureStore::setCheckIn(std::int64_t matchId, std::int64_t member, std::int64_t actor, bool cancel) {
    return markAttendance(matchId, member, actor, cancel ? Mark::Undo : Mark::CheckIn);
}

FixtureStore::json FixtureStore::markLate(std::int64_t matchId, std::int64_t member, std::int64_t actor) {
    return markAttendance(matchId, member, actor, Mark::Late);
}

// Shared by setCheckIn() and markLate(). A late mark also sets the check-in and Undo removes both,
// so through here nobody is late without being present. Unlike setAttendance(), it does not look
// at matchRunState, so marks can still be changed after the game.
FixtureStore::json FixtureStore::markAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor, Mark mark) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* m = answerableMatch(matchId, member, actor, refusal);
    if (!m) return refusal;
    const std::string key = std::to_string(member);
    if (mark == Mark::Undo) {
        // The lookup would add a missing list as null, and erasing a key from null throws, hence
        // the check. A member without a mark is no error.
        for (const char* list : {"checkedIn", "lateMarks"})
            if (m->contains(list)) (*m)[list].erase(key);
    } else {
        (*m)["checkedIn"][key] = 1;
        if (mark == Mark::Late) (*m)["lateMarks"][key] = 1;
    }
    return ok();
}

// Removes an answer, which puts the member back among those who have not answered. Only managers
// may do this, even for their own answer, so it does not go through answerableMatch(), which also
// lets members act for themselves.
FixtureStore::json FixtureStore::cancelAnswer(std::int64_t matchId, std::int64_t member, int state, std::int64_t actor) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!actor) return refused("请先登录");
    if (!managesTeam(actor, idOf(*m, "teamA"))) return refused("无权操作");
    // A stale list asks for an answer the member has changed since.
    if (stateOf(*m, member) != state) return refused("该球员状态已变化");
    (*m)["attendance"].erase(std::to_string(member));
    if (m->contains("answerTimes") && (*m)["answerTimes"].is_object()) (*m)["answerTimes"].erase(std::to_string(member));
    return ok();
}

FixtureStore::json FixtureStore::teamMatches(std::int64_t teamId, std::int64_t viewer, const SchedulePage& page) const {
    std::lock_guard lock(mutex_);
    return schedulePage([&](const json& m) { return idOf(m, "teamA") == teamId || idOf(m, "teamB") == teamId; }, viewer,
                        page);
}

FixtureStore::json FixtureStore::userMatches(std::int64_t viewer, const SchedulePage& page) const {
    std::lock_guard lock(mutex_);
    // Both sides are tested in one condition, so a match between two of the viewer's teams is
    // listed once.
    return schedulePage(
        [&](const json& m) { return belongsToTeam(viewer, idOf(m, "teamA")) || belongsToTeam(viewer, idOf(m, "teamB")); },
        viewer, page);
}

// Filters, sorts, then cuts the page, so that matchRecord() runs only for the matches sent. The
// caller must hold mutex_, because picked points into matches_.
FixtureStore::json FixtureStore::schedulePage(const std::function<bool(const json&)>& wanted, std::int64_t viewer,
                                              const SchedulePage& page) const {
    std::vector<const json*> picked;
    for (const auto& m : matches_) {
        if (!wanted(m)) continue;
        const bool started = idOf(m, "matchRunState") != 0;
        // "0" keeps matches not yet started and "1" those that have; with other values both stay,
        // in stored order.
        if ((page.history == "0" && started) || (page.history == "1" && !started)) continue;
        picked.push_back(&m);
    }
    if (page.history == "0" || page.history == "1") {
        const bool latestFirst = page.history == "1";
        // Matches with the same time keep their stored order in either direction, so they do not
        // change places between one page and the next.
        std::stable_sort(picked.begin(), picked.end(), [latestFirst](const json* a, const json* b) {
            const std::string ta = a->value("matchTime", ""), tb = b->value("matchTime", "");
            return latestFirst ? tb < ta : ta < tb;
        });
    }
    const auto total = static_cast<std::int64_t>(picked.size());
    // A start beyond the end is pulled back to total and gives an empty page, and a count below 1
    // means all the rest. With 26 matches, start 20 and count 20 give end 26 and a count of 6 in
    // the reply, while total stays 26.
    const std::int64_t start = std::clamp<std::int64_t>(page.start, 0, total);
    const std::int64_t end = page.count < 1 ? total : std::min(total, start + page.count);
    json datas = json::array();
    for (std::int64_t i = start; i < end; ++i) datas.push_back(matchRecord(*picked[static_cast<std::size_t>(i)], viewer));
    return ok({{"datas", std::move(datas)}, {"count", end - start}, {"start", start}, {"total", total}});
}
