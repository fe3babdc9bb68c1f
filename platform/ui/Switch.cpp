/*
 * Shows an on/off state as a rounded background and a round knob that changes sides. The look is
 * derived from on_ and the tint in refresh, so setters store the value first and then call it. A
 * tap takes the same route through setOn before it sends its event.
 */
#include "ui/Switch.h"

#include "ui/Layer.h"
#include "ui/Make.h"

namespace ui {

namespace {
constexpr double kInset = 2;
const Color kDefaultOnTint = Color::rgb(76, 217, 100);
const Color kOffColor = Color::grey(0.9);
}  // namespace

Switch::Switch() : Control(Rect({0, 0}, kSize)) { build(); }

// The switch keeps its own size whatever frame it is given.
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) { build(); }

void Switch::build() {
    layer().setCornerRadius(kSize.height / 2);
    knob_ = make<View>();
    knob_->setUserInteractionEnabled(false);
    knob_->setBackgroundColor(Color::white());
    knob_->layer().setCornerRadius((kSize.height - 2 * kInset) / 2);
    addSubview(knob_);
    refresh();
}

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    // on_ has already changed; only the colour and knob frame set by refresh are animated.
    if (animated) View::animate(0.25, [this] { refresh(); });
    else refresh();
}

void Switch::setOnTintColor(const std::optional<Color>& color) {
    if (color == onTint_) return;
    onTint_ = color;
    refresh();
}

Size Switch::sizeThatFits(Size) const { return kSize; }

void Switch::layoutSubviews() { refresh(); }

void Switch::refresh() {
    setBackgroundColor(on_ ? onTint_.value_or(kDefaultOnTint) : kOffColor);
    // The knob is 31 - 2 * 2 = 27 across, so its x is 2 when off and 51 - 2 - 27 = 22 when on.
    const double d = kSize.height - 2 * kInset;
    knob_->setFrame({on_ ? kSize.width - kInset - d : kInset, kInset, d, d});
}

void Switch::tapEndedInside(const Touch&) {
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

}  // namespace ui
