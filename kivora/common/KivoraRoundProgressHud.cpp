/*
 * Paints a faint disc with a progress pie over it, through a draw callback the constructor
 * installs on the layer. The setters only store a value and ask for a redraw; draw() reads both
 * fields when the layer next paints. The factory adds a stroked circle as the layer's mask, while
 * a hud built through a constructor has no mask and shows the whole pie.
 */
#include "kivora/common/KivoraRoundProgressHud.h"

#include <algorithm>
#include <numbers>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/ShapeLayer.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

KivoraRoundProgressHud::KivoraRoundProgressHud() : KivoraRoundProgressHud(ui::Rect{0, 0, kSize, kSize}) {}

KivoraRoundProgressHud::KivoraRoundProgressHud(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    layer().setDrawFunction([this](ui::GraphicsContext& context, const ui::Rect& bounds) { draw(context, bounds); });
}

std::shared_ptr<KivoraRoundProgressHud> KivoraRoundProgressHud::initWithBackGroundColor(const ui::Color& color) {
    auto hud = ui::make<KivoraRoundProgressHud>();
    hud->setProgress(0);
    hud->setProgressTintColor(color);
    const ui::Rect frame = hud->frame();
    auto ring = ui::make<ui::ShapeLayer>();
    ring->setFrame({0, 0, frame.width(), frame.height()});
    // For the 37-point frame the centre is (18.5, 18.5), and the 2.5-wide stroke on radius 7.5
    // leaves the band from 6.25 to 8.75 visible. The path is computed once, so a later frame
    // change does not recentre it.
    ring->setPath(ui::Path::arc({frame.width() / 2, frame.height() / 2}, kRingRadius, 0, 2 * kPi, true));
    ring->setFillColor(std::nullopt);
    ring->setStrokeColor(ui::Color::black());
    ring->setLineWidth(kRingWidth);
    ring->setLineJoin(ui::LineJoin::Round);
    ring->setLineCap(ui::LineCap::Round);
    hud->layer().setMask(ring);
    return hud;
}

void KivoraRoundProgressHud::setProgress(float progress) {
    // Every comparison with not-a-number is false, so the negated test sends it to 0. Once stored
    // it would never equal itself, and the early return below could not stop repeated redraws.
    const float clamped = !(progress > 0) ? 0.f : std::min(progress, 1.f);
    if (clamped == progress_) return;
    progress_ = clamped;
    setNeedsDisplay();
}

void KivoraRoundProgressHud::setProgressTintColor(const ui::Color& color) {
    if (color == progressTint_) return;
    progressTint_ = color;
    setNeedsDisplay();
}

ui::ShapeLayer* KivoraRoundProgressHud::ringMask() const {
    // Null when the layer has no mask or its mask is another kind of layer.
    return dynamic_cast<ui::ShapeLayer*>(layer().mask().get());
}

void KivoraRoundProgressHud::draw(ui::GraphicsContext& context, const ui::Rect& bounds) const {
    // One point is left free on each side: 37 wide gives a circle of 35, radius 17.5.
    const ui::Rect circle{bounds.x() + 1, bounds.y() + 1, bounds.width() - 2, bounds.height() - 2};
    context.setFillColor(progressTint_.withAlpha(0.1));
    context.fillEllipse(circle);
    if (progress_ <= 0) return;
    const ui::Point centre = circle.center();
    ui::Path pie;
    pie.moveTo(centre);
    // A progress of 0.25 ends at 0.25 · 2π − π/2 = 0, a quarter turn from the top.
    pie.addArc(centre, circle.width() / 2, -kPi / 2, progress_ * 2 * kPi - kPi / 2, true);
    pie.close();
    context.setFillColor(progressTint_);
    context.fillPath(pie);
}
