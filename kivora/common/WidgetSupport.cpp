#include "kivora/common/WidgetSupport.h"

#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextInput.h"
#include "ui/View.h"

namespace widget {

double screenWidth() { return ui::TextInput::screenSize().width; }

double screenScale() { return ui::Image::preferredScale(); }

ui::Font font(const std::string& name, double size) {
    if (auto f = ui::Font::named(name, size)) return *f;
    return ui::Font::systemFont(size);
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const std::string& text,
                                 const ui::Color& color, ui::TextAlignment alignment) {
    ui::Rect placed = frame;
    if (alignment == ui::TextAlignment::Left && frame.origin.x == 0) {
        placed.origin.x = 10;
        placed.size.width -= 10;
    }
    auto l = ui::make<ui::Label>(placed);
    l->setFont(font);
    l->setText(text);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setUserInteractionEnabled(true);
    return l;
}

void makeRounded(ui::View& view) {
    view.layer().setCornerRadius(view.frame().size.height / 2);
    view.layer().setMasksToBounds(true);
}

void makeBorder(ui::View& view, double width, const ui::Color& color) {
    view.layer().setBorderWidth(width);
    view.layer().setBorderColor(color);
}

std::shared_ptr<ui::Layer> ruleLayer(const ui::Rect& frame, const ui::Color& color) {
    auto layer = ui::make<ui::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

}  // namespace widget
