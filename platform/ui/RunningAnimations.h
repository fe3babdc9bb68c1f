#pragma once
// Counts the animations and transitions still under way on the run-loop clock (view and layer
// animations, controller transitions, animated scrolls, the keyboard's slide), so whoever
// photographs the screen can first let them end. Main thread only.
#include <memory>

namespace ui {

class RunningAnimations {
public:
    // Held by whatever ends the animation; the count drops when its last copy goes, whether the
    // animation finished or was cancelled.
    using Token = std::shared_ptr<void>;
    static Token begin();
    static int count();
};

}  // namespace ui
