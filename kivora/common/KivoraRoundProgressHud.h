#pragma once
// A small round progress view (37 × 37 unless framed otherwise) that fills a pie clockwise from
// the top in its progress tint over a faint circle; the ring look masks all but a thin ring of
// it, so the ring fills as the owner sets `progress` while a picture downloads.
#include <memory>
#include <optional>

#include "ui/View.h"

namespace ui {
class GraphicsContext;
class ShapeLayer;
}  // namespace ui

class KivoraRoundProgressHud : public ui::View {
public:
    // The ring in `color`, progress 0.
    static std::shared_ptr<KivoraRoundProgressHud> initWithBackGroundColor(const ui::Color& color);

    float progress() const { return progress_; }
    // Clamped to 0–1; not-a-number counts as 0.
    void setProgress(float progress);
    const ui::Color& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(const ui::Color& color);
    ui::ShapeLayer* ringMask() const;

    static constexpr double kSize = 37;
    static constexpr double kRingRadius = 7.5;
    static constexpr double kRingWidth = 2.5;

    KivoraRoundProgressHud();
    explicit KivoraRoundProgressHud(const ui::Rect& frame);

private:
    void draw(ui::GraphicsContext& context, const ui::Rect& bounds) const;

    float progress_ = 0;
    ui::Color progressTint_ = ui::Color::white();
};
