// The pitches of the demo data set: the search the pitch screens page through, the viewer's
// favourites and the proposals of new pitches.
#include <algorithm>
#include <cmath>

#include "FixtureStore.h"

namespace {

using json = nlohmann::json;

// The search answers as the pitch search of the real server: status 0 with its page.
json page(json datas, std::int64_t start, std::int64_t total) {
    const auto n = static_cast<std::int64_t>(datas.size());
    return {{"status", 0}, {"msg", ""}, {"datas", std::move(datas)}, {"count", n}, {"start", start}, {"total", total}};
}

// Enough for an order: metres on a flat patch of the globe.
double metres(const json& pitch, double lat, double lon) {
    const double plat = pitch.value("latitude", 0.0), plon = pitch.value("longtitude", 0.0);
    const double dx = (plon - lon) * std::cos(lat * M_PI / 180) * 111'320, dy = (plat - lat) * 110'540;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

json FixtureStore::searchPitches(const std::string& keyword, std::int64_t start, std::int64_t count,
                                 std::int64_t viewer, const std::optional<std::pair<double, double>>& latLon) const {
    std::lock_guard lock(mutex_);
    std::vector<json> found;
    for (const auto& p : pitches_) {
        const bool matches = keyword.empty() || p.value("pitchName", "").find(keyword) != std::string::npos ||
                             p.value("location", "").find(keyword) != std::string::npos;
        if (!matches) continue;
        json record = p;
        record["isFavorite"] = favouritePitches_.count({viewer, p.value("pitchId", std::int64_t{0})}) ? 1 : 0;
        found.push_back(std::move(record));
    }
    if (latLon)
        std::stable_sort(found.begin(), found.end(), [&](const json& a, const json& b) {
            return metres(a, latLon->first, latLon->second) < metres(b, latLon->first, latLon->second);
        });
    const auto total = static_cast<std::int64_t>(found.size());
    json datas = json::array();
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < total && i < start + std::max<std::int64_t>(count, 0); ++i)
        datas.push_back(found[static_cast<std::size_t>(i)]);
    return page(std::move(datas), start, total);
}

json FixtureStore::favouritePitches(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    json list = json::array();
    for (const auto& p : pitches_)
        if (favouritePitches_.count({viewer, p.value("pitchId", std::int64_t{0})})) list.push_back(p);
    return {{"status", 1},          {"msg", ""},
            {"pitches", list},      {"counts", json::array()},
            {"mines", json::array()}, {"friends", json::array()}};
}

json FixtureStore::setFavouritePitch(std::int64_t viewer, std::int64_t pitchId, bool favourite) {
    std::lock_guard lock(mutex_);
    if (viewer == 0) return {{"status", -1}, {"msg", "请先登录"}};
    const bool known = std::any_of(pitches_.begin(), pitches_.end(),
                                   [&](const json& p) { return p.value("pitchId", std::int64_t{0}) == pitchId; });
    if (!known) return {{"status", -1}, {"msg", "场地不存在"}};
    if (favourite)
        favouritePitches_.insert({viewer, pitchId});
    else
        favouritePitches_.erase({viewer, pitchId});
    return {{"status", 1}, {"msg", ""}};
}

json FixtureStore::uploadPitch(std::int64_t viewer, const std::string& name, const std::string& location) {
    std::lock_guard lock(mutex_);
    if (name.empty() || location.empty()) return {{"status", -1}, {"msg", "场地名称和位置必填"}};
    proposedPitches_.push_back({{"name", name}, {"location", location}, {"uploader", viewer}});
    return {{"status", 0}, {"msg", ""}};
}
