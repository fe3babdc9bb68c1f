// Championships: the lists, the search, follows and a championship's matches.
#include "FixtureStore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using records::withOrWithout, reply::idOf, reply::ok, reply::refused;

// A missing key gives an empty array and a null value has nothing to loop over, so both answer
// false. Entries that are not integers are skipped before `get` could throw on them. `record` must
// be an object, because `value` throws on anything else; the callers check that first.
bool listsNumber(const json& record, const char* key, std::int64_t n) {
    for (const auto& v : record.value(key, json::array()))
        if (v.is_number_integer() && v.get<std::int64_t>() == n) return true;
    return false;
}

}  // namespace

// Copies the record without the lists and the flag the store filters by, and puts the viewer's own
// `isFollow` in their place. Viewer 0 is a guest and gets 0 whatever the list holds.
FixtureStore::json FixtureStore::championshipCard(const json& c, std::int64_t viewer) const {
    json out = json::object();
    for (const auto& [key, value] : c.items())
        if (key != "matches" && key != "followers" && key != "members" && key != "local") out[key] = value;
    out["isFollow"] = viewer && listsNumber(c, "followers", viewer) ? 1 : 0;
    return out;
}

// Callers hold `mutex_`, since `found` points into `championships_`. A count of 0 or less means no
// limit. With 6 found, start 5 and count 5, only index 5 is returned: `count` is 1 and `total` is
// 6.
FixtureStore::json FixtureStore::championshipPage(const std::vector<const json*>& found, std::int64_t viewer,
                                                  std::int64_t start, std::int64_t count) const {
    json datas = json::array();
    const auto total = static_cast<std::int64_t>(found.size());
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < total && (count <= 0 || i < start + count); ++i)
        datas.push_back(championshipCard(*found[static_cast<std::size_t>(i)], viewer));
    // Taken before the reply is built, because `datas` is moved away there.
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", start}, {"total", total}});
}

FixtureStore::json FixtureStore::championshipList(std::int64_t viewer, std::int64_t filter, std::int64_t userId,
                                                  std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& c : championships_) {
        if (!c.is_object()) continue;
        // User 0 means no member filter; otherwise this and the `local` filter both have to pass.
        if (userId && !listsNumber(c, "members", userId)) continue;
        if (filter == 1 && !c.value("local", false)) continue;
        found.push_back(&c);
    }
    return championshipPage(found, viewer, start, count);
}

// Matches the keyword as an exact run of bytes in the name, so case counts. An empty keyword finds
// nothing; without that check `find` would match every name.
FixtureStore::json FixtureStore::searchChampionships(std::int64_t viewer, const std::string& keyword,
                                                     std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& c : championships_)
        if (c.is_object() && !keyword.empty() && c.value("championshipName", "").find(keyword) != std::string::npos)
            found.push_back(&c);
    return championshipPage(found, viewer, start, count);
}

FixtureStore::json FixtureStore::setChampionshipFollow(std::int64_t viewer, std::int64_t championshipId, bool follow) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    for (auto& c : championships_) {
        if (idOf(c, "championshipId") != championshipId) continue;
        // A record nobody has followed yet has no list and passes null. The result replaces the
        // whole list, and later cards take `isFollow` from it.
        c["followers"] = withOrWithout(c.value("followers", json()), viewer, follow);
        return ok();
    }
    return refused("赛事不存在");
}

FixtureStore::json FixtureStore::followedChampionships(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    std::vector<const json*> found;
    for (const auto& c : championships_)
        if (c.is_object() && listsNumber(c, "followers", viewer)) found.push_back(&c);
    // Start 0 and count 0 put every followed championship on one page.
    return championshipPage(found, viewer, 0, 0);
}

// An unknown id, or a record without a list of matches, gives a successful reply with no entries,
// not a refusal.
FixtureStore::json FixtureStore::championshipMatches(std::int64_t championshipId) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    const json* championship = find(championships_, "championshipId", championshipId);
    // Named so that it outlives the reference below, which binds to it or to the stored list
    // without copying either.
    const json none = json::array();
    const json& matches = championship && championship->contains("matches") && (*championship)["matches"].is_array()
                              ? (*championship)["matches"]
                              : none;
    for (const auto& m : matches) {
        if (!m.is_object()) continue;
        json out = m;
        out["matchChampionshipId"] = championshipId;
        for (const auto& [key, side] : {std::pair{"teamTeamAInstance", "teamA"}, std::pair{"teamTeamBInstance", "teamB"}}) {
            json team = teamRecord(idOf(m, side));
            // An undecided or unknown side leaves the key out, so the client never sees a null
            // team.
            if (!team.is_null()) out[key] = std::move(team);
        }
        if (const json* pitch = find(pitches_, "pitchId", idOf(m, "matchPitchId"))) out["pitchMatchPitchInstance"] = *pitch;
        datas.push_back(std::move(out));
    }
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
}
