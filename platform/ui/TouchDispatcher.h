#pragma once
// Delivers touches the way a finger on glass would: hit testing picks the view when the finger
// goes down; the recognisers on that view and its ancestors see each change first (nearest
// first), then the view itself, until a recogniser takes the touch over. One dispatcher serves
// the screen; the window and the test driver feed it.
#include <memory>

#include "ui/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class GestureRecognizer;
class Touch;
class View;

class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // A finger goes down at `location` in `root`'s coordinates. When nothing takes it (or an
    // exclusive-touch view is busy) the touch is still returned, bound to no view.
    std::shared_ptr<Touch> touchBegan(View& root, Point location);
    void touchMoved(const std::shared_ptr<Touch>& touch, Point location);
    void touchEnded(const std::shared_ptr<Touch>& touch);
    void touchCancelled(const std::shared_ptr<Touch>& touch);

    const Touches& activeTouches() const { return active_; }
    // Drops the touches in flight and the memory of the last tap.
    void reset();

    // Two taps closer than this in time and place make a double tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

private:
    friend class GestureRecognizer;
    // A recogniser began or recognised: the others on its touches fail and, when it says so, the
    // touched views lose those touches.
    void recognizerTookOver(GestureRecognizer& winner);
    void deliver(const std::shared_ptr<Touch>& touch);

    Touches active_;
    struct LastTap {
        std::weak_ptr<View> view;
        Point location;
        double time = 0;
        int count = 0;
    } lastTap_;
};

}  // namespace ui
