#pragma once
// One finger's stroke on the screen, from going down to lifting: the simulator's scripted finger and
// a desktop pointer both touch the screen through it, so taps, drags, long presses and swipes take
// the same hit testing and gesture recognisers either way.
#include <memory>

#include "ui/Geometry.h"

namespace ui {

class Touch;
class View;

class FingerTouch {
public:
    FingerTouch() = default;
    ~FingerTouch();
    FingerTouch(const FingerTouch&) = delete;
    FingerTouch& operator=(const FingerTouch&) = delete;

    // Goes down at `at` in `root`'s coordinates (a window); false (and no touch left behind) when nothing
    // there takes a touch. A finger still down is lifted first.
    bool down(View& root, Point at);
    void moveTo(Point at);
    void up();
    // The system took the touch away (the window lost the pointer).
    void cancel();
    bool isDown() const { return touch_ != nullptr; }

private:
    std::shared_ptr<Touch> touch_;
};

}  // namespace ui
