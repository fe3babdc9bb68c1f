#pragma once
// The device's screen: its bounds in points and its scale (pixels per point). 375 × 667 at scale
// 2 unless KIVORA_SCREEN="WxH@S" (e.g. "320x568@2") says otherwise; tests set it directly.
#include "ui/Geometry.h"

namespace ui {

class Screen {
public:
    static Screen& main();

    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }

    // Sizes or scales not above zero are refused. Named images follow the new scale.
    void setBounds(Size size, double scale);
    // Back to the environment's setting (or the default).
    void reset();

    // "WxH@S" (the "@S" part optional) into size and scale; false for anything malformed.
    static bool parse(const char* text, Size& size, double& scale);

    static constexpr Size kDefaultSize{375, 667};
    static constexpr double kDefaultScale = 2;
    // The status bar's height at the top of the screen.
    static constexpr double kStatusBarHeight = 20;

private:
    Screen();
    Size size_ = kDefaultSize;
    double scale_ = kDefaultScale;
};

}  // namespace ui
