// Teams and members: a team's page, its roster and statistics, the team search and the team form.
#include "FixtureStore.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FixtureReply.h"
#include "MatchTally.h"

using reply::idOf, reply::listEnvelope, reply::ok, reply::refused;

// Builds the team page in one reply: the match figures, the team record, the people by role and
// the viewer's relation to the team. The lock is held throughout, so the helpers called here run
// with mutex_ already taken.
FixtureStore::json FixtureStore::teamInfo(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return refused("球队不存在");
    // An id without a user record still yields an entry, holding just the id and the role flags,
    // so the roster keeps its length.
    auto player = [&](std::int64_t userId, bool captain, bool admin) {
        const json* u = find(users_, "usersId", userId);
        json p = u ? publicUser(*u) : json{{"usersId", userId}};
        p["isCaptain"] = captain;
        p["isAdmin"] = admin;
        p["isMembers"] = true;
        p["isBaby"] = false;
        return p;
    };
    json admins = json::array(), members = json::array(), babies = json::array();
    for (const auto& a : (*team)["admins"]) admins.push_back(player(a.get<std::int64_t>(), false, true));
    for (const auto& m : (*team)["members"]) members.push_back(player(m.get<std::int64_t>(), false, false));
    json reply = ok(MatchTally::teamFigures(tally().team(teamId)));
    reply["teamInfo"] = teamRecord(teamId);
    // The leader is stored apart from admins and members, so a team with one admin and two members
    // has four people.
    reply["leader"] = player(idOf(*team, "leader"), true, false);
    reply["admins"] = std::move(admins);
    reply["members"] = std::move(members);
    reply["babies"] = std::move(babies);
    // Any membership counts as 1, whether leader, admin or member; the viewer's exact role is not
    // told here.
    reply["myState"] = belongsToTeam(viewer, teamId) ? 1 : 0;
    reply["isFollow"] = 0;
    for (const std::int64_t t : followedBy(viewer, "followedTeams"))
        if (t == teamId) reply["isFollow"] = 1;
    return reply;
}

// Serves both following and unfollowing, as chosen by the follow flag.
FixtureStore::json FixtureStore::setTeamFollow(std::int64_t viewer, std::int64_t teamId, bool follow) {
    std::lock_guard lock(mutex_);
    // A viewer of 0 skips the team check, so setFollowed answers for the missing login whatever
    // the team id is.
    if (viewer && !find(teams_, "teamId", teamId)) return refused("球队不存在");
    return setFollowed(viewer, "followedTeams", teamId, follow);
}

// Answers as if the change had been made but stores nothing, which is why it can be const. The
// status in the reply depends on the operation code alone once the login and the team are checked.
FixtureStore::json FixtureStore::manageTeamMember(std::int64_t viewer, std::int64_t teamId, std::int64_t code) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(teams_, "teamId", teamId)) return refused("球队不存在");
    // Quitting is done from 4 up, the captain and manager changes at 3, the rest at 0.
    static const std::map<std::int64_t, std::int64_t> kDone{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0},
                                                            {9, 0}, {10, 4}, {11, 3}, {12, 3}, {13, 3}};
    // Code 11 answers 3 and code 10 answers 4. Codes missing from the table, such as 6, are
    // refused, so a new operation needs an entry there.
    const auto done = kDone.find(code);
    if (done == kDone.end()) return refused("未知操作");
    return {{"status", done->second}, {"msg", "操作成功"}};
}

