// The find page of the demo data set: recommendations from the address book's numbers, the
// nearby pages, and the player search.
#include <algorithm>
#include <set>

#include "FixtureStore.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using reply::idOf;

bool listed(const json& ids, std::int64_t id) {
    if (!ids.is_array()) return false;
    return std::any_of(ids.begin(), ids.end(), [&](const json& v) { return v.is_number_integer() && v == id; });
}

std::set<std::string> phonesOf(const std::string& list) {
    std::set<std::string> out;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t bar = std::min(list.find('|', at), list.size());
        if (bar > at) out.insert(list.substr(at, bar - at));
        at = bar + 1;
    }
    return out;
}

json discoverPage(const json& all, std::int64_t start, std::int64_t count) {
    json out = json::array();
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(all.size()) && count > 0;
         ++i, --count)
        out.push_back(all[static_cast<std::size_t>(i)]);
    return out;
}

json discoverReply(json recommended, const json& nearby, std::int64_t start, std::int64_t count) {
    const auto recommendTotal = recommended.size();
    return {{"status", 1},
            {"msg", ""},
            {"listRecommend", std::move(recommended)},
            {"listNearBy", discoverPage(nearby, start, count)},
            {"recommendTotal", recommendTotal},
            {"nearByTotal", nearby.size()}};
}

}  // namespace

FixtureStore::json FixtureStore::discoverTeams(std::int64_t viewer, std::int64_t start, std::int64_t count,
                                               const std::string& phoneList) const {
    std::lock_guard lock(mutex_);
    const std::set<std::string> phones = phonesOf(phoneList);
    const json* me = find(users_, "usersId", viewer);
    const json followed = me ? me->value("followedTeams", json::array()) : json::array();
    json recommended = json::array(), nearby = json::array();
    for (const auto& t : teams_) {
        const std::int64_t teamId = idOf(t, "teamId");
        if (belongsToTeam(viewer, teamId)) continue;
        json row = teamRecord(teamId);
        row["isFollow"] = listed(followed, teamId) ? 1 : 0;
        bool contact = false;
        for (const auto& u : users_)
            contact = contact || (phones.count(u.value("telphone", "")) && belongsToTeam(idOf(u, "usersId"), teamId));
        row["fromWhere"] = contact ? "通讯录" : "同城";
        (contact ? recommended : nearby).push_back(std::move(row));
    }
    return discoverReply(std::move(recommended), nearby, start, count);
}

FixtureStore::json FixtureStore::discoverUsers(std::int64_t viewer, std::int64_t start, std::int64_t count,
                                               const std::string& phoneList) const {
    std::lock_guard lock(mutex_);
    const std::set<std::string> phones = phonesOf(phoneList);
    const json* me = find(users_, "usersId", viewer);
    const json followed = me ? me->value("follows", json::array()) : json::array();
    json recommended = json::array(), nearby = json::array();
    for (const auto& u : users_) {
        const std::int64_t userId = idOf(u, "usersId");
        if (userId == viewer) continue;
        json row = publicUser(u);
        row["isFollow"] = listed(followed, userId) ? 1 : 0;
        const bool contact = phones.count(u.value("telphone", "")) > 0;
        row["fromWhere"] = contact ? "通讯录" : "同城";
        (contact ? recommended : nearby).push_back(std::move(row));
    }
    return discoverReply(std::move(recommended), nearby, start, count);
}

namespace {
json pagedList(const json& found, std::int64_t start, std::int64_t count) {
    return {{"status", 1}, {"msg", ""}, {"datas", discoverPage(found, start, count)}, {"start", start}, {"count", count},
            {"total", found.size()}};
}
}  // namespace

FixtureStore::json FixtureStore::teamsOfPhones(const std::string& phoneList, std::int64_t start,
                                               std::int64_t count) const {
    std::lock_guard lock(mutex_);
    const auto phones = phonesOf(phoneList);
    json found = json::array();
    for (const auto& t : teams_) {
        const std::int64_t teamId = t.value("teamId", std::int64_t{0});
        for (const auto& u : users_)
            if (phones.count(u.value("telphone", "")) && belongsToTeam(u.value("usersId", std::int64_t{0}), teamId)) {
                found.push_back(teamRecord(teamId));
                break;
            }
    }
    return pagedList(found, start, count);
}

FixtureStore::json FixtureStore::usersOfPhones(const std::string& phoneList, std::int64_t start,
                                               std::int64_t count) const {
    std::lock_guard lock(mutex_);
    const auto phones = phonesOf(phoneList);
    json found = json::array();
    for (const auto& u : users_)
        if (phones.count(u.value("telphone", ""))) found.push_back(publicUser(u));
    return pagedList(found, start, count);
}

FixtureStore::json FixtureStore::searchUsers(const std::string& keyword, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    json found = json::array();
    for (const auto& u : users_)
        if (u.value("userName", "").find(keyword) != std::string::npos) found.push_back(publicUser(u));
    const auto total = found.size();
    return {{"status", 1}, {"msg", ""}, {"datas", discoverPage(found, start, count)}, {"start", start}, {"count", count},
            {"total", total}};
}
