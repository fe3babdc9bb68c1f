// The find page of the demo data set: recommendations from the address book's numbers, the
// nearby pages, and the player search.
#include <algorithm>
#include <set>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureStore.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using records::listed;
using reply::idOf;

// The find page's two lists: the rows of contacts recommended, the others nearby, each marked as
// the page shows it.
struct Found {
    // Found is built from this list alone, as in Found{followedBy(...)}; the two row lists below
    // keep their defaults.
    std::vector<std::int64_t> followed;  // the ids the viewer follows
    // Both start as arrays so that a list with no rows is sent as [] and not as null.
    json recommended = json::array(), nearby = json::array();
    // Takes the row by value and moves it into exactly one of the two lists, so a contact does not
    // turn up among the nearby rows as well.
    void add(json row, std::int64_t rowId, bool contact) {
        row["isFollow"] = listed(followed, rowId) ? 1 : 0;
        row["fromWhere"] = contact ? "通讯录" : "同城";
        (contact ? recommended : nearby).push_back(std::move(row));
    }
};

// Splits a list of numbers at '|' into a set, so a number given twice counts once. Empty pieces
// are dropped: "138||139|" gives two entries and "" gives none. The callers rely on that, since a
// user without a telphone is looked up as "" and must not match.
std::set<std::string> phonesOf(const std::string& list) {
    std::set<std::string> out;
    for (std::size_t at = 0; at <= list.size();) {
        // For the last piece find returns npos, which the min turns into the list's length; at
        // then becomes size + 1 and ends the loop.
        const std::size_t bar = std::min(list.find('|', at), list.size());
        if (bar > at) out.insert(list.substr(at, bar - at));
        at = bar + 1;
    }
    return out;
}

// Cuts one page out of a list. A negative start counts as 0, and a count of 0 or less or a start
// past the end gives an empty array. With 7 rows, start 5 and count 10 return the last 2.
json discoverPage(const json& all, std::int64_t start, std::int64_t count) {
    json out = json::array();
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(all.size()) && count > 0;
         ++i, --count)
        out.push_back(all[static_cast<std::size_t>(i)]);
    return out;
}

// Only the nearby rows are paged; the recommended ones are sent whole with every page. Both totals
// count rows before paging.
json discoverReply(json recommended, const json& nearby, std::int64_t start, std::int64_t count) {
    // Read before the list is moved into the reply: the initialisers run in order, so a size()
    // taken after the move would no longer give the count.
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
    // Held for the whole walk, because the rows are built from several of the store's tables.
    std::lock_guard lock(mutex_);
    const std::set<std::string> phones = phonesOf(phoneList);
    Found found{followedBy(viewer, "followedTeams")};
    for (const auto& t : teams_) {
        const std::int64_t teamId = idOf(t, "teamId");
        // The viewer's own teams appear in neither list, and they are missing from the totals too.
        if (belongsToTeam(viewer, teamId)) continue;
        bool contact = false;
        // A team is a contact's as soon as one member's number is in the list; after that the ||
        // skips the lookups for the remaining users.
        for (const auto& u : users_)
            contact = contact || (phones.count(u.value("telphone", "")) && belongsToTeam(idOf(u, "usersId"), teamId));
        found.add(teamRecord(teamId), teamId, contact);
    }
    return discoverReply(std::move(found.recommended), found.nearby, start, count);
}

// Works like discoverTeams with one user per row. Only the viewer is left out; people already
// followed stay in and are marked by isFollow.
FixtureStore::json FixtureStore::discoverUsers(std::int64_t viewer, std::int64_t start, std::int64_t count,
                                               const std::string& phoneList) const {
    std::lock_guard lock(mutex_);
    const std::set<std::string> phones = phonesOf(phoneList);
    Found found{followedBy(viewer, "follows")};
    for (const auto& u : users_)
        if (idOf(u, "usersId") != viewer)
            found.add(publicUser(u), idOf(u, "usersId"), phones.count(u.value("telphone", "")) > 0);
    return discoverReply(std::move(found.recommended), found.nearby, start, count);
}

namespace {
// The start and count asked for are echoed unchanged, while total is the number of matches before
// paging.
json pagedList(const json& found, std::int64_t start, std::int64_t count) {
    return {{"status", 1}, {"msg", ""}, {"datas", discoverPage(found, start, count)}, {"start", start}, {"count", count},
            {"total", found.size()}};
}
}  // namespace

// Goes team by team rather than contact by contact, so the result keeps the order of teams_ and
// does not depend on the order of the numbers.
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
                // One matching member is enough; without the break a team with two contacts would
                // be listed twice.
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

// Matches the keyword as a run of bytes anywhere in the name, so case matters. An empty keyword is
// found at position 0 of any name and therefore returns all users.
FixtureStore::json FixtureStore::searchUsers(const std::string& keyword, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    json found = json::array();
    for (const auto& u : users_)
        if (u.value("userName", "").find(keyword) != std::string::npos) found.push_back(publicUser(u));
    const auto total = found.size();
    return {{"status", 1}, {"msg", ""}, {"datas", discoverPage(found, start, count)}, {"start", start}, {"count", count},
            {"total", total}};
}
