/*
 * Draws three kinds of chart from nested layers and starts their animation as part of building. An
 * init function stores the raw rates first and then calls its build method, which clamps them for
 * drawing; the accessors still give the raw values. Ring and pie are coloured discs seen through a
 * mask whose stroke grows, while the columns are visible strokes themselves. Sublayers stack in
 * the order they are added, so pictures go in first and the dark centre disc last. Many sizes are
 * fixed numbers that do not scale with the frame.
 */
#include "kivora/common/KivoraCircleProgressView.h"

#include <cmath>
#include <numbers>

#include "kivora/common/Clipping.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Make.h"
#include "ui/ShapeLayer.h"
#include "ui/TextInput.h"
#include "ui/TextLayer.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr ui::Color kCentre = ui::Color::rgb(45, 45, 45);

float clampedRate(float rate) {
    // The negated test also catches not-a-number, for which the comparison is false: 0 / 0 gives 0
    // here, while 3 / 0 is infinite and gives 1 below.
    if (!(rate > 0)) return 0;
    return rate > 1 ? 1 : rate;
}

std::shared_ptr<ui::Layer> disc(const ui::Rect& frame, const ui::Color& color, double radius) {
    auto layer = ui::make<ui::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    layer->setCornerRadius(radius);
    layer->setMasksToBounds(true);
    return layer;
}

std::shared_ptr<ui::Layer> imageLayer(const ui::Rect& frame, const std::string& name) {
    auto layer = ui::make<ui::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(ui::Color::clear());
    layer->setContents(ui::Image::named(name));
    return layer;
}

std::shared_ptr<ui::Layer> clippingContainer(const ui::Rect& frame) {
    auto layer = ui::make<ui::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(ui::Color::clear());
    layer->setMasksToBounds(true);
    return layer;
}

// From the top, clockwise over `rate` of a turn.
// No rate draws no arc at all (not even the dot of a round cap).
ui::Path arc(ui::Point centre, double radius, float rate) {
    if (rate <= 0) return {};
    // With y pointing down, −π/2 is twelve o'clock. A rate of 0.25 runs from there to angle 0,
    // three o'clock; a rate of 1 ends at 3π/2, a full turn.
    return ui::Path::arc(centre, radius, -kPi / 2, rate * 2 * kPi - kPi / 2, true);
}

std::shared_ptr<ui::ShapeLayer> strokeLayer(const ui::Rect& frame, const ui::Path& path, const ui::Color& color,
                                            double lineWidth) {
    auto layer = ui::make<ui::ShapeLayer>();
    layer->setFrame(frame);
    layer->setPath(path);
    layer->setStrokeColor(color);
    // No fill: in a mask it would count as well and uncover the area enclosed by the arc.
    layer->setFillColor(std::nullopt);
    layer->setLineWidth(lineWidth);
    return layer;
}

// The stroke grows from nothing to its full length in a second and stays drawn.
void animateStroke(ui::ShapeLayer& layer, const std::string& key) {
    ui::BasicAnimation grow("strokeEnd");
    grow.fromValue = 0.0;
    grow.toValue = 1.0;
    grow.duration = KivoraCircleProgressView::kAnimationDuration;
    grow.timingFunction = ui::TimingFunction::EaseInEaseOut;
    // The forward fill holds the last value only while the animation stays attached, so these two
    // settings belong together.
    grow.removedOnCompletion = false;
    grow.fillMode = ui::FillMode::Forwards;
    layer.addAnimation(grow, key);
}

}  // namespace

KivoraCircleProgressView::KivoraCircleProgressView(const ui::Rect& frame)
    : ui::View(frame), width_(static_cast<float>(frame.width())), height_(static_cast<float>(frame.height())) {}

std::shared_ptr<KivoraCircleProgressView> KivoraCircleProgressView::initSingleLayerAverageAttendRateCirleWithFrame(
    const ui::Rect& frame, float rate) {
    auto view = ui::make<KivoraCircleProgressView>(frame);
    view->rate_ = rate;
    view->buildRing();
    return view;
}

std::shared_ptr<KivoraCircleProgressView> KivoraCircleProgressView::initAverageAttendRateCirleWithFrame(
    const ui::Rect& frame, float rate) {
    auto view = ui::make<KivoraCircleProgressView>(frame);
    view->rate_ = rate;
    view->buildPie();
    return view;
}

std::shared_ptr<KivoraCircleProgressView> KivoraCircleProgressView::initSqureRateChartWithFrame(
    const ui::Rect& frame, float maxRate, float min) {
    auto view = ui::make<KivoraCircleProgressView>(frame);
    view->maxRate_ = maxRate;
    view->minRate_ = min;
    view->buildColumns();
    return view;
}

