#pragma once
// A bar filled from the left to show how far work has got (0 to 1).
#include <optional>

#include "ui/View.h"

namespace ui {

class GraphicsContext;

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    explicit ProgressView(const Rect& frame);
    ~ProgressView() override;

    ProgressViewStyle style() const { return style_; }
    void setStyle(ProgressViewStyle style);
    double progress() const { return progress_; }
    // Clamped to 0–1 (anything not a number is 0); `animated` only affects the look in motion.
    void setProgress(double progress, bool animated = false);

    // The filled part: the tint when unset.
    Color progressTintColor() const;
    void setProgressTintColor(const std::optional<Color>& color);
    // The unfilled part: a light grey (clear for the bar style) when unset.
    Color trackTintColor() const;
    void setTrackTintColor(const std::optional<Color>& color);

    // Its own height (2 points) at the given width.
    Size sizeThatFits(Size size) const override;
    void tintColorDidChange() override { setNeedsDisplay(); }

    static constexpr double kHeight = 2;

private:
    void init();
    void draw(GraphicsContext& context, const Rect& bounds) const;

    ProgressViewStyle style_ = ProgressViewStyle::Default;
    double progress_ = 0;
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
};

}  // namespace ui
