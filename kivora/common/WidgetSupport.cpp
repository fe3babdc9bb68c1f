/*
 * Reads the main screen afresh at each call, so no measure is cached here, and hands out fonts by
 * value and rule layers that the caller still has to add to a layer.
 */
#include "kivora/common/WidgetSupport.h"

#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace widget {

double screenWidth() { return ui::Screen::main().bounds().width(); }

double screenScale() { return ui::Screen::main().scale(); }

ui::Font font(const std::string& name, double size) {
    if (auto f = ui::Font::named(name, size)) return *f;
    return ui::Font::systemFont(size);
}

std::shared_ptr<ui::Layer> ruleLayer(const ui::Rect& frame, const ui::Color& color) {
    auto layer = ui::make<ui::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

}  // namespace widget
