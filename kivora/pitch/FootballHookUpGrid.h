#pragma once
// The pick-up grid of one load: the favourite pitches as columns and, for each, a slot a day and
// hour, today from the current hour on, tomorrow all four (15 to 18 o'clock). The reply's counts,
// own sign-ups and friends' sign-ups land on their slots, matched by the numbers pitch, day and
// hour; an entry the grid has no slot for changes nothing.
//
// Keys are texts: a slot is the pitch id, the day digit and the hour one after the other (pitch
// 12 tomorrow at 17:00 is "12117"); a day and hour is the day digit and the hour ("117").
// `isLikePiches` maps the day and hour of each own sign-up to its slot key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

class FootballHookUpModel;
class ModelPitch;
class WrapperAdvanceFootballHookUp;

class FootballHookUpGrid {
public:
    static constexpr int kFirstHour = 15;
    static constexpr int kLastHour = 18;
    static constexpr int kHours = kLastHour - kFirstHour + 1;

    static std::string slotKey(std::int64_t pitchId, int day, int hour);
    static std::string dayHourKey(int day, int hour);
    // Midnight starting the day of `now` in the device zone.
    static base::Date todayMidnight(base::Date now);
    // The hour of `now`, 0 to 23, in the device zone.
    static int currentHour(base::Date now);
    // Milliseconds since 1970 of `hour` o'clock on `day` (0 today, 1 tomorrow), without decimals.
    static std::string timeSpan(base::Date midnight, int day, int hour);
    // The hours a day shows when the clock says `hour`: tomorrow all; today none below `hour`.
    static std::vector<int> hoursOf(int day, int hour);

    // The reply of the page's load, or nothing when it is empty, not JSON or of the wrong shape.
    // A count that is neither a number nor decimal text drops its entry rather than reading as 0.
    static std::shared_ptr<WrapperAdvanceFootballHookUp> decode(const std::string& text);

    // Replaces everything with the grid of `reply`, the clock reading `now`.
    void build(const WrapperAdvanceFootballHookUp& reply, base::Date now);
    // The slot under `key`, or nullptr.
    std::shared_ptr<FootballHookUpModel> slot(const std::string& key) const;

    std::vector<std::shared_ptr<ModelPitch>> dataArr;
    std::unordered_map<std::string, std::shared_ptr<FootballHookUpModel>> dataMap;
    std::unordered_map<std::string, std::string> isLikePiches;

private:
    struct Place {
        FootballHookUpModel* slot = nullptr;
        int day = 0, hour = 0;
    };
    Place find(std::int64_t pitchId, const std::optional<base::Date>& start, base::Date midnight) const;
};
