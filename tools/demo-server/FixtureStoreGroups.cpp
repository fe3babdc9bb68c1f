// The member groups of the demo data set and the team's members of the year they are made from.
#include <algorithm>
#include <sstream>

#include "FixtureRecords.h"
#include "FixtureStore.h"
#include "FixtureReply.h"
#include "MatchTally.h"

namespace {

using json = nlohmann::json;

using records::listed, reply::idOf, reply::ok, reply::refused;

// "12,34" as ids; words that are no whole number are skipped.
std::vector<std::int64_t> idList(const std::string& text) {
    // Order and duplicates are kept; callers drop repeats themselves where they matter. An empty
    // text gives no ids.
    std::vector<std::int64_t> ids;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        try {
            std::size_t used = 0;
            const std::int64_t v = std::stoll(part, &used);
            // stoll stops at the first character that is no digit, so "12a" reads as 12 with two
            // characters used out of three and is left out. Words without a number, or with one
            // too large, throw and are skipped: "12,x,34" gives 12 and 34.
            if (used == part.size()) ids.push_back(v);
        } catch (...) {
        }
    }
    return ids;
}

bool holds(const json& list, std::int64_t id) { return std::find(list.begin(), list.end(), json(id)) != list.end(); }

}  // namespace

std::vector<std::int64_t> FixtureStore::teamMemberIds(std::int64_t teamId) const {
    std::vector<std::int64_t> ids;
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return ids;
    // The leader comes first, then admins and members, without removing repeats. An unknown team
    // gives an empty list, so nobody can be put in a group for it. The team record must have both
    // `admins` and `members`, since operator[] on a const object needs the key to exist.
    ids.push_back(idOf(*team, "leader"));
    for (const char* key : {"admins", "members"})
        for (const auto& v : (*team)[key])
            if (v.is_number_integer()) ids.push_back(v.get<std::int64_t>());
    return ids;
}

FixtureStore::json FixtureStore::groupList(std::int64_t teamId) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    for (const auto& g : groups_) {
        if (idOf(g, "teamId") != teamId) continue;
        const std::int64_t groupId = idOf(g, "groupId");
        json items = json::array();
        for (const auto& m : g["members"]) {
            const json user = userRecord(m.get<std::int64_t>());
            // A member without a user record is left out, and so is not counted in `groupCount`
            // either.
            if (user.is_null()) continue;
            // The item id joins both ids: group 2 and user 1003 give 21003. Two groups cannot
            // share one as long as user ids stay below 10000.
            items.push_back({{"groupItemId", groupId * 10000 + m.get<std::int64_t>()},
                             {"groupId", groupId},
                             {"usersId", m},
                             {"userName", user.value("userName", "")},
                             {"userImage", user.value("userImage", "")}});
        }
        // `groupCount` has to stand before `groupItems`: the entries are evaluated from left to
        // right, and after the move `items` no longer holds the members to count.
        datas.push_back({{"groupId", groupId},
                         {"teamId", teamId},
                         {"groupName", g.value("groupName", "")},
                         {"groupCount", items.size()},
                         {"createTime", g.value("createTime", "")},
                         {"groupItems", std::move(items)}});
    }
    return ok({{"messageCount", messageQuota(teamId)}, {"datas", std::move(datas)}});
}

FixtureStore::json FixtureStore::addGroup(std::int64_t viewer, std::int64_t teamId, const std::string& name,
                                          const std::string& userIds) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("只有队长和管理员可以管理分组");
    if (name.empty()) return refused("请输入分组名称");
    const auto team = teamMemberIds(teamId);
    json members = json::array();
    // Ids from outside the team and repeats are dropped silently. The request is refused only if
    // nobody remains.
    for (auto id : idList(userIds))
        if (listed(team, id) && !holds(members, id)) members.push_back(id);
    if (members.empty()) return refused("分组成员不能为空");
    // Starts at 1, so groups with negative ids, the default ones, do not affect numbering. If the
    // highest id is 4, the new group gets 5.
    std::int64_t next = 1;
    for (const auto& g : groups_) next = std::max(next, idOf(g, "groupId") + 1);
    groups_.push_back({{"groupId", next},
                       {"teamId", teamId},
                       {"groupName", name},
                       {"createTime", "2026-03-05 12:00:00"},
                       {"members", std::move(members)}});
    return ok({{"msg", "创建成功"}});
}

