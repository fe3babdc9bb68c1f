#pragma once
// The phase of a championship at the current moment (base::now()), shared by the card and the
// banner: registration while now is not later than the start, in progress while not later than
// the end, else ended. A missing date counts as a moment not yet reached, so a championship
// without an end date never reads as ended.
#include <optional>
#include <string>

#include "base/Value.h"
#include "ui/Color.h"

struct ChampionshipPhase {
    const char* text;   // the card's phase text
    ui::Color color;    // the card's dates background
    const char* badge;  // the banner's badge image

    static const ChampionshipPhase kRegistration, kInProgress, kEnded;

    static const ChampionshipPhase& of(const std::optional<base::Date>& start, const std::optional<base::Date>& end);
    // Now is earlier than or equal to `date`; true without a date.
    static bool isNowBeforDate(const std::optional<base::Date>& date);
    // "yyyy-MM-dd" of the start then "~MM-dd" of the end, device zone; a missing date's part is empty.
    static std::string dateText(const std::optional<base::Date>& start, const std::optional<base::Date>& end);
};
