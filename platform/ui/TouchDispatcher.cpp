/*
 * Turns a finger's down, move, lift and cancel into phase changes on one Touch and passes each on
 * to the recognisers, then the view. touchBegan fixes the view and the recogniser list; deliver
 * sends each change and drops the touch from active_ after a lift or cancel. A winning recogniser
 * calls recognizerTookOver, which can clear deliveredToView_; deliver reads that flag only after
 * the recognisers have run, so the winning change itself can be withheld from the view.
 */
#include "ui/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "ui/Event.h"
#include "ui/GestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

namespace {

double now() { return base::RunLoop::main().now(); }

std::shared_ptr<View> sharedView(View* view) {
    return view ? std::static_pointer_cast<View>(view->weak_from_this().lock()) : nullptr;
}

// Exclusivity works both ways: a touched exclusive view blocks other views, and an exclusive view
// is refused while another view is touched. A second finger on the same view passes, and touches
// bound to no view do not count.
bool busyElsewhere(const Touches& active, const View* hit) {
    for (const auto& t : active) {
        View* v = t->view();
        if (v && v != hit && (v->isExclusiveTouch() || (hit && hit->isExclusiveTouch()))) return true;
    }
    return false;
}

}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher dispatcher;
    return dispatcher;
}

void TouchDispatcher::reset() {
    active_.clear();
    lastTap_ = {};
}

std::shared_ptr<Touch> TouchDispatcher::touchBegan(View& root, Point location) {
    auto rootRef = sharedView(&root);
    // Pending layout runs first so that the hit test sees current frames.
    root.layoutIfNeeded();
    View* hit = root.hitTest(location);
    const double t = now();

    int taps = 1;
    // The time runs from the last lift to this touch down, and both limits are inclusive. After a
    // first tap lifted at (50, 50), a touch 0.3 s later at (62, 66) is hypot(12, 16) = 20 away and
    // counts as 2.
    if (auto last = lastTap_.view.lock(); last && last.get() == hit && t - lastTap_.time <= kMultiTapInterval &&
                                          std::hypot(location.x - lastTap_.location.x,
                                                     location.y - lastTap_.location.y) <= kMultiTapDistance)
        taps = lastTap_.count + 1;

    auto touch = std::make_shared<Touch>(rootRef, location, t, taps);
    if (hit && !busyElsewhere(active_, hit)) {
        touch->view_ = sharedView(hit);
        for (View* v = hit; v; v = v->superview()) {
            for (const auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled()) continue;
                bool allowed = true;
                // The views from the hit one up to, but not including, the recogniser's own may
                // refuse it, and one refusal ends the loop. A recogniser on the hit view itself
                // asks nobody.
                for (View* w = hit; w != v && allowed; w = w->superview()) allowed = w->allowsAncestorGesture(*r);
                if (allowed) touch->recognizers_.push_back(r);
            }
        }
    }
    active_.push_back(touch);
    deliver(touch);
    return touch;
}

void TouchDispatcher::touchMoved(const std::shared_ptr<Touch>& touch, Point location) {
    if (!touch || touch->phase_ == TouchPhase::Ended || touch->phase_ == TouchPhase::Cancelled) return;
    touch->previous_ = touch->location_;
    touch->location_ = location;
    touch->timestamp_ = now();
    touch->phase_ = TouchPhase::Moved;
    deliver(touch);
}

void TouchDispatcher::touchEnded(const std::shared_ptr<Touch>& touch) {
    if (!touch || touch->phase_ == TouchPhase::Ended || touch->phase_ == TouchPhase::Cancelled) return;
    touch->previous_ = touch->location_;
    touch->timestamp_ = now();
    touch->phase_ = TouchPhase::Ended;
    if (touch->view_.lock()) lastTap_ = {touch->view_, touch->location_, touch->timestamp_, touch->tapCount_};
    deliver(touch);
}

void TouchDispatcher::touchCancelled(const std::shared_ptr<Touch>& touch) {
    if (!touch || touch->phase_ == TouchPhase::Ended || touch->phase_ == TouchPhase::Cancelled) return;
    touch->timestamp_ = now();
    touch->phase_ = TouchPhase::Cancelled;
    deliver(touch);
}

void TouchDispatcher::deliver(const std::shared_ptr<Touch>& touch) {
    const TouchPhase phase = touch->phase_;
    const Touches changed{touch};
    const Event event(active_, touch->timestamp_);
    // Held for the whole delivery: a handler may remove the view or drop its recognisers.
    auto view = touch->view_.lock();
    auto recognizers = touch->gestureRecognizers();

    for (auto& r : recognizers) {
        if (!r->view()) continue;
        switch (phase) {
            case TouchPhase::Began: r->dispatchBegan(changed, event); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: r->dispatchMoved(changed, event); break;
            case TouchPhase::Ended: r->dispatchEnded(changed, event); break;
            case TouchPhase::Cancelled: r->dispatchCancelled(changed, event); break;
        }
    }
    if (view && touch->deliveredToView_) {
        switch (phase) {
            case TouchPhase::Began:
                // Set before the call so that a takeover from inside touchesBegan still sends the
                // view its cancel.
                touch->viewBegan_ = true;
                view->touchesBegan(changed, event);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: view->touchesMoved(changed, event); break;
            case TouchPhase::Ended: view->touchesEnded(changed, event); break;
            case TouchPhase::Cancelled: view->touchesCancelled(changed, event); break;
        }
    }
    // The touch stays in active_ until its handlers have run, so their event still lists it.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        std::erase(active_, touch);
        for (auto& r : recognizers) r->resetIfFinished();
    }
}

void TouchDispatcher::recognizerTookOver(GestureRecognizer& winner) {
    // Walks a copy because the handlers called here may change active_.
    for (const auto& touch : Touches(active_)) {
        auto recognizers = touch->gestureRecognizers();
        if (std::none_of(recognizers.begin(), recognizers.end(), [&](const auto& r) { return r.get() == &winner; }))
            continue;
        for (auto& other : recognizers)
            if (other.get() != &winner && other->state() == GestureState::Possible) other->failFromOutside();
        if (!winner.cancelsTouchesInView() || !touch->deliveredToView_) continue;
        // Cleared before the view is told, so a second takeover cannot cancel the touch twice. A
        // view that never got its began gets no cancel either.
        touch->deliveredToView_ = false;
        auto view = touch->view_.lock();
        if (view && touch->viewBegan_) {
            const Event event(active_, now());
            view->touchesCancelled(Touches{touch}, event);
        }
    }
}

}  // namespace ui
