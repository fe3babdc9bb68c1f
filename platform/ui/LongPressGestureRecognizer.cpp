#include "ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (timer_) timer_->invalidate();
}

void LongPressGestureRecognizer::touchesBegan(const Touches& changed, const Event&) {
    if (state() != GestureState::Possible || timer_) return;
    start_ = changed.front()->locationInView(nullptr);
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = base::Timer::scheduled(minimumPressDuration_, false, [weak](base::Timer&) {
        if (auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) self->pressed();
    });
}

void LongPressGestureRecognizer::pressed() {
    timer_.reset();
    if (state() == GestureState::Possible) setState(GestureState::Began);
}

void LongPressGestureRecognizer::touchesMoved(const Touches& changed, const Event&) {
    if (state() == GestureState::Possible) {
        const Point p = changed.front()->locationInView(nullptr);
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(GestureState::Failed);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (state() == GestureState::Possible)
        setState(GestureState::Failed);
    else if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    GestureRecognizer::reset();
}

}  // namespace ui
