#pragma once
// The highlight behind an editable text's selection: a band in the tint colour over each line it
// covers, as the text's own label draws them. It lies just behind that label, in its superview,
// and takes no touches. Create with ui::make.
#include <cstddef>

#include "ui/View.h"

namespace ui {

class Label;

class TextSelection : public View {
public:
    static constexpr double kAlpha = 0.25;

    TextSelection();
    // Covers UTF-16 units [from, to) of `label`'s text; hidden while that is empty.
    void cover(const Label& label, std::size_t from, std::size_t to, const Color& tint);
};

}  // namespace ui
