#include "kivora/player/ChampionshipPhase.h"

#include "base/DateFormatter.h"
#include "base/WallClock.h"

const ChampionshipPhase ChampionshipPhase::kRegistration{"报名中", ui::Color::rgb(70, 109, 0), "icon_champaship_baoming"};
const ChampionshipPhase ChampionshipPhase::kInProgress{"进行中", ui::Color::rgb(0, 85, 109), "icon_champaship_jinxing"};
const ChampionshipPhase ChampionshipPhase::kEnded{"已结束", ui::Color::rgb(90, 90, 90), "icon_champaship_pver"};

const ChampionshipPhase& ChampionshipPhase::of(const std::optional<base::Date>& start,
                                               const std::optional<base::Date>& end) {
    if (isNowBeforDate(start)) return kRegistration;
    if (isNowBeforDate(end)) return kInProgress;
    return kEnded;
}

bool ChampionshipPhase::isNowBeforDate(const std::optional<base::Date>& date) { return !date || base::now() <= *date; }

std::string ChampionshipPhase::dateText(const std::optional<base::Date>& start, const std::optional<base::Date>& end) {
    static const base::DateFormatter day("yyyy-MM-dd"), endDay("~MM-dd");
    return (start ? day.format(*start) : std::string()) + (end ? endDay.format(*end) : std::string());
}
