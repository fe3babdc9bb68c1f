/*
 * Reads the steady clock as fractional seconds, unaffected by wall-clock changes.
 */
#include "base/Clock.h"

#include <chrono>

namespace base {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace base
