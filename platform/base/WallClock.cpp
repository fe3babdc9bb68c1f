/*
 * Keeps an optional fixed date as one atomic tick count, which now() can read from any thread.
 */
#include "base/WallClock.h"

#include <atomic>
#include <limits>

namespace base {

namespace {

using Ticks = Date::duration::rep;
constexpr Ticks kUnset = std::numeric_limits<Ticks>::min();

std::atomic<Ticks>& fixed() {
    static std::atomic<Ticks> ticks{kUnset};
    return ticks;
}

}  // namespace

Date now() {
    // Loaded once, so a concurrent setNow cannot slip between the test and the use.
    const Ticks ticks = fixed().load();
    return ticks == kUnset ? std::chrono::system_clock::now() : Date(Date::duration(ticks));
}

void setNow(std::optional<Date> date) { fixed().store(date ? date->time_since_epoch().count() : kUnset); }

}  // namespace base
