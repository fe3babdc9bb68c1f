#include "ui/Control.h"

#include <algorithm>

#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

Control::Control() = default;

Control::Control(const Rect& frame) : View(frame) {}

void Control::addAction(const void* owner, ControlEvents events, Callback callback) {
    if (!callback) return;
    actions_.push_back({owner, events, std::move(callback)});
}

void Control::removeTarget(const void* owner, ControlEvents events) {
    const auto mask = static_cast<unsigned>(events);
    for (auto& a : actions_)
        if (!owner || a.owner == owner) a.events = static_cast<ControlEvents>(static_cast<unsigned>(a.events) & ~mask);
    std::erase_if(actions_, [](const Action& a) { return static_cast<unsigned>(a.events) == 0; });
}

ControlEvents Control::allControlEvents() const {
    unsigned all = 0;
    for (const auto& a : actions_) all |= static_cast<unsigned>(a.events);
    return static_cast<ControlEvents>(all);
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // An action may remove this control, replace its actions or drop its owner's last reference.
    auto self = weak_from_this().lock();
    std::vector<Callback> due;
    for (const auto& a : actions_)
        if (intersects(a.events, events)) due.push_back(a.callback);
    for (auto& callback : due) callback(*this);
}

ControlState Control::state() const {
    unsigned s = 0;
    if (highlighted_) s |= static_cast<unsigned>(ControlState::Highlighted);
    if (!enabled_) s |= static_cast<unsigned>(ControlState::Disabled);
    if (selected_) s |= static_cast<unsigned>(ControlState::Selected);
    return static_cast<ControlState>(s);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    if (horizontalAlignment_ == a) return;
    horizontalAlignment_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    if (verticalAlignment_ == a) return;
    verticalAlignment_ = a;
    setNeedsLayout();
}

bool Control::acceptsTouches() const { return enabled_ && View::acceptsTouches(); }

bool Control::allowsAncestorGesture(const GestureRecognizer& recognizer) const {
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    return !(tap && tap->numberOfTapsRequired() == 1);
}

bool Control::isInsideWithSlop(const Touch& touch) const {
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touches& touches, const Event&) {
    if (!enabled_ || tracking_) return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(touches.front()->tapCount() > 1 ? ControlEvents::TouchDown | ControlEvents::TouchDownRepeat
                                                                : ControlEvents::TouchDown);
}

void Control::touchesMoved(const Touches& touches, const Event&) {
    if (!tracking_) return;
    const bool inside = isInsideWithSlop(*touches.front());
    const bool was = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    if (inside != was)
        sendActionsForControlEvents(inside ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit);
    sendActionsForControlEvents(inside ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside);
}

void Control::touchesEnded(const Touches& touches, const Event&) {
    if (!tracking_) return;
    tracking_ = false;
    const bool inside = isInsideWithSlop(*touches.front());
    touchInside_ = false;
    setHighlighted(false);
    if (inside) tapEndedInside(*touches.front());
    sendActionsForControlEvents(inside ? ControlEvents::TouchUpInside : ControlEvents::TouchUpOutside);
}

void Control::touchesCancelled(const Touches&, const Event&) {
    if (!tracking_) return;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

}  // namespace ui
