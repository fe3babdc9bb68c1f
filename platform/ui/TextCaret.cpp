/*
 * Converts between text positions in a label and places on screen: a caret rect, the position
 * nearest a point, and the bands covering a range. Callers count in UTF-16 units while the layout
 * counts bytes, so each method converts both the index and the origin.
 */
#include "ui/TextCaret.h"

#include "base/Text.h"
#include "ui/Label.h"
#include "ui/TextLayout.h"

namespace ui {

namespace {

// Where the label puts its layout's top-left: centred vertically.
Point layoutOrigin(const Label& label, const TextLayout& layout) {
    const Rect b = label.bounds();
    return {b.x(), b.y() + (b.height() - layout.size().height) / 2};
}

// In UTF-8 "删除" has three bytes per character, so index 1 becomes byte 3.
std::size_t byteIndex(const Label& label, std::size_t index) { return base::utf16Substr(label.text(), 0, index).size(); }

}  // namespace

Rect TextCaret::inLabel(const Label& label, std::size_t index) {
    const Rect b = label.bounds();
    const auto layout = label.textLayout();
    // Without a layout the alignment alone places the caret. A label shorter than one line gets it
    // at its top edge, not above it.
    if (!layout) {
        const double height = label.displayFont().lineHeight();
        const TextAlignment alignment = label.textAlignment();
        const double x = alignment == TextAlignment::Center ? b.midX() : alignment == TextAlignment::Right ? b.maxX() : b.x();
        return {x, b.height() >= height ? b.midY() - height / 2 : b.y(), 0, height};
    }
    const Rect at = layout->cursorRect(byteIndex(label, index));
    const Point origin = layoutOrigin(label, *layout);
    return {origin.x + at.x(), origin.y + at.y(), 0, at.height()};
}

std::size_t TextCaret::nearestInLabel(const Label& label, Point at) {
    const auto layout = label.textLayout();
    if (!layout) return 0;
    const Point origin = layoutOrigin(label, *layout);
    // The origin is subtracted here because the layout measures from its own top-left corner.
    const std::size_t byte = layout->indexAt({at.x - origin.x, at.y - origin.y});
    return base::utf16Length(label.text().substr(0, byte));
}

std::vector<Rect> TextCaret::rangeInLabel(const Label& label, std::size_t from, std::size_t to) {
    const auto layout = label.textLayout();
    if (!layout) return {};
    const Point origin = layoutOrigin(label, *layout);
    std::vector<Rect> bands = layout->rangeRects(byteIndex(label, from), byteIndex(label, to));
    for (Rect& band : bands) band = band.offsetBy(origin.x, origin.y);
    return bands;
}

}  // namespace ui
