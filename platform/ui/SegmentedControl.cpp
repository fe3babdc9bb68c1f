/*
 * Keeps a row of buttons in step with a list of segments and one selected index. Edits to the list
 * go through rebuild, which gives new segments a button and then calls refresh; a new title,
 * selection, enabled flag or tint needs refresh alone. The buttons take no touches, so a tap ends
 * at the control, which works out the segment from the point.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Touch.h"

namespace ui {

// The frame allows 60 per segment, so three items give 180 by 29, and an empty list still gets the
// width of one.
SegmentedControl::SegmentedControl(std::vector<std::string> items) {
    for (auto& title : items) items_.push_back({std::move(title), true, nullptr});
    setFrame({0, 0, 60.0 * std::max<std::size_t>(1, items_.size()), 29});
    layer().setBorderWidth(1);
    layer().setCornerRadius(4);
    rebuild();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    return items_[static_cast<std::size_t>(index)].title;
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    items_[static_cast<std::size_t>(index)].title = title;
    refresh();
}

// Inserting at or before the selection moves it up by one, so it stays on its segment: with 1
// selected, index -5 is clamped to 0 and the selection becomes 2. With nothing selected, -1 lies
// below any clamped index and stays.
void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    items_.insert(items_.begin() + index, {title, true, nullptr});
    if (selected_ >= index) ++selected_;
    rebuild();
}

void SegmentedControl::removeSegmentAtIndex(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    // The button must leave the view before the erase, which drops the entry that leads to it.
    items_[static_cast<std::size_t>(index)].button->removeFromSuperview();
    items_.erase(items_.begin() + index);
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
    rebuild();
}

void SegmentedControl::removeAllSegments() {
    for (auto& s : items_) s.button->removeFromSuperview();
    items_.clear();
    selected_ = kNoSegment;
    rebuild();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Done before the comparison, so a bad index with nothing selected returns early.
    if (index < 0 || index >= numberOfSegments()) index = kNoSegment;
    if (index == selected_) return;
    selected_ = index;
    refresh();
}

// False for kNoSegment too, so tapEndedInside can pass on the result of segmentAtPoint as it is.
bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() && items_[static_cast<std::size_t>(index)].enabled;
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    items_[static_cast<std::size_t>(index)].enabled = enabled;
    refresh();
}

// Divides the offset from the left edge by the segment width: 300 wide with three segments, x =
// 250 gives 2.5 and so index 2. The empty check also prevents a division by zero, and the clamp
// keeps a quotient that reaches the count on the last segment.
int SegmentedControl::segmentAtPoint(Point p) const {
    const Rect b = bounds();
    if (items_.empty() || !b.contains(p)) return kNoSegment;
    const int i = static_cast<int>((p.x - b.x()) / (b.width() / numberOfSegments()));
    return std::clamp(i, 0, numberOfSegments() - 1);
}

void SegmentedControl::tapEndedInside(const Touch& touch) {
    const int index = segmentAtPoint(touch.locationInView(this));
    // Tapping the segment already selected changes nothing.
    if (!isEnabledForSegmentAtIndex(index) || (!momentary_ && index == selected_)) return;
    // Keeps the control alive while the handlers run, even if one of them drops the last other
    // reference.
    auto self = shared_from_this();
    if (!momentary_) setSelectedSegmentIndex(index);
    // Sent after the selection is stored, so a handler reads the new index.
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void SegmentedControl::rebuild() {
    for (auto& s : items_) {
        if (s.button) continue;
        s.button = make<Button>(ButtonType::Custom);
        s.button->setUserInteractionEnabled(false);
        addSubview(s.button);
    }
    refresh();
}

// A disabled segment is only dimmed here; its taps are turned away in tapEndedInside.
void SegmentedControl::refresh() {
    const Color tint = tintColor();
    layer().setBorderColor(tint);
    for (int i = 0; i < numberOfSegments(); ++i) {
        auto& s = items_[static_cast<std::size_t>(i)];
        const bool on = i == selected_;
        s.button->setTitle(s.title, ControlState::Normal);
        s.button->setTitleColor(on ? Color::white() : tint, ControlState::Normal);
        s.button->setBackgroundColor(on ? std::optional<Color>(tint) : std::nullopt);
        s.button->setAlpha(s.enabled ? 1 : 0.4);
    }
    setNeedsLayout();
}

// Uses the same equal widths as segmentAtPoint; the two must change together, or taps would land
// on the wrong segment.
void SegmentedControl::layoutSubviews() {
    const Rect b = bounds();
    const double w = items_.empty() ? 0 : b.width() / numberOfSegments();
    for (int i = 0; i < numberOfSegments(); ++i) items_[static_cast<std::size_t>(i)].button->setFrame({i * w, 0, w, b.height()});
}

void SegmentedControl::tintColorDidChange() { refresh(); }

}  // namespace ui
