#include "ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style) : style_(style) { init(); }

ProgressView::ProgressView(const Rect& frame) : View(frame) { init(); }

ProgressView::~ProgressView() { layer().setDrawFunction({}); }

void ProgressView::init() {
    setUserInteractionEnabled(false);
    layer().setDrawFunction([this](GraphicsContext& context, const Rect& bounds) { draw(context, bounds); });
}

void ProgressView::setStyle(ProgressViewStyle style) {
    if (style_ == style) return;
    style_ = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(double progress, bool) {
    progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    if (progress_ == progress) return;
    progress_ = progress;
    setNeedsDisplay();
}

Color ProgressView::progressTintColor() const { return progressTint_ ? *progressTint_ : tintColor(); }

void ProgressView::setProgressTintColor(const std::optional<Color>& color) {
    if (progressTint_ == color) return;
    progressTint_ = color;
    setNeedsDisplay();
}

Color ProgressView::trackTintColor() const {
    if (trackTint_) return *trackTint_;
    return style_ == ProgressViewStyle::Bar ? Color::clear() : Color::rgb(182, 182, 182);
}

void ProgressView::setTrackTintColor(const std::optional<Color>& color) {
    if (trackTint_ == color) return;
    trackTint_ = color;
    setNeedsDisplay();
}

Size ProgressView::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

void ProgressView::draw(GraphicsContext& context, const Rect& bounds) const {
    context.setFillColor(trackTintColor());
    context.fillRect(bounds);
    context.setFillColor(progressTintColor());
    context.fillRect({bounds.x(), bounds.y(), bounds.width() * progress_, bounds.height()});
}

}  // namespace ui
