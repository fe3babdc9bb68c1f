/*
 * Compares a finger's position with where it went down and decides on the first direction that is
 * far and straight enough. That move recognises the gesture if the direction is allowed and fails
 * it otherwise. A finger lifted before any decision fails it too.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const Touches& changed, const Event&) {
    if (touches().size() == 1) start_ = changed.front()->locationInView(nullptr);
}

void SwipeGestureRecognizer::touchesMoved(const Touches& changed, const Event&) {
    const Point d = changed.front()->locationInView(nullptr) - start_;
    // Each direction as the distance along it and the drift across it.
    const struct {
        SwipeDirection direction;
        double along, across;
    } moves[] = {
        {SwipeDirection::Right, d.x, d.y},
        {SwipeDirection::Left, -d.x, d.y},
        {SwipeDirection::Down, d.y, d.x},
        {SwipeDirection::Up, -d.y, d.x},
    };
    for (const auto& m : moves) {
        // The drift may be at most half the distance: (60, 20) counts as Right, while (60, 40)
        // fits no direction and leaves the gesture undecided.
        if (m.along < kMinimumDistance || std::abs(m.across) > m.along / 2) continue;
        setState(contains(direction_, m.direction) ? GestureState::Recognized : GestureState::Failed);
        return;
    }
}

void SwipeGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const Touches& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

}  // namespace ui
