#pragma once
// The four squad figures of the team card: average age, age span, average height and weight of
// the leader, the members and the admins. Each average is over the people who have that value,
// so a player who never gave a height does not pull the team's height down. A figure that is not
// above 0 (nobody, or only zeros) reads 0.
#include <string>

#include "base/Value.h"

class WrapperTeamAllInfo;

struct TeamAverages {
    double averageAge = 0;
    double ageSpan = 0;
    double averageHeight = 0;  // metres
    double averageWeight = 0;  // kilograms

    static TeamAverages of(const WrapperTeamAllInfo& info, base::Date now);

    // Whole Gregorian years from `birthday` to `now`, both read on the device zone's wall clock.
    static int ageInYears(base::Date birthday, base::Date now);

    std::string averageAgeText() const;     // "%0.0f"
    std::string ageSpanText() const;        // "%0.0f"
    std::string averageHeightText() const;  // "%0.2f", without the unit
    std::string averageWeightText() const;  // "%0.0f", without the unit
};
