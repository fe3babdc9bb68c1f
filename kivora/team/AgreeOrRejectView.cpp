/*
 * Lays out two answer buttons under a thin rule and turns their taps into an analytics event
 * followed by a delegate call. Instances have to come from initWithFrame: build calls
 * shared_from_this, which needs a shared_ptr that already owns the view, so the constructor cannot
 * do this work. The frames are computed once, from the bounds at that moment.
 */
#include "kivora/team/AgreeOrRejectView.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {
constexpr ui::Color kAgreeText = ui::Color::rgb(30, 30, 30);
constexpr ui::Color kAgreeBackground = ui::Color::rgb(97, 195, 225);
constexpr ui::Color kRejectColor = ui::Color::rgb(225, 70, 89);
constexpr ui::EdgeInsets kImageInsets{0, 0, 0, 6};
}  // namespace

AgreeOrRejectView::AgreeOrRejectView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<AgreeOrRejectView> AgreeOrRejectView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<AgreeOrRejectView>(frame);
    view->build();
    return view;
}

void AgreeOrRejectView::build() {
    const double w = bounds().width();
    layer().addSublayer(widget::ruleLayer({0, 0, w, 1}, widget::colors::kBar));
    // The 30 is both edges and the gap, 9 + 12 + 9. At a width of 320 each button is 145 wide:
    // agree spans 9 to 154, reject 166 to 311.
    const double width = (w - 30) / 2;
    auto make = [&](const char* title, double x, ui::Color text, const char* image) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, kButtonTop, width, kButtonHeight});
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(text, ui::ControlState::Normal);
        b->setImage(ui::Image::named(image), ui::ControlState::Normal);
        b->setImageEdgeInsets(kImageInsets);
        b->layer().setCornerRadius(3);
        if (auto* l = b->titleLabel()) l->setFont(widget::helveticaNeue(16));
        addSubview(b);
        return b;
    };
    agree_ = make(kAgreeTitle, kEdge, kAgreeText, kAgreeImage);
    agree_->setBackgroundColor(kAgreeBackground);
    // Placed from the agree button's frame, so that one has to be made first.
    reject_ = make(kRejectTitle, agree_->frame().maxX() + kGap, kRejectColor, kRejectImage);
    reject_->layer().setBorderWidth(0.5);
    reject_->layer().setBorderColor(kRejectColor);
    // The view owns both buttons, so a strong reference to it held by them would be a cycle.
    std::weak_ptr<AgreeOrRejectView> weak = std::static_pointer_cast<AgreeOrRejectView>(shared_from_this());
    agree_->addTarget(weak, &AgreeOrRejectView::agreeTapped, ui::ControlEvents::TouchUpInside);
    reject_->addTarget(weak, &AgreeOrRejectView::rejectTapped, ui::ControlEvents::TouchUpInside);
}

// The tap is counted first, whether or not anyone listens.
void AgreeOrRejectView::agreeTapped() {
    kit::Services::analytics().event(kAgreeEvent);
    // The lock keeps the delegate alive for the length of the call.
    if (auto d = delegate_.lock()) d->agreeClick();
}

void AgreeOrRejectView::rejectTapped() {
    kit::Services::analytics().event(kRejectEvent);
    if (auto d = delegate_.lock()) d->rejectClick();
}
