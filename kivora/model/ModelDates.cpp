#include "kivora/model/ModelDates.h"

#include <chrono>

#include "base/DateFormatter.h"

namespace {

// One shared formatter, fixed zone, so a device in another zone reads the same instant.
const base::DateFormatter& formatter() {
    static const base::DateFormatter shared("yyyy-MM-dd HH:mm:ss", "GMT+0800", "en_US_POSIX");
    return shared;
}

bool digits(std::string_view t, std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

// The text in exactly the canonical form, computed directly: replies carry thousands of dates and
// the formatter's general parse costs microseconds each. Anything else (shorter numbers, years the
// calendar reckons differently, values out of range) is left to the formatter.
std::optional<base::Date> parseCanonical(std::string_view t) {
    using namespace std::chrono;
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!digits(t, 0, 4, y) || !digits(t, 5, 2, mo) || !digits(t, 8, 2, d) || !digits(t, 11, 2, h) ||
        !digits(t, 14, 2, mi) || !digits(t, 17, 2, s))
        return std::nullopt;
    // Dates count nanoseconds, which reach only into the 2260s.
    if (y < 1900 || y > 2199 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return base::Date(sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - hours{8});
}

}  // namespace

std::optional<base::Date> parseModelDate(std::string_view text) {
    if (auto fast = parseCanonical(text)) return fast;
    return formatter().parse(text);
}

std::string formatModelDate(base::Date date) { return formatter().format(date); }
