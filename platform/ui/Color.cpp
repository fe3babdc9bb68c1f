#include "ui/Color.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace ui {

namespace {
std::uint8_t to8(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

std::uint8_t Color::red8() const { return to8(r); }
std::uint8_t Color::green8() const { return to8(g); }
std::uint8_t Color::blue8() const { return to8(b); }
std::uint8_t Color::alpha8() const { return to8(a); }

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255 << ", " << c.a << ")";
}

}  // namespace ui
