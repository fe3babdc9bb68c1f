#pragma once
// The date "now" of every screen and row: the system clock in the program. Tests fix it through
// the one override below (the test fixture sets a fixed date and resets it), so a date shown or
// compared never depends on the day a test runs. Any thread.
#include <optional>

#include "base/Value.h"

namespace base {

Date now();
// While set, now() returns `date`; nothing returns to the system clock.
void setNow(std::optional<Date> date);

}  // namespace base
