#include "kivora/account/ProfileFormRow.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

constexpr ui::Color kCaptionGrey = ui::Color::rgb(152, 152, 152);

}  // namespace

std::shared_ptr<ui::Control> ProfileFormRow::make(const std::string& caption, double y, double designWidth,
                                                  std::shared_ptr<ui::Label>& value) {
    const double fontSize = kFontSize * widget::screenWidth() / designWidth;
    auto row = ui::make<ui::Control>(ui::Rect{kInset, y, designWidth - 2 * kInset, kHeight});
    row->setBackgroundColor(widget::colors::kPanel);
    auto title = ui::make<ui::Label>();
    title->setText(caption);
    title->setTextColor(kCaptionGrey);
    title->setFont(widget::helveticaNeue(fontSize));
    value = ui::make<ui::Label>();
    value->setTextColor(ui::Color::white());
    value->setTextAlignment(ui::TextAlignment::Right);
    value->setFont(widget::helveticaNeue(fontSize));
    row->addSubview(title);
    row->addSubview(value);
    return row;
}
