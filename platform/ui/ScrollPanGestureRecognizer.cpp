#include "ui/ScrollPanGestureRecognizer.h"

#include <cmath>

#include "ui/ScrollView.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr double kAssumedEventInterval = 1.0 / 60;

}  // namespace

ScrollView* ScrollPanGestureRecognizer::scrollView() const { return dynamic_cast<ScrollView*>(view()); }

Point ScrollPanGestureRecognizer::deltaInScrollView(Point fromRoot, Point toRoot) const {
    ScrollView* sv = scrollView();
    if (!sv) return toRoot - fromRoot;
    // Both ends through the same transform, so the moving bounds origin cancels out.
    return sv->convertPointFrom(toRoot, nullptr) - sv->convertPointFrom(fromRoot, nullptr);
}

void ScrollPanGestureRecognizer::touchesBegan(const Touches& changed, const Event&) {
    if (touches().size() > 1) return;
    const Touch& touch = *changed.front();
    startRoot_ = lastRoot_ = touch.locationInView(nullptr);
    lastTime_ = touch.timestamp();
    translation_ = velocity_ = {};
    if (ScrollView* sv = scrollView()) {
        sv->setTracking(true);
        // A finger on gliding content stops it where it is.
        if (sv->isDecelerating()) sv->stopMotion();
    }
}

void ScrollPanGestureRecognizer::touchesMoved(const Touches& changed, const Event&) {
    ScrollView* sv = scrollView();
    if (!sv) return setState(GestureState::Failed);
    const Touch& touch = *changed.front();
    const Point now = touch.locationInView(nullptr);
    const double dt = touch.timestamp() - lastTime_;
    const Point step = deltaInScrollView(lastRoot_, now);
    velocity_ = step * (1.0 / (dt > 0 ? dt : kAssumedEventInterval));
    lastRoot_ = now;
    lastTime_ = touch.timestamp();
    translation_ = deltaInScrollView(startRoot_, now);

    if (state() == GestureState::Possible) {
        const double ax = std::abs(translation_.x), ay = std::abs(translation_.y);
        if (std::hypot(ax, ay) < kHysteresis) return;
        const bool alongX = ax > ay;
        if ((alongX && !sv->scrollsHorizontally()) || (!alongX && !sv->scrollsVertically())) {
            sv->setTracking(false);
            return setState(GestureState::Failed);
        }
        sv->beginDrag();
        setState(GestureState::Began);
        sv->dragBy(translation_);
        return;
    }
    sv->dragBy(translation_);
    setState(GestureState::Changed);
}

void ScrollPanGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    ScrollView* sv = scrollView();
    if (sv) sv->setTracking(false);
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        if (sv) sv->endDrag(velocity_);
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void ScrollPanGestureRecognizer::touchesCancelled(const Touches& touches, const Event& event) {
    ScrollView* sv = scrollView();
    if (sv) sv->setTracking(false);
    if (sv && (state() == GestureState::Began || state() == GestureState::Changed)) sv->endDrag({});
    GestureRecognizer::touchesCancelled(touches, event);
}

void ScrollPanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    translation_ = velocity_ = {};
}

}  // namespace ui
