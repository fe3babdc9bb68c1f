#pragma once
// The form the code and password steps share: one field over one wide button, both sized from
// the screen's width, and the plain alert the registration steps answer with. Main thread only.
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class TextField;
class View;
}  // namespace ui

struct RegisterStepForm {
    static constexpr double kInset = 10;
    static constexpr double kGap = 20;
    static constexpr double kFieldHeight = 50;   // on the 320-point design
    static constexpr double kButtonHeight = 45;  // on the 320-point design
    static constexpr double kCornerRadius = 5;
    static constexpr double kFontScale = 0.046875;
    static constexpr const char* kAlertButton = "确定";

    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> button;

    // Adds the field and the button to `container`; `tap` runs on the button's touch.
    static RegisterStepForm addTo(ui::View& container, const std::string& placeholder, const std::string& icon,
                                  const std::string& buttonTitle, std::function<void()> tap);

    // An alert with no title and the one button "确定".
    static void alert(const std::string& message);
};
