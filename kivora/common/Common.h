#pragma once
// Small class-level helpers shared by the start-up code.
#include <memory>

#include "ui/Color.h"

namespace ui {
class Image;
}

class Common {
public:
    // A 1 × 1 point image of the colour (the tab bar's background).
    static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color);
};
