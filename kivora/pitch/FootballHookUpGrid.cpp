/*
 * Turns a JSON reply into a lookup table of slots for today and tomorrow. decode parses the text;
 * build first creates the empty slots of each pitch, then uses find to put counts, own sign-ups
 * and friends on them. Cells later read the result through slot, with keys made by slotKey. The
 * hour and midnight both come from the one time given to build, so slots and entries are measured
 * against the same day.
 */
#include "kivora/pitch/FootballHookUpGrid.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/pitch/FootballHookUpModel.h"

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kHourSeconds = 3600;

}  // namespace

std::shared_ptr<WrapperAdvanceFootballHookUp> FootballHookUpGrid::decode(const std::string& text) {
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
    // below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return nullptr;
    if (auto counts = json.find("counts"); counts != json.end() && counts->is_array()) {
        auto& list = *counts;
        // Runs from the back because erase shifts the later elements down; going forward would
        // skip the one after each erased entry.
        for (std::size_t i = list.size(); i-- > 0;) {
            const auto& entry = list[i];
            if (!entry.is_object() || !entry.contains("count")) continue;
            if (!kv::wholeNumberAt(entry, "count")) list.erase(i);
        }
    }
    auto reply = std::make_shared<WrapperAdvanceFootballHookUp>();
    if (!reply->initWithDictionary(std::move(json))) return nullptr;
    return reply;
}

// Keys stay distinct while the day has one digit and the hour two: the last three characters are
// then day and hour, and the rest is the pitch.
std::string FootballHookUpGrid::slotKey(std::int64_t pitchId, int day, int hour) {
    return std::to_string(pitchId) + dayHourKey(day, hour);
}

std::string FootballHookUpGrid::dayHourKey(int day, int hour) { return std::to_string(day) + std::to_string(hour); }

base::Date FootballHookUpGrid::todayMidnight(base::Date now) {
    // Through the day's text, so the device zone decides where the day begins.
    const base::DateFormatter day("yyyyMMdd");
    // If the day's text can't be parsed, `now` itself is returned.
    return day.parse(day.format(now)).value_or(now);
}

int FootballHookUpGrid::currentHour(base::Date now) {
    int hour = 0;
    const std::string text = base::DateFormatter("HH").format(now);
    // %d reads decimal, so "08" gives 8. Text without a number gives 0, which makes hoursOf show
    // all of today's hours.
    return std::sscanf(text.c_str(), "%d", &hour) == 1 ? hour : 0;
}

std::string FootballHookUpGrid::timeSpan(base::Date midnight, int day, int hour) {
    using namespace std::chrono;
    // Tomorrow at 17:00 adds 86400 + 61200 = 147600 seconds to midnight.
    const double seconds = duration<double>(midnight.time_since_epoch()).count() +
                           static_cast<double>(day * kDaySeconds + hour * kHourSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%0.f", seconds * 1000);
    return text;
}

// At 17 o'clock today gives 17 and 18; from 19 on it gives an empty list.
std::vector<int> FootballHookUpGrid::hoursOf(int day, int hour) {
    std::vector<int> hours;
    for (int h = kFirstHour; h <= kLastHour; ++h)
        if (day != 0 || h >= hour) hours.push_back(h);
    return hours;
}

std::shared_ptr<FootballHookUpModel> FootballHookUpGrid::slot(const std::string& key) const {
    auto it = dataMap.find(key);
    return it == dataMap.end() ? nullptr : it->second;
}

// Finds the slot whose hour contains `start`. The result's slot is null when there is no start,
// the time is outside the grid or the key is missing, such as an hour of today already past.
FootballHookUpGrid::Place FootballHookUpGrid::find(std::int64_t pitchId, const std::optional<base::Date>& start,
                                                   base::Date midnight) const {
    if (!start) return {};
    using namespace std::chrono;
    // Tomorrow at 17:30 is 149400 seconds after midnight: d is 1, and h is 41 - 24 = 17. The
    // minutes fall away in the division.
    const std::int64_t s = duration_cast<seconds>(*start - midnight).count();
    const std::int64_t d = s / kDaySeconds;
    const std::int64_t h = s / kHourSeconds - 24 * d;
    // Only numbers the grid can hold make a key: outside them the joined digits of another
    // pitch, day and hour could spell a key that exists.
    if (s < 0 || d > 1 || h < kFirstHour || h > kLastHour) return {};
    auto it = dataMap.find(slotKey(pitchId, static_cast<int>(d), static_cast<int>(h)));
    if (it == dataMap.end()) return {};
    // The pointer is borrowed from dataMap, so it holds only until that slot is replaced or the
    // map is cleared.
    return {it->second.get(), static_cast<int>(d), static_cast<int>(h)};
}

void FootballHookUpGrid::build(const WrapperAdvanceFootballHookUp& reply, base::Date now) {
    dataArr.clear();
    dataMap.clear();
    isLikePiches.clear();
    const int hour = currentHour(now);
    // Room for the most slots possible, two full days for each pitch; today may need fewer.
    dataMap.reserve(reply.pitches.size() * 2 * kHours);
    for (const auto& pitch : reply.pitches) {
        if (!pitch) continue;
        const std::string id = std::to_string(pitch->pitchId);
        for (int day = 0; day < 2; ++day)
            for (int h : hoursOf(day, hour)) {
                auto slot = std::make_shared<FootballHookUpModel>();
                slot->pitchesID = id;
                slot->pitcheName = pitch->pitchName;
                slot->day = std::to_string(day);
                slot->time = std::to_string(h);
                dataMap[id + dayHourKey(day, h)] = std::move(slot);
            }
        // The pitch is added even when today has no hours left, as tomorrow's slots still exist.
        dataArr.push_back(pitch);
    }

    // The slots must all exist by now, since find only looks them up and never creates one.
    const base::Date midnight = todayMidnight(now);
    for (const auto& entry : reply.counts)
        if (entry)
            if (auto place = find(entry->footballHookUpPitchId, entry->startTime, midnight); place.slot)
                place.slot->count = std::to_string(entry->count);
    for (const auto& entry : reply.mines)
        if (entry)
            if (auto place = find(entry->footballHookUpPitchId, entry->startTime, midnight); place.slot) {
                place.slot->footballHookUpId = std::to_string(entry->footballHookUpId);
                place.slot->isLike = true;
                // One key is kept for each day and hour: a later sign-up at the same time replaces
                // the earlier key, though both slots stay marked.
                isLikePiches[dayHourKey(place.day, place.hour)] =
                    slotKey(entry->footballHookUpPitchId, place.day, place.hour);
            }
    // Friends add up on a slot, whereas a second count for the same slot overwrites the first.
    for (const auto& entry : reply.friends)
        if (entry)
            if (auto place = find(entry->footballHookUpPitchId, entry->startTime, midnight); place.slot)
                place.slot->friends.push_back(entry);
}
