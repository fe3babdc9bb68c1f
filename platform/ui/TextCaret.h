#pragma once
// The insertion point of an editable text drawn by a label (a field's or a text view's own):
// where a caret before a given character is drawn.
#include <cstddef>

#include "ui/Geometry.h"

namespace ui {

class Label;

class TextCaret {
public:
    // Before UTF-16 unit `index` of the label's text, in the label's coordinates: a line high,
    // width 0; without text, where the alignment starts a line.
    static Rect inLabel(const Label& label, std::size_t index);
};

}  // namespace ui
