#include "ui/GradientLayer.h"

#include "ui/GraphicsContext.h"

namespace ui {

void GradientLayer::setColors(const std::vector<Color>& c) { change(colors_, c); }
void GradientLayer::setLocations(const std::vector<double>& l) { change(locations_, l); }
void GradientLayer::setStartPoint(Point p) { change(start_, p); }
void GradientLayer::setEndPoint(Point p) { change(end_, p); }

void GradientLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    if (colors_.empty()) return;
    const Rect& b = bounds();
    auto at = [&](Point unit) { return Point{b.x() + unit.x * b.width(), b.y() + unit.y * b.height()}; };
    ctx.save();
    ctx.clipToRect(b);
    ctx.drawLinearGradient(colors_, locations_, at(start_), at(end_));
    ctx.restore();
}

}  // namespace ui
