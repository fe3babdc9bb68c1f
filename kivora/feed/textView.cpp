#include "kivora/feed/textView.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/TextField.h"

std::shared_ptr<textView> textView::create(const ui::Rect& frame) {
    auto bar = ui::make<textView>(frame);
    bar->setBackgroundColor(ui::Color::clear());
    const double w = frame.width(), h = frame.height();
    bar->textfiled = ui::make<ui::TextField>(ui::Rect{5, 10, w - 60, h - 20});
    bar->textfiled->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    bar->textfiled->setBackgroundColor(widget::colors::kPanel);
    bar->textfiled->setTextColor(ui::Color::white());
    bar->textfiled->setReturnKeyType(ui::ReturnKeyType::Send);
    bar->textfiled->setEnablesReturnKeyAutomatically(true);
    bar->addSubview(bar->textfiled);
    bar->butten = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 55, 10, 50, h - 20});
    bar->butten->setBackgroundColor(ui::Color::clear());
    bar->butten->setTitle(kCancel, ui::ControlState::Normal);
    std::weak_ptr<textView> weak = bar;
    bar->butten->addTarget([weak](ui::Control&) {
        if (auto b = weak.lock(); b && b->ChangeTextFram) b->ChangeTextFram();
    }, ui::ControlEvents::TouchUpInside);
    bar->addSubview(bar->butten);
    return bar;
}
