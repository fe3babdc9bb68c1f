#pragma once
// Pitch replies for the tests of the pitch screens: pitches at given places and the list envelopes.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pitchtest {

struct Pitch {
    std::int64_t id;
    std::string name;
    double lat = 0, lon = 0;
    bool positioned = true;
};

inline nlohmann::json pitchJson(const Pitch& p) {
    nlohmann::json j{{"pitchId", p.id}, {"pitchName", p.name}, {"location", "地址" + std::to_string(p.id)},
                     {"pitchDesc", "描述" + std::to_string(p.id)}, {"pitchAreaId", 110105}};
    if (p.positioned) {
        j["latitude"] = p.lat;
        j["longtitude"] = p.lon;
    }
    return j;
}

// A search reply: status 0 and the pitches under "datas".
inline std::string listReply(const std::vector<Pitch>& pitches) {
    nlohmann::json datas = nlohmann::json::array();
    for (const auto& p : pitches) datas.push_back(pitchJson(p));
    return nlohmann::json{{"status", 0}, {"msg", ""}, {"datas", datas}, {"count", datas.size()}}.dump();
}

// The favourites reply of the pick-up page: the pitches at the top level under "pitches".
inline std::string favouritesReply(const std::vector<Pitch>& pitches) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : pitches) list.push_back(pitchJson(p));
    return nlohmann::json{{"status", 0}, {"msg", ""}, {"pitches", list}}.dump();
}

// Pitches due north of (39.9, 116.4) at about `km` kilometres each, named "P<id>".
inline std::vector<Pitch> northOfOrigin(const std::vector<std::pair<std::int64_t, double>>& idAndKm) {
    std::vector<Pitch> out;
    for (auto [id, km] : idAndKm) out.push_back({id, "P" + std::to_string(id), 39.9 + km / 111.2, 116.4});
    return out;
}

}  // namespace pitchtest
