#pragma once
// An sRGB colour with alpha, components kept as 0–1 doubles; made from 0–255 RGB or a grey level.
#include <cstdint>
#include <iosfwd>

namespace ui {

struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    // Components 0–1.
    constexpr Color(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Components 0–255, alpha 0–1.
    static constexpr Color rgb(double r8, double g8, double b8, double alpha = 1) {
        return {r8 / 255, g8 / 255, b8 / 255, alpha};
    }
    // A grey of level 0–1.
    static constexpr Color grey(double white, double alpha = 1) { return {white, white, white, alpha}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return grey(0); }
    static constexpr Color darkGray() { return grey(1.0 / 3); }
    static constexpr Color gray() { return grey(0.5); }
    static constexpr Color lightGray() { return grey(2.0 / 3); }
    static constexpr Color white() { return grey(1); }
    static constexpr Color red() { return {1, 0, 0}; }
    static constexpr Color green() { return {0, 1, 0}; }
    static constexpr Color blue() { return {0, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0}; }
    static constexpr Color magenta() { return {1, 0, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0}; }
    static constexpr Color purple() { return {0.5, 0, 0.5}; }
    static constexpr Color brown() { return {0.6, 0.4, 0.2}; }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr bool isClear() const { return a <= 0; }
    // Unpremultiplied 8-bit channels, rounded; components outside 0–1 are clamped.
    std::uint8_t red8() const;
    std::uint8_t green8() const;
    std::uint8_t blue8() const;
    std::uint8_t alpha8() const;
};

// "rgba(r, g, b, a)" with 0–255 channels, for test messages and dumps.
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace ui
