#include "desktop/LoopTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <SDL.h>

namespace desktop {

double LoopTime::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LoopTime::waitForEvent(double seconds) {
    if (!(seconds > 0)) return;
    // Rounded up: a wait cut short by rounding would wake the loop just before what it waits for.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000)));
}

}  // namespace desktop
