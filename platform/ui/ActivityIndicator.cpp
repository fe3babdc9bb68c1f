#include "ui/ActivityIndicator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"

namespace ui {

namespace {

// The animating wheels (main thread only).
std::vector<ActivityIndicator*>& spinning() {
    static std::vector<ActivityIndicator*> all;
    return all;
}

int stepAt(double now) {
    const double steps = std::floor(now * ActivityIndicator::kStepsPerSecond);
    if (!std::isfinite(steps)) return 0;
    return static_cast<int>(std::fmod(steps, ActivityIndicator::kSpokes) + ActivityIndicator::kSpokes) %
           ActivityIndicator::kSpokes;
}

double sideFor(ActivityIndicatorStyle style) { return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
    const double side = sideFor(style);
    setFrame({0, 0, side, side});
    setUserInteractionEnabled(false);
    setHidden(hidesWhenStopped_);
    layer().setDrawFunction([this](GraphicsContext& context, const Rect& bounds) { draw(context, bounds); });
}

ActivityIndicator::~ActivityIndicator() {
    std::erase(spinning(), this);
    layer().setDrawFunction({});
}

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
    spinning().push_back(this);
    if (hidesWhenStopped_) setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    std::erase(spinning(), this);
    if (hidesWhenStopped_) setHidden(true);
}

bool ActivityIndicator::spinsOnScreen() const {
    if (!window()) return false;
    for (const View* v = this; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0) return false;
    return true;
}

bool ActivityIndicator::advanceAll(double now) {
    const int step = stepAt(now);
    bool moved = false;
    for (ActivityIndicator* wheel : spinning()) {
        if (wheel->step_ == step || !wheel->spinsOnScreen()) continue;
        wheel->step_ = step;
        wheel->setNeedsDisplay();
        moved = true;
    }
    return moved;
}

double ActivityIndicator::secondsUntilNextStep(double now) {
    const int step = stepAt(now);
    bool any = false;
    for (const ActivityIndicator* wheel : spinning()) {
        if (!wheel->spinsOnScreen()) continue;
        if (wheel->step_ != step) return 0;
        any = true;
    }
    if (!any) return std::numeric_limits<double>::infinity();
    const double next = (std::floor(now * kStepsPerSecond) + 1) / kStepsPerSecond;
    return std::max(0.0, next - now);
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
        // One spoke leads, clockwise a step further each step; the ones behind it fade.
        const int behind = ((step_ + kSpokes - 1 - i) % kSpokes + kSpokes) % kSpokes;
        context.setStrokeColor(base.withAlpha(base.a * (0.25 + 0.75 * (kSpokes - 1 - behind) / (kSpokes - 1))));
        context.strokeLine(c + dir * (radius * 0.45), c + dir * (radius * 0.9));
    }
    context.restore();
}

}  // namespace ui
