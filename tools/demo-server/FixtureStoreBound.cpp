// The bound on one reply, checked at start against the replies the store builds from a team's
// roster and groups: its page and activity list, its groups, and every match and schedule that
// lists its members, each member counted as often as the roster or the group names him.
#include <algorithm>
#include <unordered_map>

#include "FixtureCheck.h"
#include "FixtureReply.h"
#include "FixtureStore.h"

namespace {

using json = nlohmann::json;

// What a member's entry adds to the record of the user in a reply: the roster's flags, the
// match's answer and marks, an activity count.
constexpr std::size_t kMemberExtras = 200;
// A group's entry of a member without the user record: its ids, the name and the picture.
constexpr std::size_t kGroupItemBytes = 120;

using reply::idOf;

}  // namespace

std::vector<std::string> FixtureStore::boundReplies() {
    std::vector<std::string> problems;
    std::unordered_map<std::int64_t, std::size_t> userBytes, groupItemBytes;
    const auto memberBytes = [&](std::int64_t userId) {
        auto it = userBytes.find(userId);
        if (it == userBytes.end()) {
            const json* u = find(users_, "usersId", userId);
            it = userBytes.emplace(userId, (u ? publicUser(*u).dump().size() : 40) + kMemberExtras).first;
        }
        return it->second;
    };
    const auto itemBytes = [&](std::int64_t userId) {
        auto it = groupItemBytes.find(userId);
        if (it == groupItemBytes.end()) {
            const json* u = find(users_, "usersId", userId);
            const std::size_t named = u ? u->value("userName", json("")).dump().size() + u->value("userImage", json("")).dump().size() : 0;
            it = groupItemBytes.emplace(userId, kGroupItemBytes + named).first;
        }
        return it->second;
    };
    struct Size {
        std::size_t bytes = 0;
        const char* reply = "";
        void atLeast(std::size_t b, const char* r) {
            if (b > bytes) bytes = b, reply = r;
        }
    };
    // A team's groups list their members as entries of their own: groups too large together
    // are left out, the largest first.
    std::unordered_map<std::int64_t, std::size_t> groupTotal;
    std::vector<std::size_t> groupSize(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        for (const auto& m : groups_[i]["members"]) groupSize[i] += itemBytes(m.get<std::int64_t>());
        groupTotal[idOf(groups_[i], "teamId")] += groupSize[i];
    }
    std::vector<bool> dropped(groups_.size(), false);
    for (auto& [teamId, total] : groupTotal)
        while (total > FixtureCheck::kMaxReplyBytes) {
            std::size_t largest = groups_.size();
            for (std::size_t i = 0; i < groups_.size(); ++i)
                if (!dropped[i] && idOf(groups_[i], "teamId") == teamId &&
                    (largest == groups_.size() || groupSize[i] > groupSize[largest]))
                    largest = i;
            dropped[largest] = true;
            total -= groupSize[largest];
            problems.push_back("groups.json record " + std::to_string(largest + 1) + " (groupId " +
                               std::to_string(idOf(groups_[largest], "groupId")) + "): its members make a reply "
                               "(apis/team/group/list) of " + std::to_string((total + groupSize[largest]) / 1024) +
                               " KB, over the " + std::to_string(FixtureCheck::kMaxReplyBytes / 1024) +
                               " KB one reply may hold; left out");
        }
    json keptGroups = json::array();
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (!dropped[i]) keptGroups.push_back(std::move(groups_[i]));
    groups_ = std::move(keptGroups);

    for (;;) {
        std::unordered_map<std::int64_t, std::size_t> roster, members;
        for (const auto& t : teams_) {
            const std::int64_t teamId = idOf(t, "teamId");
            std::size_t bytes = memberBytes(idOf(t, "leader")), count = 1;
            for (const char* key : {"admins", "members"})
                for (const auto& v : t[key]) bytes += memberBytes(v.get<std::int64_t>()), ++count;
            roster[teamId] = bytes;
            members[teamId] = count;
        }
        // A match lists its home team's members twice at most (the answers and the players).
        std::unordered_map<std::int64_t, std::size_t> schedule;
        std::vector<std::pair<const json*, std::size_t>> matchSizes;
        for (const auto& m : matches_) {
            const auto home = roster.find(idOf(m, "teamA"));
            const std::size_t bytes = m.dump().size() + 4096 + (home == roster.end() ? 0 : 2 * home->second);
            matchSizes.emplace_back(&m, bytes);
            schedule[idOf(m, "teamA")] += bytes;
            if (idOf(m, "teamB") != idOf(m, "teamA")) schedule[idOf(m, "teamB")] += bytes;
        }
        std::int64_t worstTeam = 0;
        Size worst;
        for (const auto& t : teams_) {
            const std::int64_t teamId = idOf(t, "teamId");
            Size s;
            s.atLeast(t.dump().size() + roster[teamId], "apis/team/getTeamInfoById");
            s.atLeast(schedule[teamId], "apis/team/index");
            if (s.bytes > FixtureCheck::kMaxReplyBytes && s.bytes > worst.bytes) worst = s, worstTeam = teamId;
        }
        // A player's own schedule holds the matches of all his teams.
        if (!worstTeam) {
            std::unordered_map<std::int64_t, std::vector<std::int64_t>> teamsOf;
            for (const auto& t : teams_) {
                const std::int64_t teamId = idOf(t, "teamId");
                teamsOf[idOf(t, "leader")].push_back(teamId);
                for (const char* key : {"admins", "members"})
                    for (const auto& v : t[key]) {
                        auto& list = teamsOf[v.get<std::int64_t>()];
                        if (list.empty() || list.back() != teamId) list.push_back(teamId);
                    }
            }
            for (auto& [userId, list] : teamsOf) {
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
                if (list.size() < 2) continue;
                std::size_t bytes = 0;
                for (const auto& [m, size] : matchSizes)
                    if (std::binary_search(list.begin(), list.end(), idOf(*m, "teamA")) ||
                        std::binary_search(list.begin(), list.end(), idOf(*m, "teamB")))
                        bytes += size;
                if (bytes <= FixtureCheck::kMaxReplyBytes) continue;
                // The team whose schedule weighs most goes.
                for (std::int64_t teamId : list)
                    if (!worstTeam || schedule[teamId] > schedule[worstTeam]) worstTeam = teamId;
                worst = {bytes, "api/v1/user/matches"};
                break;
            }
        }
        if (!worstTeam) return problems;
        json kept = json::array();
        for (std::size_t i = 0; i < teams_.size(); ++i) {
            if (idOf(teams_[i], "teamId") != worstTeam) {
                kept.push_back(std::move(teams_[i]));
                continue;
            }
            problems.push_back("teams.json record " + std::to_string(i + 1) + " (teamId " + std::to_string(worstTeam) +
                               "): its roster of " + std::to_string(members[worstTeam]) + " members makes a reply (" +
                               worst.reply + ") of " + std::to_string(worst.bytes / 1024) + " KB, over the " +
                               std::to_string(FixtureCheck::kMaxReplyBytes / 1024) + " KB one reply may hold; left out");
        }
        teams_ = std::move(kept);
        // The users' records hold their main team: measure them again without it.
        userBytes.clear();
    }
}
