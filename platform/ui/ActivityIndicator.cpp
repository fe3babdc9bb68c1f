#include "ui/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"

namespace ui {

namespace {

constexpr int kSpokes = 12;

double sideFor(ActivityIndicatorStyle style) { return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
    const double side = sideFor(style);
    setFrame({0, 0, side, side});
    setUserInteractionEnabled(false);
    setHidden(hidesWhenStopped_);
    layer().setDrawFunction([this](GraphicsContext& context, const Rect& bounds) { draw(context, bounds); });
}

ActivityIndicator::~ActivityIndicator() { layer().setDrawFunction({}); }

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    if (style_ == style) return;
    style_ = style;
    setNeedsDisplay();
}

Color ActivityIndicator::color() const {
    if (color_) return *color_;
    return style_ == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
}

void ActivityIndicator::setColor(const std::optional<Color>& color) {
    if (color_ == color) return;
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicator::startAnimating() {
    if (animating_) return;
    animating_ = true;
    if (hidesWhenStopped_) setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    if (hidesWhenStopped_ == hides) return;
    hidesWhenStopped_ = hides;
    if (!animating_) setHidden(hides);
}

Size ActivityIndicator::sizeThatFits(Size) const {
    const double side = sideFor(style_);
    return {side, side};
}

void ActivityIndicator::draw(GraphicsContext& context, const Rect& bounds) const {
    const double radius = std::min(bounds.width(), bounds.height()) / 2;
    if (radius <= 0) return;
    const Point c = bounds.center();
    const Color base = color();
    context.save();
    context.setLineWidth(radius * 0.2);
    context.setLineCap(LineCap::Round);
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSpokes;
        const Point dir{std::cos(angle), std::sin(angle)};
        // The trailing spokes fade, as a still frame of the spin.
        context.setStrokeColor(base.withAlpha(base.a * (0.25 + 0.75 * i / (kSpokes - 1))));
        context.strokeLine(c + dir * (radius * 0.45), c + dir * (radius * 0.9));
    }
    context.restore();
}

}  // namespace ui
