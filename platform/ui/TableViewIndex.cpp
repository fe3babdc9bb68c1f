/*
 * Shows a centred column of short titles and turns a finger's position on it into a title index.
 * Touches go through report, which calls onSelect_ when the index differs from the last one
 * reported. Layout and hit testing both start from firstTop, so the labels and the touch areas
 * line up.
 */
#include "ui/TableViewIndex.h"

#include <algorithm>
#include <cmath>

#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Touch.h"

namespace ui {

TableViewIndex::TableViewIndex() { setBackgroundColor(Color::clear()); }

void TableViewIndex::setTitles(const std::vector<std::string>& titles) {
    if (titles_ == titles) return;
    titles_ = titles;
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    for (const auto& t : titles_) {
        auto label = make<Label>();
        label->setText(t);
        label->setFont(Font::boldSystemFont(11));
        label->setTextColor(titleColor_);
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(1);
        label->setBackgroundColor(Color::clear());
        // Lets touches reach this view and not the label under the finger.
        label->setUserInteractionEnabled(false);
        labels_.push_back(label);
        addSubview(label);
    }
    setNeedsLayout();
}

void TableViewIndex::setTitleColor(const Color& color) {
    if (titleColor_ == color) return;
    titleColor_ = color;
    for (auto& l : labels_) l->setTextColor(color);
}

double TableViewIndex::firstTop() const {
    // Turns negative when the titles need more height than the view has, so the column then
    // overflows equally at both ends.
    return (bounds().height() - kLineHeight * static_cast<double>(titles_.size())) / 2;
}

int TableViewIndex::titleIndexAt(double y) const {
    // Also guards the size() - 1 below, which would wrap around for an empty list.
    if (titles_.empty()) return -1;
    const double i = std::floor((y - firstTop()) / kLineHeight);
    // A finger above or below the titles still means the first or the last.
    return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(titles_.size() - 1)));
}

void TableViewIndex::layoutSubviews() {
    const double top = firstTop();
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame({0, top + kLineHeight * static_cast<double>(i), bounds().width(), kLineHeight});
}

bool TableViewIndex::allowsAncestorGesture(const GestureRecognizer&) const { return false; }

void TableViewIndex::report(const Touches& touches) {
    if (touches.empty()) return;
    const int i = titleIndexAt(touches.front()->locationInView(this).y);
    // A drag within one title reports it once; moving away and back reports it again.
    if (i < 0 || i == last_) return;
    last_ = i;
    if (onSelect_) onSelect_(i);
}

void TableViewIndex::touchesBegan(const Touches& touches, const Event&) {
    // Forgets the previous touch, so tapping the same title again is reported.
    last_ = -1;
    report(touches);
}

void TableViewIndex::touchesMoved(const Touches& touches, const Event&) { report(touches); }

void TableViewIndex::touchesEnded(const Touches&, const Event&) { last_ = -1; }

void TableViewIndex::touchesCancelled(const Touches&, const Event&) { last_ = -1; }

}  // namespace ui
