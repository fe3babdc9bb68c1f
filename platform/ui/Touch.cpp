/*
 * Stores a touch in its root view's coordinates and converts to another view's on request. It
 * holds the root, the touched view and the recognisers weakly, so a touch keeps none of them alive
 * and gives null, or a shorter list, once they are gone.
 */
#include "ui/Touch.h"

#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace ui {

Touch::Touch(std::shared_ptr<View> root, Point locationInRoot, double timestamp, int tapCount)
    : root_(root), location_(locationInRoot), previous_(locationInRoot), timestamp_(timestamp), tapCount_(tapCount) {}

View* Touch::view() const { return view_.lock().get(); }

View* Touch::root() const { return root_.lock().get(); }

Point Touch::toView(Point inRoot, const View* view) const {
    View* root = this->root();
    // Without a view or a living root there is nothing to convert between, so the root's
    // coordinates are returned unchanged.
    if (!view || !root || view == root) return inRoot;
    return view->convertPointFrom(inRoot, root);
}

Point Touch::locationInView(const View* view) const { return toView(location_, view); }

Point Touch::previousLocationInView(const View* view) const { return toView(previous_, view); }

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (const auto& weak : recognizers_)
        if (auto r = weak.lock()) out.push_back(std::move(r));
    return out;
}

}  // namespace ui
