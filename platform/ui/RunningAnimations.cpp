#include "ui/RunningAnimations.h"

namespace ui {

namespace {
int gRunning = 0;
}  // namespace

RunningAnimations::Token RunningAnimations::begin() {
    ++gRunning;
    return Token(static_cast<void*>(nullptr), [](void*) { --gRunning; });
}

int RunningAnimations::count() { return gRunning; }

}  // namespace ui
