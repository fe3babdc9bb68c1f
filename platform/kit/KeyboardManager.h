#pragma once
// Keeps the text input that holds the focus above the on-screen keyboard: when the keyboard comes
// up over it, the screen it is on (the view of its view controller) moves up just enough, and
// moves back when the keyboard goes; an input in a pop-up (ui::PopUpCancels) keeps the pop-up's
// panel above the keyboard, with the buttons below the input. On from the start; nobody needs to
// call it.
#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "ui/Geometry.h"

namespace ui {
class View;
}

namespace kit {

class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool isEnabled() const { return enabled_; }
    // Turning it off puts a moved screen back.
    void setEnabled(bool enabled);
    // Leaves one screen's view alone (a screen that moves itself by the keyboard), for as long
    // as that view lives; the others keep being moved.
    void setEnabled(bool enabled, const std::shared_ptr<ui::View>& screenView);
    bool isEnabledFor(const ui::View& screenView) const;
    // Space kept between the input and the keyboard.
    double distanceFromKeyboard() const { return distance_; }
    void setDistanceFromKeyboard(double points) { distance_ = points; }

    // The screen moved now, or nullptr.
    ui::View* movedView() const;
    // Puts a moved screen back at once and forgets it (tests).
    void reset();

private:
    KeyboardManager();
    void keyboardWillShow(const base::Notification& note);
    void keyboardWillHide(const base::Notification& note);
    void restore(double duration);

    bool enabled_ = true;
    double distance_ = 10;
    std::weak_ptr<ui::View> moved_;
    std::vector<std::weak_ptr<ui::View>> excluded_;
    double shift_ = 0;
    base::NotificationCenter::Token willShow_;
    base::NotificationCenter::Token willHide_;
};

}  // namespace kit