void KivoraCircleProgressView::buildRing() {
    // The arc and the picture use w for both sides while the discs use h too, so the parts line up
    // only in a square frame.
    const double w = width_, h = height_;
    kr__makeRounded(*this);
    layer().addSublayer(imageLayer({0, 0, w, w}, "percent_bg_circle"));

    auto container = clippingContainer({0, 0, w, w});
    container->addSublayer(disc({0, 0, w, h}, widget::colors::kAccent, 40));
    // Radius 38 with a 4-point line covers 36 to 40 from the centre, which is the band between the
    // centre disc and the rim of an 80-point view.
    arc_ = strokeLayer({0, 0, w, w}, arc({w / 2, w / 2}, 38, clampedRate(rate_)), widget::colors::kAccent, 4);
    arc_->setLineCap(ui::LineCap::Round);
    animateStroke(*arc_, kCircleAnimationKey);
    // As a mask the arc lends its shape and not its colour; the accent on show comes from the disc
    // beneath it.
    container->setMask(arc_);
    layer().addSublayer(container);

    layer().addSublayer(disc({4, 4, w - 8, h - 8}, kCentre, 36));
}

void KivoraCircleProgressView::buildPie() {
    layer().addSublayer(imageLayer({0, 0, 60, 60}, "percent_bg"));

    auto container = clippingContainer({5, 5, 50, 50});
    container->addSublayer(disc({0, 0, 50, 50}, ui::Color::rgb(91, 125, 35), 25));
    // Shares the centre (25, 25) with the larger disc, as 6 + 19 = 25, and leaves a 6-point band
    // of the lighter green around it.
    container->addSublayer(disc({6, 6, 38, 38}, ui::Color::rgb(50, 96, 17), 19));
    // A 30-point stroke around a 12.5-point radius covers the whole disc as a sector.
    arc_ = strokeLayer({0, 0, 50, 50}, arc({25, 25}, 12.5, clampedRate(rate_)), ui::Color::white(), 30);
    animateStroke(*arc_, kCircleAnimationKey);
    container->setMask(arc_);
    layer().addSublayer(container);

    // Centred at (30, 30) like the shifted container, it hides the middle and leaves a band from
    // radius 15 to 25.
    layer().addSublayer(disc({15, 15, 30, 30}, kCentre, 15));
}

void KivoraCircleProgressView::buildColumns() {
    const double w = width_, h = height_;
    auto axes = strokeLayer({0, 0, w, h}, ui::Path::polygon({{0.5, 0}, {0.5, h}, {w, h}}, false),
                            ui::Color::rgb(151, 151, 151), 0.5);
    layer().addSublayer(axes);

    // Not a clipping container: at rate 1 the caption starts at y −12, above the frame, and would
    // be cut.
    auto container = ui::make<ui::Layer>();
    container->setFrame({0, 0, w, h});
    container->setBackgroundColor(ui::Color::clear());

    struct Column {
        double x;
        float rate;
        ui::Color color;
        const char* caption;
        const char* key;
        // Points at the member that receives the finished layer, so that one loop can fill both.
        std::shared_ptr<ui::ShapeLayer>* slot;
    };
    const Column columns[] = {
        {15, clampedRate(maxRate_), ui::Color::rgb(50, 96, 17), "MAX", kMaxColumnAnimationKey, &maxColumn_},
        {35, clampedRate(minRate_), ui::Color::rgb(135, 0, 0), "MIN", kMinColumnAnimationKey, &minColumn_},
    };
    for (const auto& c : columns) {
        ui::Path line;
        line.moveTo({c.x, h});
        // Drawn from the base up because the stroke grows from the first point. With h 50 and rate
        // 0.8 the top lies at 10.
        line.lineTo({c.x, h * (1 - c.rate)});
        auto column = strokeLayer({0, 0, w, h}, line, c.color, 10);
        animateStroke(*column, c.key);
        container->addSublayer(column);
        *c.slot = column;

        // Labels sit by the height callers build the chart at, 50.
        auto caption = ui::make<ui::TextLayer>();
        // At rate 0.5 the caption starts at 0.5 × 50 − 12 = 13, twelve points above the column's
        // end at 25.
        caption->setFrame({c.x - 10, (1 - c.rate) * 50 - 12, 30, 20});
        caption->setString(c.caption);
        caption->setFontSize(10);
        caption->setContentsScale(widget::screenScale());
        container->addSublayer(caption);
    }
    layer().addSublayer(container);
}