FixtureStore::json FixtureStore::updateGroup(std::int64_t viewer, std::int64_t teamId, std::int64_t groupId,
                                             const std::string& name, const std::string& removedIds,
                                             const std::string& addedIds) {
    std::lock_guard lock(mutex_);
    // Points into `groups_`, so nothing may be added to or erased from that list while it is in
    // use. Both ids must match, which keeps a group from being changed through another team's id.
    json* group = nullptr;
    for (auto& g : groups_)
        if (idOf(g, "groupId") == groupId && idOf(g, "teamId") == teamId) group = &g;
    if (!group) return refused("分组不存在");
    if (!managesTeam(viewer, teamId)) return refused("只有队长和管理员可以管理分组");
    if (groupId < 0) return refused("默认分组不可修改");
    if (name.empty()) return refused("请输入分组名称");
    const auto removed = idList(removedIds);
    const auto team = teamMemberIds(teamId);
    // The new list is built aside and stored only at the end, so a refusal above leaves the group
    // as it was. Removal comes before adding: an id in both lists drops out and returns at the
    // end, provided it is in the team.
    json members = json::array();
    for (const auto& m : (*group)["members"])
        if (!listed(removed, m.get<std::int64_t>())) members.push_back(m);
    for (auto id : idList(addedIds))
        if (listed(team, id) && !holds(members, id)) members.push_back(id);
    (*group)["members"] = std::move(members);
    (*group)["groupName"] = name;
    return ok({{"msg", "修改成功"}});
}

FixtureStore::json FixtureStore::deleteGroup(std::int64_t viewer, std::int64_t groupId) {
    std::lock_guard lock(mutex_);
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        if (idOf(*it, "groupId") != groupId) continue;
        // The request names no team, so the right to delete is judged by the team the group itself
        // belongs to.
        if (!managesTeam(viewer, idOf(*it, "teamId"))) return refused("只有队长和管理员可以管理分组");
        if (groupId < 0) return refused("默认分组不可删除");
        // Erasing makes the iterator invalid, so the loop must be left at once.
        groups_.erase(it);
        return ok({{"msg", "删除成功"}});
    }
    return refused("分组不存在");
}

// --- The group text-message notice ----------------------------------------------------------

int FixtureStore::messageQuota(std::int64_t teamId) const {
    // Once a team has sent a message, the remaining number stored here wins over its record.
    // Before that the record's own `messageCount` applies, or 100 if it has none. It takes no
    // lock, as its callers already hold `mutex_`.
    if (const auto it = messageQuotas_.find(teamId); it != messageQuotas_.end()) return it->second;
    const json* team = find(teams_, "teamId", teamId);
    if (team && team->contains("messageCount") && (*team)["messageCount"].is_number_integer())
        return (*team)["messageCount"].get<int>();
    return 100;
}

FixtureStore::json FixtureStore::sendGroupMessage(std::int64_t viewer, std::int64_t teamId, std::int64_t groupId,
                                                  const std::string& userIds) {
    std::lock_guard lock(mutex_);
    const json* group = nullptr;
    for (const auto& g : groups_)
        if (idOf(g, "groupId") == groupId && idOf(g, "teamId") == teamId) group = &g;
    if (!group) return refused("分组不存在");
    if (!managesTeam(viewer, teamId)) return refused("只有队长和管理员可以群发短信");
    // Counts each recipient once and only if they are in the group, so a repeated or foreign id
    // costs no message.
    std::vector<std::int64_t> to;
    for (auto id : idList(userIds))
        if (holds((*group)["members"], id) && !listed(to, id)) to.push_back(id);
    if (to.empty()) return refused("没有选择队员哦");
    const int left = messageQuota(teamId);
    // All or nothing: three recipients with two messages left are refused, and the quota stays at
    // two.
    if (static_cast<int>(to.size()) > left) return refused("短信不足");
    // With 100 left and three recipients, 97 is stored and returned. From then on `messageQuota`
    // answers with this number, also in the group list.
    messageQuotas_[teamId] = left - static_cast<int>(to.size());
    return ok({{"msg", "发送成功"}, {"data", messageQuotas_[teamId]}});
}
