#include "ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Cubic timing curve through (0,0), (x1,y1), (x2,y2), (1,1): y for a given x, by bisection.
double cubicTiming(double x1, double y1, double x2, double y2, double x) {
    auto coord = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        (coord(x1, x2, t) < x ? lo : hi) = t;
    }
    return coord(y1, y2, t);
}

double lerp(double a, double b, double p) { return a + (b - a) * p; }

}  // namespace

double Animation::progressAt(double elapsed) const {
    const double local = elapsed - beginTime;
    if (!std::isfinite(local) || !(duration > 0)) return local >= 0 || !std::isfinite(local) ? 1 : 0;
    const double x = std::clamp(local / duration, 0.0, 1.0);
    struct Curve {
        TimingFunction f;
        double x1, y1, x2, y2;
    };
    static constexpr Curve curves[] = {
        {TimingFunction::Linear, 0, 0, 1, 1},       {TimingFunction::EaseIn, 0.42, 0, 1, 1},
        {TimingFunction::EaseOut, 0, 0, 0.58, 1},   {TimingFunction::EaseInEaseOut, 0.42, 0, 0.58, 1},
        {TimingFunction::Default, 0.25, 0.1, 0.25, 1},
    };
    for (const Curve& c : curves)
        if (c.f == timingFunction) return cubicTiming(c.x1, c.y1, c.x2, c.y2, x);
    return x;
}

AnimationValue BasicAnimation::valueAt(double p) const {
    if (fromValue.index() != toValue.index()) return std::monostate{};
    return std::visit(
        [&](const auto& from) -> AnimationValue {
            using T = std::decay_t<decltype(from)>;
            const T& to = std::get<T>(toValue);
            if constexpr (std::is_same_v<T, double>) {
                return lerp(from, to, p);
            } else if constexpr (std::is_same_v<T, Point>) {
                return Point{lerp(from.x, to.x, p), lerp(from.y, to.y, p)};
            } else if constexpr (std::is_same_v<T, Size>) {
                return Size{lerp(from.width, to.width, p), lerp(from.height, to.height, p)};
            } else if constexpr (std::is_same_v<T, Rect>) {
                return Rect{lerp(from.x(), to.x(), p), lerp(from.y(), to.y(), p), lerp(from.width(), to.width(), p),
                            lerp(from.height(), to.height(), p)};
            } else if constexpr (std::is_same_v<T, Color>) {
                return Color{lerp(from.r, to.r, p), lerp(from.g, to.g, p), lerp(from.b, to.b, p), lerp(from.a, to.a, p)};
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return std::monostate{};
            } else {
                return p >= 1 ? to : from;
            }
        },
        fromValue);
}

}  // namespace ui
