// The pitches of the demo data set: the search the pitch screens page through, the viewer's
// favourites and the proposals of new pitches.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "base/DateFormatter.h"

#include "FixtureReply.h"
#include "FixtureStore.h"

namespace {

using json = nlohmann::json;

// The search answers as the pitch search of the real server: status 0 with its page.
json pitchPage(json datas, std::int64_t start, std::int64_t total) {
    // Counted before datas is moved into the reply, where it would no longer have its size. The
    // count is this page's length, the total that of all matches.
    const auto n = static_cast<std::int64_t>(datas.size());
    return {{"status", 0}, {"msg", ""}, {"datas", std::move(datas)}, {"count", n}, {"start", start}, {"total", total}};
}

// Enough for an order: metres on a flat patch of the globe.
double metres(const json& pitch, double lat, double lon) {
    const double plat = pitch.value("latitude", 0.0), plon = pitch.value("longtitude", 0.0);
    // A degree of longitude shrinks with the cosine of the latitude: at 39.94 it is about 0.767 *
    // 111,320, or 85 km, against some 110.5 km for a degree of latitude.
    const double dx = (plon - lon) * std::cos(lat * M_PI / 180) * 111'320, dy = (plat - lat) * 110'540;
    return std::sqrt(dx * dx + dy * dy);
}

// The records' date form; the pick-up page reads its hours in the phone's zone from it.
const base::DateFormatter& recordDates() {
    // Built once and shared by parsing and formatting, so a start time written by attendPickUp
    // reads back the same way in pickUpPage.
    static const base::DateFormatter f("yyyy-MM-dd HH:mm:ss", "GMT+0800");
    return f;
}

// Broken data reads as nothing rather than throwing.
std::int64_t integerAt(const json& record, const char* key) {
    // The iterator is compared with end() before use, so a record that is no object, a missing key
    // and a value of another type all give 0.
    const auto it = record.is_object() ? record.find(key) : record.end();
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}
std::string textAt(const json& record, const char* key) {
    const auto it = record.is_object() ? record.find(key) : record.end();
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Text that does not parse gives 0, which pickUpPage drops as too early once fromMs is above 0.
std::int64_t millisecondsOf(const std::string& text) {
    const auto date = recordDates().parse(text);
    return date ? std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count() : 0;
}

}  // namespace

// Filters, marks, sorts and only then cuts the page, so consecutive pages continue one order.
// Without a position the order is that of pitches_.
json FixtureStore::searchPitches(const std::string& keyword, std::int64_t start, std::int64_t count,
                                 std::int64_t viewer, const std::optional<std::pair<double, double>>& latLon) const {
    std::lock_guard lock(mutex_);
    std::vector<json> found;
    for (const auto& p : pitches_) {
        const bool matches = keyword.empty() || p.value("pitchName", "").find(keyword) != std::string::npos ||
                             p.value("location", "").find(keyword) != std::string::npos;
        if (!matches) continue;
        json record = p;
        // The mark goes on the copy, since it depends on who is asking.
        record["isFavorite"] = favouritePitches_.count({viewer, p.value("pitchId", std::int64_t{0})}) ? 1 : 0;
        found.push_back(std::move(record));
    }
    if (latLon)
        std::stable_sort(found.begin(), found.end(), [&](const json& a, const json& b) {
            // Sorting is stable, so pitches at equal distance keep their order between requests
            // and do not jump from one page to another.
            return metres(a, latLon->first, latLon->second) < metres(b, latLon->first, latLon->second);
        });
    const auto total = static_cast<std::int64_t>(found.size());
    json datas = json::array();
    // A start past the end gives an empty page that still carries the full total; a count of 0 or
    // less gives an empty page too.
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < total && i < start + std::max<std::int64_t>(count, 0); ++i)
        datas.push_back(found[static_cast<std::size_t>(i)]);
    return pitchPage(std::move(datas), start, total);
}

// The pick-up page doubles as the favourites list; from time 0 on, the date filter holds back no
// sign-up since 1970.
json FixtureStore::favouritePitches(std::int64_t viewer) const { return pickUpPage(viewer, 0); }

// Rebuilds favourites and sign-ups from the users' records, dropping what was added since. The id
// counter is not reset, so sign-ups seeded again get fresh ids. Takes no lock itself.
void FixtureStore::seedPickUps() {
    favouritePitches_.clear();
    pickUps_.clear();
    if (!users_.is_array()) return;
    for (const auto& u : users_) {
        const std::int64_t user = integerAt(u, "usersId");
        // integerAt gives 0 for a broken record or a missing id, so 0 can never become a user
        // here.
        if (!u.is_object() || user == 0) continue;
        if (const auto pitches = u.find("pickUpPitches"); pitches != u.end() && pitches->is_array())
            for (const auto& pitch : *pitches)
                if (pitch.is_number_integer()) favouritePitches_.insert({user, pitch.get<std::int64_t>()});
        if (const auto entries = u.find("pickUps"); entries != u.end() && entries->is_array())
            for (const auto& entry : *entries)
                if (integerAt(entry, "pitchId") != 0 && !textAt(entry, "startTime").empty())
                    pickUps_.push_back({nextPickUpId_++, user, integerAt(entry, "pitchId"), textAt(entry, "startTime")});
    }
}

