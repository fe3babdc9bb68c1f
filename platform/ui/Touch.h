#pragma once
// One finger on the screen: where it is (kept in its root view's coordinates), where it was, when
// it last changed on the run-loop clock, how many quick taps it ends, and the view it went down on.
#include <memory>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch(std::shared_ptr<View> root, Point locationInRoot, double timestamp, int tapCount);

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view hit testing chose when the finger went down (nullptr when nothing took it, or gone).
    View* view() const;
    // The root of the tree the finger is on (the window once there is one).
    View* root() const;

    // In `view`'s coordinates; nullptr means the root's.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    // The recognisers that see this touch, nearest to the touched view first.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

private:
    friend class TouchDispatcher;
    Point toView(Point inRoot, const View* view) const;

    std::weak_ptr<View> root_;
    std::weak_ptr<View> view_;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
    Point location_;
    Point previous_;
    double timestamp_;
    int tapCount_;
    TouchPhase phase_ = TouchPhase::Began;
    // The touched view stops hearing of it once a recogniser took the touch over.
    bool deliveredToView_ = true;
    bool viewBegan_ = false;
};

}  // namespace ui
