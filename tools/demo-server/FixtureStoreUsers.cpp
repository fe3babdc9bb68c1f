// Users and follows: a player's records and figures, the players and teams one follows, one's teams.
#include "FixtureStore.h"

#include <algorithm>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"
#include "MatchTally.h"

namespace {

using json = nlohmann::json;

using records::withOrWithout, reply::idOf, reply::listEnvelope, reply::ok,
      reply::refused;

}  // namespace

// u points into users_, so the lock stays held until publicUser has built the answer.
FixtureStore::json FixtureStore::user(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    const json* u = find(users_, "usersId", userId);
    if (!u) return refused("用户不存在");
    return ok({{"data", publicUser(*u)}});
}

// Only isFollow depends on viewer. A viewer without a record follows no one and gets 0 there,
// while the rest of the profile stays the same.
FixtureStore::json FixtureStore::advanceUser(std::int64_t userId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* u = find(users_, "usersId", userId);
    if (!u) return refused("用户不存在");
    const auto follows = followedBy(viewer, "follows");
    const int followed = std::find(follows.begin(), follows.end(), userId) != follows.end() ? 1 : 0;
    const std::int64_t mainTeam = idOf(*u, "userBelongToMainTeam");
    const MatchTally counts = tally();
    // With a team, player() counts only the games that have it as teamA; without one it counts the
    // games of every team.
    const MatchTally::Player inMainTeam = counts.player(userId, mainTeam), everywhere = counts.player(userId);
    // The follower and followee counts are made from the id, not from stored follows, so they stay
    // the same when someone follows: user 1001 gets 3 + 0 = 3 and 2 + 1 = 3.
    json reply = ok({{"data", publicUser(*u)}, {"followerCount", 3 + userId % 7},
                     {"followeeCount", 2 + userId % 5}, {"isFollow", followed},
                     {"mainTeamMatchCount", counts.team(mainTeam).games}, {"mainTeamSignupCount", inMainTeam.signUps},
                     {"mainTeamAttendCount", inMainTeam.attends}});
    // The pitch key is left out when the main team or its home pitch is not found.
    if (const json* team = find(teams_, "teamId", mainTeam))
        if (const json* pitch = find(pitches_, "pitchId", idOf(*team, "homeFieldId"))) reply["pitch"] = *pitch;
    reply["playerData"] = {{"goalCount", everywhere.goals}, {"assists", everywhere.assists},
                           {"yellowCard", everywhere.yellowCards}, {"redCard", everywhere.redCards}};
    // The figures stand at the top level of the reply, so a playerData inside the user record is
    // dropped; erase does nothing if there is none.
    reply["data"].erase("playerData");
    return reply;
}

// Takes no lock, so callers must hold mutex_. list is the key on the viewer's record, follows or
// followedTeams; an unknown viewer gives an empty list.
std::vector<std::int64_t> FixtureStore::followedBy(std::int64_t viewer, const char* list) const {
    const json* me = find(users_, "usersId", viewer);
    return me ? records::idsIn(me->value(list, json())) : std::vector<std::int64_t>{};
}

FixtureStore::json FixtureStore::setFollow(std::int64_t viewer, std::int64_t userId, bool follow) {
    std::lock_guard lock(mutex_);
    // The user is looked up only for a signed-in viewer; for viewer 0 setFollowed gives the
    // sign-in refusal instead.
    if (viewer && !find(users_, "usersId", userId)) return refused("用户不存在");
    return setFollowed(viewer, "follows", userId, follow);
}

// Runs under the caller's lock. value() yields a copy of the list, which is changed and stored
// back, so a record without the key gains it.
FixtureStore::json FixtureStore::setFollowed(std::int64_t viewer, const char* list, std::int64_t followed, bool follow) {
    if (!viewer) return refused("请先登录");
    for (auto& me : users_)
        if (idOf(me, "usersId") == viewer) me[list] = withOrWithout(me.value(list, json()), followed, follow);
    return ok();
}

FixtureStore::json FixtureStore::followedUsers(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json datas = json::array();
    // Ids without a user record are skipped, so the answer can be shorter than the stored list;
    // the order is kept.
    for (const std::int64_t followed : followedBy(viewer, "follows"))
        if (const json* u = find(users_, "usersId", followed)) datas.push_back(publicUser(*u));
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::followedTeams(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json datas = json::array();
    for (const std::int64_t followed : followedBy(viewer, "followedTeams")) {
        json team = teamRecord(followed);
        // Must come before the next line, which dereferences find() without a check of its own.
        if (team.is_null()) continue;
        const std::int64_t captain = idOf(*find(teams_, "teamId", followed), "leader");
        team["captainId"] = captain;
        if (const json* u = find(users_, "usersId", captain)) team["captainName"] = u->value("userName", "");
        datas.push_back(std::move(team));
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::mineTeams(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    for (const auto& t : teams_) {
        const std::int64_t teamId = idOf(t, "teamId");
        if (!belongsToTeam(userId, teamId)) continue;
        json team = teamRecord(teamId);
        // The membership id is computed, not stored: team 2 and user 1001 give 21001. It is unique
        // as long as user ids stay below 10000.
        datas.push_back({{"teamMembersId", teamId * 10000 + userId},
                         {"teamMembersTeamId", teamId},
                         {"teamMembersUserId", userId},
                         {"teamMembersType", idOf(t, "leader") == userId ? 1 : 0},
                         {"teamMembersState", 1},
                         {"isBaby", 0},
                         {"memberCount", team["memberCount"]},
                         {"pitchName", team.contains("pitchHomeFieldInstance")
                                           ? team["pitchHomeFieldInstance"].value("pitchName", "")
                                           : ""},
                         {"teamTeamMembersTeamInstance", team}});
        if (const json* u = find(users_, "usersId", userId))
            datas.back()["usersTeamMembersUserInstance"] = publicUser(*u);
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::setMainTeam(std::int64_t viewer, std::int64_t teamId) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    // Membership is checked before anything is written, so a refusal leaves the old main team in
    // place.
    if (!belongsToTeam(viewer, teamId)) return refused("你不是该球队的成员");
    for (auto& u : users_)
        if (idOf(u, "usersId") == viewer) u["userBelongToMainTeam"] = teamId;
    return ok();
}
