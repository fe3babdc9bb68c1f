#pragma once
// Rounding, borders and the bottom shadow of views, and the one-point colour image. Main thread only.
#include <memory>

#include "ui/Color.h"

namespace ui {
class Image;
class View;
}  // namespace ui

// Corner radius half the frame height; content clipped.
void kr__makeRounded(ui::View& view);
void kr__makeRoundedWithRadius(ui::View& view, double radius);
void kr__makeBorderWithBorderwidth(ui::View& view, double borderWidth, const ui::Color& borderColor);
// Black shadow along the layer's bounds, offset (0, 1), opacity 0.3, radius 1.
void kr__addBottomShadow(ui::View& view);
// A 1 × 1 point image of the colour.
std::shared_ptr<ui::Image> createImageWithColor(const ui::Color& color);
