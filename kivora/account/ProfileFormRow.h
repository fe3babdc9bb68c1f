#pragma once
// The tappable rows of the profile forms (the registration's details and the own profile page): a
// grey caption and a white value, both in HelveticaNeue scaled with the screen, on the panel
// colour. Owners place the two labels once the form is scaled. Main thread only.
#include <memory>
#include <string>

namespace ui {
class Control;
class Label;
}  // namespace ui

struct ProfileFormRow {
    static constexpr double kInset = 10;
    static constexpr double kHeight = 45;
    static constexpr double kFontSize = 15;  // on the design width

    // A row at `y` across `designWidth` less an inset on each side; `value` receives the value
    // label, the row's second subview after the caption.
    static std::shared_ptr<ui::Control> make(const std::string& caption, double y, double designWidth,
                                             std::shared_ptr<ui::Label>& value);
};
