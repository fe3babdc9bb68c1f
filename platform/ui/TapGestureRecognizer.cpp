/*
 * Counts finger lifts until the required number is reached, then reports the gesture as
 * recognised. Between taps a timer runs; it, a second finger, too much movement or a cancelled
 * touch all end in failNow. reset clears the count and the timer for the next attempt.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"

namespace ui {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() {
    if (waitForNext_) waitForNext_->invalidate();
}

void TapGestureRecognizer::touchesBegan(const Touches& changed, const Event&) {
    // The next tap has come in time, so the timer must not fail it while the finger is down.
    if (waitForNext_) {
        waitForNext_->invalidate();
        waitForNext_.reset();
    }
    // One finger at a time; a second finger down is no tap.
    std::size_t down = 0;
    for (const auto& t : touches())
        if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) ++down;
    if (down > 1) return failNow();
    const Point p = changed.front()->locationInView(nullptr);
    // Measured from the first tap, not the previous one, so a series cannot creep across the
    // screen.
    if (taps_ > 0 && distance(p, start_) > TouchDispatcher::kMultiTapDistance) return failNow();
    if (taps_ == 0) start_ = p;
}

void TapGestureRecognizer::touchesMoved(const Touches& changed, const Event&) {
    if (distance(changed.front()->locationInView(nullptr), start_) > kAllowableMovement) failNow();
}

void TapGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (++taps_ >= tapsRequired_) return setState(GestureState::Recognized);
    // A weak pointer, so a pending timer neither keeps the recogniser alive nor calls a dead one.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    waitForNext_ = base::Timer::scheduled(kMaximumTapInterval, false, [weak](base::Timer&) {
        if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) self->failNow();
    });
}

void TapGestureRecognizer::touchesCancelled(const Touches&, const Event&) { failNow(); }

void TapGestureRecognizer::failNow() {
    if (state() != GestureState::Possible) return;
    setState(GestureState::Failed);
    resetIfFinished();
}

void TapGestureRecognizer::reset() {
    taps_ = 0;
    if (waitForNext_) {
        waitForNext_->invalidate();
        waitForNext_.reset();
    }
    GestureRecognizer::reset();
}

}  // namespace ui
