/*
 * Gathers the leader, members and admins into one list of people, sums the heights, weights and
 * ages that are present, and turns the sums into the card's figures. Ages come from ageInYears,
 * measured against the `now` passed in, so a result can be reproduced. Each figure passes through
 * shown before it is stored, and the text methods merely format the stored values.
 */
#include "kivora/team/TeamAverages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "base/Calendar.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/WrapperTeamAllInfo.h"

namespace {

// NaN, infinity, zero and negative figures all come out as 0.
double shown(double figure) { return std::isfinite(figure) && figure > 0 ? figure : 0; }

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

struct Sum {
    double total = 0;
    int count = 0;
    void add(double value) {
        total += value;
        ++count;
    }
    // With nobody counted the average is 0, which avoids dividing by zero.
    double average() const { return count > 0 ? total / count : 0; }
};

}  // namespace

int TeamAverages::ageInYears(base::Date birthday, base::Date now) {
    // The device calendar's parts are the wall clock, i.e. each date shifted by the zone's offset.
    const base::Calendar calendar;
    const auto b = calendar.components(birthday);
    const auto n = calendar.components(now);
    int years = n.year - b.year;
    // The year difference is one too many until this year's birthday has come, down to the second:
    // born 15 June 2000 at 10:00, a person is 23 on 15 June 2024 at 09:59 and 24 at 10:00.
    if (std::tie(n.month, n.day, n.hour, n.minute, n.second) < std::tie(b.month, b.day, b.hour, b.minute, b.second))
        --years;
    return years;
}

TeamAverages TeamAverages::of(const WrapperTeamAllInfo& info, base::Date now) {
    std::vector<const ModelTeamPlayer*> people;
    if (info.leader) people.push_back(info.leader.get());
    for (const auto* list : {&info.members, &info.admins})
        for (const auto& person : *list)
            if (person) people.push_back(person.get());

    Sum height, weight, age;
    int youngest = 0, oldest = 0;
    for (const auto* person : people) {
        if (person->userHeight > 0) height.add(static_cast<double>(person->userHeight));
        if (person->userWeight > 0) weight.add(static_cast<double>(person->userWeight));
        if (!person->userBirthday) continue;
        const int years = ageInYears(*person->userBirthday, now);
        // A birthday in the future is a typing slip, not a negative age.
        if (years < 0) continue;
        // The first usable age seeds both ends, so this must run before age.add raises the count.
        // Otherwise youngest would stay at its initial 0.
        if (age.count == 0) youngest = oldest = years;
        youngest = std::min(youngest, years);
        oldest = std::max(oldest, years);
        age.add(years);
    }

    TeamAverages out;
    out.averageAge = shown(age.average());
    out.ageSpan = shown(oldest - youngest);
    // Heights are summed in centimetres: 170 and 180 average 175, stored as 1.75 metres.
    out.averageHeight = shown(height.average() / 100);
    out.averageWeight = shown(weight.average());
    return out;
}

std::string TeamAverages::averageAgeText() const { return format("%0.0f", averageAge); }
std::string TeamAverages::ageSpanText() const { return format("%0.0f", ageSpan); }
std::string TeamAverages::averageHeightText() const { return format("%0.2f", averageHeight); }
std::string TeamAverages::averageWeightText() const { return format("%0.0f", averageWeight); }