// Collects pointers into matches_ and tweets_, sorts those and copies records out at the end. The
// pointers hold because the lock keeps other calls from changing the store meanwhile.
FixtureStore::json FixtureStore::teamIndex(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!find(teams_, "teamId", teamId)) return refused("球队不存在");
    // The home page keeps this order: the matches that have started or been scored, then the
    // coming ones, each by time, so its slider opens on the next game; the posts newest first.
    std::vector<const json*> picked, posts;
    for (const auto& m : matches_)
        if (idOf(m, "teamA") == teamId || idOf(m, "teamB") == teamId) picked.push_back(&m);
    // A match counts as begun when its run state is set or either team's status is, so a game with
    // a recorded result sorts with the past ones even if its run state is still 0.
    const auto begun = [](const json* m) {
        return idOf(*m, "matchRunState") != 0 || idOf(*m, "teamAStatus") + idOf(*m, "teamBStatus") != 0;
    };
    // Begun matches sort ahead of coming ones, and time decides within each group. The stable sort
    // leaves matches with equal times in fixture order.
    std::stable_sort(picked.begin(), picked.end(), [&](const json* a, const json* b) {
        if (begun(a) != begun(b)) return begun(a);
        // Times are compared as dumped JSON text, which follows the calendar as long as they share
        // one format with the year first. Dumping also lets a null or numeric time be compared
        // without throwing.
        return a->value("matchTime", json("")).dump() < b->value("matchTime", json("")).dump();
    });
    for (const auto& t : tweets_)
        if (idOf(t, "teamId") == teamId) posts.push_back(&t);
    std::stable_sort(posts.begin(), posts.end(), [](const json* a, const json* b) {
        return a->value("createTime", json("")).dump() > b->value("createTime", json("")).dump();
    });
    json matches = json::array(), tweets = json::array();
    for (const json* m : picked) matches.push_back(matchRecord(*m, viewer));
    for (const json* t : posts) tweets.push_back(tweetRecord(*t, viewer));
    return ok({{"matchdatas", std::move(matches)}, {"tweetdatas", std::move(tweets)}});
}

// Matches the keyword as a plain, case-sensitive piece of the team name, and an empty keyword
// matches every team. Results keep the order of teams_.
FixtureStore::json FixtureStore::searchTeams(const std::string& keyword, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& t : teams_)
        if (keyword.empty() || t.value("teamName", "").find(keyword) != std::string::npos) found.push_back(&t);
    // Taken before paging, so total tells the client how many teams match and not how many this
    // page holds.
    const auto total = static_cast<std::int64_t>(found.size());
    // A negative start is read as 0, and a negative count means no limit. With 5 matches, start 3
    // and count 20 give end = min(5, 23) = 5 and so two teams. A start past the end leaves the
    // loop without a turn and the page empty.
    const std::int64_t from = std::max<std::int64_t>(start, 0);
    const std::int64_t end = count < 0 ? total : std::min(total, from + count);
    json datas = json::array();
    for (std::int64_t i = from; i < end; ++i) datas.push_back(teamRecord(idOf(*found[static_cast<std::size_t>(i)], "teamId")));
    // Status 0, as the real search answers: the client tells an empty page from a failure by it.
    const auto n = static_cast<std::int64_t>(datas.size());
    return {{"status", 0}, {"msg", ""}, {"datas", std::move(datas)}, {"count", n}, {"start", from}, {"total", total}};
}

// Adds a team led by the viewer. The login is checked before the name, and nothing is stored on a
// refusal.
FixtureStore::json FixtureStore::createTeam(std::int64_t viewer, const TeamForm& form) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (form.name.empty()) return refused("请填写球队名");
    // The new id is one above the highest in use: teams 1, 2 and 3 give 4, and an empty store
    // gives 1.
    std::int64_t next = 0;
    for (const auto& t : teams_) next = std::max(next, idOf(t, "teamId"));
    // The creator goes in as leader and not into members, since teamInfo lists the two separately.
    // The empty arrays are needed because teamInfo loops over admins and members.
    teams_.push_back({{"teamId", next + 1}, {"teamName", form.name}, {"teamDesc", ""}, {"teamImage", form.imageUrl},
                      {"score", 0}, {"homeFieldId", form.homeFieldId}, {"grade", 0}, {"clockScore", 0},
                      {"teamAreaId", form.areaId}, {"teamState", 0}, {"signature", form.signature},
                      {"leader", viewer}, {"admins", json::array()}, {"members", json::array()},
                      {"babies", json::array()}});
    return {{"status", 0}, {"msg", "创建成功"}, {"data", {{"teamId", next + 1}}}};
}

