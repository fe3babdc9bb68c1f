#include "ui/TextCaret.h"

#include "base/Text.h"
#include "ui/Label.h"
#include "ui/TextLayout.h"

namespace ui {

Rect TextCaret::inLabel(const Label& label, std::size_t index) {
    const Rect b = label.bounds();
    const auto layout = label.textLayout();
    if (!layout) {
        const double height = label.displayFont().lineHeight();
        const TextAlignment alignment = label.textAlignment();
        const double x = alignment == TextAlignment::Center ? b.midX() : alignment == TextAlignment::Right ? b.maxX() : b.x();
        return {x, b.height() >= height ? b.midY() - height / 2 : b.y(), 0, height};
    }
    const Rect at = layout->cursorRect(base::utf16Substr(label.text(), 0, index).size());
    // As the label draws its layout: centred vertically.
    const double top = b.y() + (b.height() - layout->size().height) / 2;
    return {b.x() + at.x(), top + at.y(), 0, at.height()};
}

}  // namespace ui
