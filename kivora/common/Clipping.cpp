/*
 * Sets rounding, border and shadow on a view's layer, and makes a one-point image of a colour.
 * Sizes are read once, at the call, so a view resized later needs the rounding and shadow calls
 * again.
 */
#include "kivora/common/Clipping.h"

#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Path.h"
#include "ui/View.h"

void kr__makeRounded(ui::View& view) { kr__makeRoundedWithRadius(view, view.frame().height() / 2); }

void kr__makeRoundedWithRadius(ui::View& view, double radius) {
    view.layer().setCornerRadius(radius);
    view.setClipsToBounds(true);
}

void kr__makeBorderWithBorderwidth(ui::View& view, double borderWidth, const ui::Color& borderColor) {
    view.layer().setBorderColor(borderColor);
    view.layer().setBorderWidth(borderWidth);
}

void kr__addBottomShadow(ui::View& view) {
    auto& layer = view.layer();
    // Bounds, not frame: the path is in the layer's own coordinates, wherever the view sits in its
    // parent.
    layer.setShadowPath(ui::Path::rect(layer.bounds()));
    layer.setShadowColor(ui::Color::black());
    layer.setShadowOffset({0, 1});
    layer.setShadowOpacity(0.3);
    layer.setShadowRadius(1);
}

std::shared_ptr<ui::Image> createImageWithColor(const ui::Color& color) { return ui::Image::filled({1, 1}, color); }