// Edits the team in place. All checks come before the first write, so a refused form changes
// nothing.
FixtureStore::json FixtureStore::updateTeamInfo(std::int64_t viewer, std::int64_t teamId, const TeamForm& form) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json* team = nullptr;
    for (auto& t : teams_)
        if (idOf(t, "teamId") == teamId) team = &t;
    if (!team) return refused("球队不存在");
    // Stricter than setJerseyNumber, which also accepts whoever managesTeam allows: here the
    // viewer must be the stored leader.
    if (idOf(*team, "leader") != viewer) return refused("只有队长可以编辑球队");
    if (form.name.empty()) return refused("请填写球队名");
    (*team)["teamName"] = form.name;
    // An empty path means no new picture was chosen and keeps the old one. The signature and home
    // pitch have no such rule, so an empty signature or a pitch of 0 clears them.
    if (!form.imageUrl.empty()) (*team)["teamImage"] = form.imageUrl;
    (*team)["signature"] = form.signature;
    (*team)["homeFieldId"] = form.homeFieldId;
    return {{"status", 0}, {"msg", "修改成功"}};
}

// Gives one row per team member with the columns that belong to the requested kind; "gains", for
// example, adds goalCount and assists.
FixtureStore::json FixtureStore::rosterStats(std::int64_t teamId, const std::string& kind) const {
    std::lock_guard lock(mutex_);
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return refused("球队不存在");
    // Each name listed here must also be a key of values in the loop below, or values.at throws.
    static const std::map<std::string, std::vector<const char*>> kFigures{
        {"attends", {"attend", "signUp"}},
        {"gains", {"goalCount", "assists"}},
        {"cards", {"yellowCards", "redCards"}},
        {"liveness", {"activityCount"}},
    };
    const auto figures = kFigures.find(kind);
    if (figures == kFigures.end()) return refused("未知统计");
    // Tallied once before the loop, so the rows and the team's game count come from the same
    // figures.
    const MatchTally counts = tally();
    json rows = json::array();
    for (const std::int64_t userId : teamMemberIds(teamId)) {
        const json* u = find(users_, "usersId", userId);
        json row = u ? publicUser(*u) : json{{"usersId", userId}};
        // Counted for this team, so what a player did for another team he belongs to is asked for
        // separately.
        const MatchTally::Player p = counts.player(userId, teamId);
        const std::map<std::string, std::int64_t> values{
            {"attend", p.attends},       {"signUp", p.signUps},    {"goalCount", p.goals},        {"assists", p.assists},
            {"yellowCards", p.yellowCards}, {"redCards", p.redCards}, {"activityCount", p.attends}};
        for (const char* f : figures->second) row[f] = values.at(f);
        rows.push_back(std::move(row));
    }
    json reply = listEnvelope(std::move(rows));
    // Overrides the envelope's own status, as success is 0 for these lists.
    reply["status"] = 0;
    if (kind == "liveness") reply["matchCount"] = counts.team(teamId).games;
    return reply;
}

// A player may set his own number and a manager anyone's in the team. The number is kept on the
// user record, so it is the same in each team he plays for.
FixtureStore::json FixtureStore::setJerseyNumber(std::int64_t viewer, std::int64_t teamId, std::int64_t userId,
                                                 std::int64_t number) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    // Tests the player being changed, not the viewer, so a manager cannot reach players outside
    // the team.
    if (!belongsToTeam(userId, teamId)) return refused("不是球队成员");
    if (viewer != userId && !managesTeam(viewer, teamId)) return refused("没有权限");
    // Both ends are allowed, so 0 and 99 pass and 100 is refused.
    if (number < 0 || number > 99) return refused("号码不正确");
    for (auto& u : users_)
        if (u.is_object() && idOf(u, "usersId") == userId) u["jerseyNumber"] = number;
    return {{"status", 0}, {"msg", "编辑成功"}};
}
