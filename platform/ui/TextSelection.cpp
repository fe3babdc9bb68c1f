/*
 * Draws a text's selection as one tinted view for each band that TextCaret gives for the range.
 * The band views stay as subviews between calls: a new selection reuses them, adds those it lacks
 * and hides those left over.
 */
#include "ui/TextSelection.h"

#include <algorithm>
#include <vector>

#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TextCaret.h"

namespace ui {

TextSelection::TextSelection() {
    setHidden(true);
    setUserInteractionEnabled(false);
}

void TextSelection::cover(const Label& label, std::size_t from, std::size_t to, const Color& tint) {
    const auto bands = from < to ? TextCaret::rangeInLabel(label, from, to) : std::vector<Rect>{};
    setHidden(bands.empty());
    if (bands.empty()) return;
    setFrame(label.frame());
    // The bands of the last selection are kept for the next, most often as many.
    const auto have = std::vector(subviews());
    // With three views and two bands, i = 2 only hides the third; with one view and two bands, i =
    // 1 makes a second.
    for (std::size_t i = 0; i < std::max(have.size(), bands.size()); ++i) {
        std::shared_ptr<View> band = i < have.size() ? have[i] : nullptr;
        if (!band) {
            band = make<View>();
            addSubview(band);
        }
        band->setHidden(i >= bands.size());
        if (i >= bands.size()) continue;
        band->setFrame(bands[i]);
        band->setBackgroundColor(tint.withAlpha(kAlpha));
    }
}

}  // namespace ui
