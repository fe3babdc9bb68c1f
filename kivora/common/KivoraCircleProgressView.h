#pragma once
// Team statistics drawn on shape layers, each animated in once when built: an accent ring, a
// green pie disc and a two-column MAX/MIN chart. Rates are fractions 0–1; anything outside (a
// ratio over a zero count, say) is drawn as the nearest end, and not-a-number as 0.
#include <memory>

#include "ui/View.h"

namespace ui {
class Layer;
class ShapeLayer;
}  // namespace ui

class KivoraCircleProgressView : public ui::View {
public:
    // Callers use 80 × 80: a 4-point accent ring over "percent_bg_circle", grown clockwise.
    static std::shared_ptr<KivoraCircleProgressView> initSingleLayerAverageAttendRateCirleWithFrame(
        const ui::Rect& frame, float rate);
    // Callers use 60 × 60: two greens showing through a growing sector over "percent_bg".
    static std::shared_ptr<KivoraCircleProgressView> initAverageAttendRateCirleWithFrame(const ui::Rect& frame,
                                                                                         float rate);
    // Callers use 50 × 50: MAX and MIN columns growing upwards over left and bottom axes.
    static std::shared_ptr<KivoraCircleProgressView> initSqureRateChartWithFrame(const ui::Rect& frame, float maxRate,
                                                                                 float min);

    float width() const { return width_; }
    float height() const { return height_; }
    float rate() const { return rate_; }
    float maxRate() const { return maxRate_; }
    float minRate() const { return minRate_; }

    // The layers whose stroke end animates (the masks of the ring and the pie, the two columns).
    ui::ShapeLayer* arcLayer() const { return arc_.get(); }
    ui::ShapeLayer* maxColumn() const { return maxColumn_.get(); }
    ui::ShapeLayer* minColumn() const { return minColumn_.get(); }

    static constexpr const char* kCircleAnimationKey = "drawCircleAnimation";
    static constexpr const char* kMaxColumnAnimationKey = "maxColomnAnimation";
    static constexpr const char* kMinColumnAnimationKey = "minColumnAnimation";
    static constexpr double kAnimationDuration = 1;

    // Use the init functions.
    explicit KivoraCircleProgressView(const ui::Rect& frame);

private:
    void buildRing();
    void buildPie();
    void buildColumns();

    float width_ = 0;
    float height_ = 0;
    float rate_ = 0;
    float maxRate_ = 0;
    float minRate_ = 0;
    std::shared_ptr<ui::ShapeLayer> arc_;
    std::shared_ptr<ui::ShapeLayer> maxColumn_;
    std::shared_ptr<ui::ShapeLayer> minColumn_;
};
