/*
 * Builds a text field whose height, icon position and bottom rule all follow from one reading of
 * the screen width, while the icon keeps its image's own size.
 */
#include "kivora/common/KRTextFeild.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"

std::shared_ptr<ui::TextField> getSingleTextFieldWithPlaceHolderText(const std::string& placeHolderText,
                                                                     const std::string& leftImageNamed) {
    const double w = widget::screenWidth();
    const double h = w * 50 / 320;
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, w, h});

    auto image = ui::make<ui::ImageView>(ui::Image::named(leftImageNamed));
    const ui::Size imageSize = image->frame().size;
    // Puts the icon near mid-height: at width 320 its centre lies at 22.2 + 3 = 25.2 in a field 50
    // high.
    image->setFrame({15, w * 50 / 720 - imageSize.height / 2 + 3, imageSize.width, imageSize.height});
    // The 30 extra points leave 15 on each side of the icon.
    auto left = ui::make<ui::View>(ui::Rect{0, 0, imageSize.width + 30, h});
    left->addSubview(image);
    field->setLeftView(left);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setClearButtonMode(ui::TextFieldViewMode::Always);

    field->setTextColor(ui::Color::gray());
    field->setAttributedPlaceholder(ui::AttributedString(placeHolderText, {.color = ui::Color::gray()}));
    field->layer().addSublayer(widget::ruleLayer({0, h - 0.5, w, 0.5}, widget::colors::kSecondary));
    return field;
}
