/*
 * Holds what a bar button shows and runs its action. The setters that affect its look return early
 * on an equal value and otherwise call changed(), so the bar's handler hears of real changes
 * alone. Images and views are compared by pointer, not by content.
 */
#include "ui/BarButtonItem.h"

#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(const std::string& title) {
    if (title_ == title) return;
    title_ = title;
    changed();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    if (image_ == image) return;
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    if (customView_ == view) return;
    customView_ = std::move(view);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    if (style_ == style) return;
    style_ = style;
    changed();
}

void BarButtonItem::setTintColor(const std::optional<Color>& color) {
    if (tint_ == color) return;
    tint_ = color;
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

void BarButtonItem::setWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    changed();
}

void BarButtonItem::trigger() {
    // An item without an action, such as one built from a custom view, ignores the call.
    if (!enabled_ || !action_) return;
    // The action may replace itself or drop the last reference to this item.
    auto keep = weak_from_this().lock();
    // Run a copy: if the action calls setAction on this item, action_ is overwritten while the
    // copy being executed stays whole.
    auto action = action_;
    action(*this);
}

}  // namespace ui
