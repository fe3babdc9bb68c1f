#include "kivora/team/AgreeOrRejectView.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"

AgreeOrRejectView::AgreeOrRejectView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<AgreeOrRejectView> AgreeOrRejectView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<AgreeOrRejectView>(frame);
    view->build();
    return view;
}

void AgreeOrRejectView::build() {
    setBackgroundColor(widget::colors::kBar);
    const double w = bounds().width();
    const double h = bounds().height();
    auto make = [&](const char* title, double x, ui::Color background, ui::Color text) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 8, w / 2 - 15, h - 16});
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(text, ui::ControlState::Normal);
        b->setBackgroundColor(background);
        if (auto* l = b->titleLabel()) l->setFont(widget::helveticaNeue(15));
        addSubview(b);
        return b;
    };
    agree_ = make(kAgreeTitle, 10, widget::colors::kAccent, widget::colors::kBar);
    reject_ = make(kRejectTitle, w / 2 + 5, widget::colors::kRow, ui::Color::white());
    std::weak_ptr<AgreeOrRejectView> weak = std::static_pointer_cast<AgreeOrRejectView>(shared_from_this());
    agree_->addTarget(weak, &AgreeOrRejectView::agreeTapped, ui::ControlEvents::TouchUpInside);
    reject_->addTarget(weak, &AgreeOrRejectView::rejectTapped, ui::ControlEvents::TouchUpInside);
}

void AgreeOrRejectView::agreeTapped() {
    kit::Services::analytics().event(kAgreeEvent);
    if (auto d = delegate_.lock()) d->agreeClick();
}

void AgreeOrRejectView::rejectTapped() {
    kit::Services::analytics().event(kRejectEvent);
    if (auto d = delegate_.lock()) d->rejectClick();
}