// Limits everything to the viewer's favourite pitches. Sign-ups from fromMs on are counted whoever
// made them; only the viewer's own and those of players he follows are also listed one by one.
json FixtureStore::pickUpPage(std::int64_t viewer, std::int64_t fromMs) const {
    std::lock_guard lock(mutex_);
    json pitches = json::array();
    for (const auto& p : pitches_)
        if (favouritePitches_.count({viewer, integerAt(p, "pitchId")})) pitches.push_back(p);
    const json* me = find(users_, "usersId", viewer);
    json follows = me ? me->value("follows", json::array()) : json::array();
    // value() falls back only when the key is missing, so a stored value of another type is
    // replaced here before it is searched.
    if (!follows.is_array()) follows = json::array();
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> counts;
    json mines = json::array(), friends = json::array();
    for (const auto& s : pickUps_) {
        if (!favouritePitches_.count({viewer, s.pitchId}) || millisecondsOf(s.startTime) < fromMs) continue;
        // The slot is pitch and start text together, so two sign-ups share a count only if their
        // texts are identical. The map also puts the counts in order of pitch, then time.
        ++counts[{s.pitchId, s.startTime}];
        json record{{"footballHookUpId", s.id}, {"startTime", s.startTime}, {"footballHookUpPitchId", s.pitchId},
                    {"footballHookUpUserId", s.userId}};
        if (s.userId == viewer) {
            // Tested before the follows, so the viewer's own sign-up lands here alone.
            mines.push_back(std::move(record));
        } else if (std::find(follows.begin(), follows.end(), json(s.userId)) != follows.end()) {
            // Only the public form of the user goes out. A sign-up whose user has no record is
            // still listed, without this key.
            if (const json* u = find(users_, "usersId", s.userId)) record["usersFootballHookUpUserInstance"] = publicUser(*u);
            friends.push_back(std::move(record));
        }
    }
    json countList = json::array();
    for (const auto& [slot, n] : counts)
        countList.push_back({{"count", n}, {"startTime", slot.second}, {"footballHookUpPitchId", slot.first}});
    return {{"status", 1},        {"msg", ""},          {"pitches", pitches},
            {"counts", countList}, {"mines", mines}, {"friends", friends}};
}

json FixtureStore::attendPickUp(std::int64_t viewer, std::int64_t pitchId, std::int64_t timeSpanMs) {
    std::lock_guard lock(mutex_);
    if (viewer == 0) return {{"status", -1}, {"msg", "请先登录"}};
    if (!find(pitches_, "pitchId", pitchId) || timeSpanMs <= 0) return {{"status", -1}, {"msg", "场地或时间不对"}};
    // Turned into the same text form as the seeded sign-ups, so both fall into one slot:
    // 1797498000000 becomes "2026-12-17 17:00:00".
    const std::string start = recordDates().format(base::Date(std::chrono::milliseconds(timeSpanMs)));
    pickUps_.push_back({nextPickUpId_, viewer, pitchId, start});
    // The id just stored goes back in msg, which is what quitPickUp takes; the counter moves on
    // only here, after both uses.
    return {{"status", 1}, {"msg", std::to_string(nextPickUpId_++)}};
}

// Id and owner must both match, so another user's sign-up is answered like one that does not
// exist, as is a second withdrawal.
json FixtureStore::quitPickUp(std::int64_t viewer, std::int64_t hookupId) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(pickUps_.begin(), pickUps_.end(),
                                 [&](const PickUp& s) { return s.id == hookupId && s.userId == viewer; });
    if (viewer == 0 || it == pickUps_.end()) return {{"status", -1}, {"msg", "没有这个报名"}};
    pickUps_.erase(it);
    return {{"status", 1}, {"msg", ""}};
}

json FixtureStore::setFavouritePitch(std::int64_t viewer, std::int64_t pitchId, bool favourite) {
    std::lock_guard lock(mutex_);
    if (viewer == 0) return {{"status", -1}, {"msg", "请先登录"}};
    const bool known = std::any_of(pitches_.begin(), pitches_.end(),
                                   [&](const json& p) { return p.value("pitchId", std::int64_t{0}) == pitchId; });
    if (!known) return {{"status", -1}, {"msg", "场地不存在"}};
    // The outcome of insert and erase is not looked at, so repeating a request is answered with
    // status 1 as well.
    if (favourite)
        favouritePitches_.insert({viewer, pitchId});
    else
        favouritePitches_.erase({viewer, pitchId});
    return {{"status", 1}, {"msg", ""}};
}

json FixtureStore::uploadPitch(std::int64_t viewer, const std::string& name, const std::string& location) {
    std::lock_guard lock(mutex_);
    if (name.empty() || location.empty()) return {{"status", -1}, {"msg", "场地名称和位置必填"}};
    // Proposals are kept apart from pitches_, so they do not turn up in the search. Success is
    // status 0 here, not 1 as for favourites and sign-ups.
    proposedPitches_.push_back({{"name", name}, {"location", location}, {"uploader", viewer}});
    return {{"status", 0}, {"msg", ""}};
}

FixtureStore::json FixtureStore::pitches() const {
    std::lock_guard lock(mutex_);
    return reply::listEnvelope(pitches_);
}
