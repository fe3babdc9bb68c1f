#pragma once
// A thin horizontal bar: a rounded 3.5-point grey track, centred vertically, with a rounded fill
// of the given colour over `progress` (0–1) of its width. Built once, not updated afterwards.
#include <memory>

#include "ui/View.h"

class KivoraProgressBar : public ui::View {
public:
    // A progress outside 0–1 is drawn as the nearest end; not-a-number as 0.
    static std::shared_ptr<KivoraProgressBar> initProgressBarWithFrame(const ui::Rect& frame, const ui::Color& barColor,
                                                                       float progress);

    const ui::Color& fillColor() const { return tintColor_; }
    float progress() const { return progress_; }
    float viewWidth() const { return viewWidth_; }
    float viewHeight() const { return viewHeight_; }
    ui::View* track() const { return track_.get(); }
    ui::View* fill() const { return fill_.get(); }

    static constexpr double kBarHeight = 3.5;

    // Use the init function.
    explicit KivoraProgressBar(const ui::Rect& frame);

private:
    ui::Color tintColor_;
    float progress_ = 0;
    float viewWidth_ = 0;
    float viewHeight_ = 0;
    std::shared_ptr<ui::View> track_;
    std::shared_ptr<ui::View> fill_;
};
