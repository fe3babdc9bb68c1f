#pragma once
// The insertion point and the selection of an editable text drawn by a label (a field's or a text
// view's own): where a caret before a given character is drawn, which character boundary a point
// is nearest to, and the bands a selection covers. Indexes are UTF-16 units of the label's text.
#include <cstddef>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Label;

class TextCaret {
public:
    // Before UTF-16 unit `index` of the label's text, in the label's coordinates: a line high,
    // width 0; without text, where the alignment starts a line.
    static Rect inLabel(const Label& label, std::size_t index);
    // The character boundary nearest `at` (the label's coordinates), on the line beside it.
    static std::size_t nearestInLabel(const Label& label, Point at);
    // The bands behind units [from, to) of the label's text, in the label's coordinates.
    static std::vector<Rect> rangeInLabel(const Label& label, std::size_t from, std::size_t to);
};

}  // namespace ui
