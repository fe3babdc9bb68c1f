#pragma once
// The desktop's mouse and keyboard as the phone's finger and keyboard: the left button is one
// finger (on the drawn keyboard, a finger on its keys), the wheel and the touchpad scroll the
// scroll view under the pointer, typed and composed text goes to the focused text input with the
// keys a keyboard has for it (Backspace, Return, Tab to the next field, the arrows, Home and End
// move the insertion point and with Shift stretch the selection, the desktop's clipboard keys),
// Escape cancels the frontmost pop-up or else goes back a screen and F12 writes a picture of the
// screen. An alert in front takes the keys while it shows: Return presses its default button and
// nothing reaches a field behind it.
#include <filesystem>
#include <functional>
#include <string>

#include "ui/FingerTouch.h"
#include "ui/Geometry.h"

union SDL_Event;
struct SDL_Keysym;

namespace desktop {

class DesktopWindow;

class DesktopInput {
public:
    DesktopInput(const DesktopWindow& window, std::filesystem::path shots);

    // Redraw: the window needs its last picture again (uncovered, shown, resized), and nothing
    // in the app changed.
    enum class Outcome { Handled, Ignored, Redraw, Close };
    Outcome handle(const SDL_Event& event);

    // Where F12's pictures go and what is said about them (one line each, such as the path).
    void setReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // Writes the screen's picture as the next free shot-N.png in the shots folder; its path, or
    // empty when it could not be written.
    std::string writeShot();

    // How far one notch of a wheel moves the content, in points.
    static constexpr double kWheelStep = 40;

private:
    Outcome windowEvent(const SDL_Event& event);
    void pointerDown(ui::Point at);
    // A click on the drawn keyboard: true when `at` lies on it.
    bool keyboardTap(ui::Point at);
    void wheel(ui::Point at, double dx, double dy);
    bool key(const SDL_Keysym& key);
    bool clipboardKey(const SDL_Keysym& key);
    void moveInsertionPoint(int keycode, bool extend);
    void focusNextField();
    void escape();
    void say(const std::string& line) const;

    const DesktopWindow& window_;
    std::filesystem::path shots_;
    std::function<void(const std::string&)> report_;
    ui::FingerTouch finger_;
    // The window's offset of the stroke under way, so moves land in its coordinates.
    ui::Point strokeOrigin_;
};

}  // namespace desktop
