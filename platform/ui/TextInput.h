#pragma once
// What every editable text shares: the device's input mode (its primary language, "zh-Hans"
// unless set), the on-screen keyboard that shows while a text input holds the focus, and the names
// of the notifications posted around editing.
//
// Keyboard notifications go to base::NotificationCenter::defaultCenter() with no object and the
// user info "frame" (a Dictionary of Doubles "x", "y", "width", "height", in screen points: the
// keyboard's final frame, along the bottom of the screen) and "duration" (a Double, seconds).
// The keyboard is 216 points high, 36 more with a Chinese input mode's candidate bar. Will-show is
// posted each time a text input takes the focus, did-show once the slide is over; will-hide and
// did-hide when the focus leaves the text inputs altogether (moving between two fields hides
// nothing).
//
// Text-did-change notifications carry the changed input as a raw pointer object (TextField* or
// TextView*) and the user info "primaryLanguage" (Text) and, while text is marked,
// "markedLocation" and "markedLength" (Integers, UTF-16 units).
#include <string>

#include "ui/Geometry.h"
#include "ui/KeyboardType.h"

namespace ui {

class Responder;

inline constexpr const char* kKeyboardWillShowNotification = "ui.KeyboardWillShow";
inline constexpr const char* kKeyboardDidShowNotification = "ui.KeyboardDidShow";
inline constexpr const char* kKeyboardWillHideNotification = "ui.KeyboardWillHide";
inline constexpr const char* kKeyboardDidHideNotification = "ui.KeyboardDidHide";
inline constexpr const char* kTextFieldTextDidChangeNotification = "ui.TextFieldTextDidChange";
inline constexpr const char* kTextViewTextDidChangeNotification = "ui.TextViewTextDidChange";

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Done };

class TextInput {
public:
    static constexpr double kKeyboardHeight = 216;
    static constexpr double kCandidateBarHeight = 36;
    static constexpr double kKeyboardAnimationDuration = 0.25;

    // The current input mode's primary language, a device setting ("zh-Hans", "en-US" ...).
    static const std::string& primaryLanguage();
    static void setPrimaryLanguage(const std::string& language);

    // Where the keyboard is (or would be) for the current input mode, along the bottom of the
    // main screen at its width.
    static Rect keyboardFrame();
    static bool isKeyboardVisible();

    // The shift key of the keyboard drawn on the screen: its letter keys show and type capitals
    // until the next key. Up again whenever the focus moves.
    static bool isShifted();
    static void setShifted(bool shifted);

    // Called by text inputs as they take and leave the focus.
    static void inputDidTakeFocus();
    static void inputDidLeaveFocus();

    // While alive, a focus leaving one text input for another posts no hide.
    class FocusMove {
    public:
        FocusMove();
        ~FocusMove();
        FocusMove(const FocusMove&) = delete;
        FocusMove& operator=(const FocusMove&) = delete;
    };

    // Back to the defaults: no keyboard, "zh-Hans" (tests).
    static void reset();
};

}  // namespace ui
