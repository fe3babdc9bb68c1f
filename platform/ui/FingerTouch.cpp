/*
 * Passes one touch at a time to the shared dispatcher. touch_ is set only from a successful down
 * until the next up or cancel, and outside that span moveTo, up and cancel do nothing.
 */
#include "ui/FingerTouch.h"

#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace ui {

FingerTouch::~FingerTouch() { cancel(); }

bool FingerTouch::down(View& root, Point at) {
    up();
    auto& dispatcher = TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(root, at);
    if (!touch) return false;
    if (!touch->view()) {
        dispatcher.touchCancelled(touch);
        return false;
    }
    touch_ = std::move(touch);
    return true;
}

void FingerTouch::moveTo(Point at) {
    if (touch_) TouchDispatcher::shared().touchMoved(touch_, at);
}

void FingerTouch::up() {
    // Emptied before the dispatcher runs, so a handler that calls back here finds no finger down.
    if (auto touch = std::move(touch_)) TouchDispatcher::shared().touchEnded(touch);
}

void FingerTouch::cancel() {
    if (auto touch = std::move(touch_)) TouchDispatcher::shared().touchCancelled(touch);
}

}  // namespace ui
