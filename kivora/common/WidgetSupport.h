#pragma once
// Small building blocks the shared widgets have in common: the screen width, fonts by name, the
// house colours and thin rule layers. Main thread only.
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Geometry.h"

namespace ui {
class Layer;
}

namespace widget {

// The width of the main screen's bounds.
double screenWidth();
// Pixels per point of the main screen.
double screenScale();
// The named face at `size`; the system font of that size when the name is unknown.
ui::Font font(const std::string& name, double size);
// The house face of titles and labels.
inline ui::Font helveticaNeue(double size) { return font("HelveticaNeue", size); }
// A plain layer filled with `color`, used as a rule or separator.
std::shared_ptr<ui::Layer> ruleLayer(const ui::Rect& frame, const ui::Color& color);

namespace colors {
inline constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);
inline constexpr ui::Color kWarning = ui::Color::rgb(208, 2, 27);
inline constexpr ui::Color kSecondary = ui::Color::rgb(90, 90, 90);
inline constexpr ui::Color kBar = ui::Color::rgb(20, 20, 20);
inline constexpr ui::Color kBackground = ui::Color::rgb(31, 30, 32);
inline constexpr ui::Color kPanel = ui::Color::rgb(45, 45, 45);
inline constexpr ui::Color kCaption = ui::Color::rgb(151, 151, 151);
inline constexpr ui::Color kRow = ui::Color::rgb(51, 50, 52);
}  // namespace colors

}  // namespace widget
