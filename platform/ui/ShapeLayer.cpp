/*
 * Stores a path with its fill and stroke settings and draws it over whatever the base layer draws.
 * The setters pass values to change, and the numeric ones first ignore NaN and infinity. Drawing
 * reads the stored values, except that the stroke's two ends prefer an animated value when there
 * is one.
 */
#include "ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
double fraction(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

void ShapeLayer::setPath(const std::optional<Path>& p) {
    change(path_, p);
}
void ShapeLayer::setFillColor(const std::optional<Color>& c) {
    change(fillColor_, c);
}
void ShapeLayer::setStrokeColor(const std::optional<Color>& c) {
    change(strokeColor_, c);
}
void ShapeLayer::setLineWidth(double w) {
    // A negative width becomes 0, which drawInContext treats as no stroke.
    if (std::isfinite(w)) change(lineWidth_, std::max(0.0, w));
}
void ShapeLayer::setLineCap(LineCap c) {
    change(lineCap_, c);
}
void ShapeLayer::setLineJoin(LineJoin j) {
    change(lineJoin_, j);
}
void ShapeLayer::setMiterLimit(double m) {
    if (std::isfinite(m)) change(miterLimit_, m);
}
void ShapeLayer::setLineDashPattern(const std::vector<double>& d) {
    change(dash_, d);
}
void ShapeLayer::setLineDashPhase(double p) {
    if (std::isfinite(p)) change(dashPhase_, p);
}
void ShapeLayer::setStrokeStart(double s) {
    // Limited to 0 to 1 but not compared with strokeEnd_; drawInContext deals with ends that
    // cross.
    if (std::isfinite(s)) change(strokeStart_, fraction(s));
}
void ShapeLayer::setStrokeEnd(double e) {
    if (std::isfinite(e)) change(strokeEnd_, fraction(e));
}
void ShapeLayer::setEvenOddFill(bool e) {
    change(evenOdd_, e);
}

void ShapeLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    if (!path_ || path_->isEmpty()) return;
    // The fill comes first so that the stroke lies on top of it.
    if (fillColor_ && !fillColor_->isClear()) {
        ctx.setFillColor(*fillColor_);
        ctx.fillPath(*path_, evenOdd_);
    }
    if (!strokeColor_ || strokeColor_->isClear() || lineWidth_ <= 0) return;
    // Limited again because an animated value has not passed through the setter.
    const double start = fraction(presentationNumber("strokeStart").value_or(strokeStart_));
    const double end = fraction(presentationNumber("strokeEnd").value_or(strokeEnd_));
    if (end <= start) return;
    ctx.save();
    ctx.setStrokeColor(*strokeColor_);
    ctx.setLineWidth(lineWidth_);
    ctx.setLineCap(lineCap_);
    ctx.setLineJoin(lineJoin_);
    ctx.setMiterLimit(miterLimit_);
    ctx.setLineDash(dashPhase_, dash_);
    // The whole range uses the stored path directly; 0.25 to 0.75 strokes a trimmed copy, the
    // middle half.
    ctx.strokePath(start <= 0 && end >= 1 ? *path_ : path_->trimmed(start, end));
    ctx.restore();
}

}  // namespace ui
