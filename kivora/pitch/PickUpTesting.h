#pragma once
// Replies of the pick-up page for its tests and benchmark: favourite pitches with counts, own and
// friends' sign-ups at given days and hours, and the clock set to an hour of the pinned day
// (2026-12-16 in Asia/Shanghai).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/WallClock.h"
#include "kivora/pitch/PitchTesting.h"
#include "testing/core/Fixture.h"

namespace pickuptest {

// `day` days after the pinned day (negative before it) at hh:mm, as the server writes dates.
inline std::string at(int day, int hour, int minute = 0) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-%02d %02d:%02d:00", 16 + day, hour, minute);
    return text;
}

// The pinned day at hh:mm in the device zone.
inline base::Date clockAt(int hour, int minute = 0) {
    using namespace std::chrono;
    return uitest::Fixture::pinnedNow() + hours(hour - 10) + minutes(minute);
}

struct Entry {
    std::int64_t pitch;
    int day, hour;
    std::int64_t value = 1;  // the count, or the sign-up's id
    std::int64_t user = 0;
};

struct Reply {
    std::vector<pitchtest::Pitch> pitches;
    std::vector<Entry> counts{}, mines{}, friends{};

    std::string dump() const {
        auto list = [](const std::vector<Entry>& entries, bool isCount) {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& e : entries) {
                nlohmann::json j{{"startTime", at(e.day, e.hour)}, {"footballHookUpPitchId", e.pitch}};
                if (isCount) {
                    j["count"] = e.value;
                } else {
                    j["footballHookUpId"] = e.value;
                    j["usersFootballHookUpUserInstance"] = {{"usersId", e.user}, {"userImage", ""}};
                }
                out.push_back(j);
            }
            return out;
        };
        nlohmann::json ps = nlohmann::json::array();
        for (const auto& p : pitches) ps.push_back(pitchtest::pitchJson(p));
        return nlohmann::json{{"status", 1},          {"msg", ""},
                              {"pitches", ps},        {"counts", list(counts, true)},
                              {"mines", list(mines, false)}, {"friends", list(friends, false)}}
            .dump();
    }
};

}  // namespace pickuptest
