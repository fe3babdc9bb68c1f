/*
 * Fixed palette of five section colours, and a lookup by index that falls back to white outside 0
 * to 4.
 */
#include "kivora/common/ColorFun.h"

#include <array>

ui::Color kr_skyblueColor() { return ui::Color::rgb(108, 204, 230); }
ui::Color kr_greenColor() { return ui::Color::rgb(175, 230, 108); }
ui::Color kr_purpleColor() { return ui::Color::rgb(202, 69, 225); }
ui::Color kr_lightyellowColor() { return ui::Color::rgb(255, 204, 0); }
ui::Color kr_darkredColor() { return ui::Color::rgb(208, 2, 27); }

ui::Color colorForNameIndex(int index) {
    // Position is the index, so reordering the entries recolours the sections.
    const std::array<ui::Color, 5> sections = {kr_skyblueColor(), kr_greenColor(), kr_purpleColor(),
                                               kr_lightyellowColor(), kr_darkredColor()};
    // The size is cast to int to keep the comparison signed; the range check must precede the
    // unsigned cast below.
    if (index < 0 || index >= static_cast<int>(sections.size())) return ui::Color::white();
    return sections[static_cast<std::size_t>(index)];
}
