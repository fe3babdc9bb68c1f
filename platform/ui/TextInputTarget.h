#pragma once
// What the keyboard and an input method do to an editable text (TextField, TextView): every
// change goes through the owner's delegate before it lands, then the text-did-change notification
// and the editing-changed event follow. Ranges are UTF-16 units.
#include <optional>
#include <string>

#include "base/Text.h"
#include "base/Value.h"
#include "ui/Geometry.h"
#include "ui/KeyboardType.h"

namespace ui {

class GestureRecognizer;

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;

    virtual const std::string& text() const = 0;
    virtual base::Utf16Range selectedRange() const = 0;
    // False for a range outside the text or splitting a character.
    virtual bool setSelectedRange(base::Utf16Range range) = 0;
    // The end of the selection the insertion point is at: its end, unless it was stretched back.
    virtual std::size_t caretIndex() const = 0;
    // Stretches the selection: its caret's end goes to `to`, the other end stays. False where the
    // range would leave the text or split a character.
    virtual bool extendSelection(std::size_t to) = 0;
    virtual std::optional<base::Utf16Range> markedTextRange() const = 0;
    // The input mode's primary language while this input is edited.
    virtual std::string textInputPrimaryLanguage() const;
    // The keyboard this input brings up; a digit pad's input refuses what has no key on it.
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }

    // A key or a paste: true when the delegate let the change land.
    virtual bool replaceRange(base::Utf16Range range, const std::string& replacement) = 0;
    bool insertText(const std::string& text) { return replaceRange(inputRange(), text); }
    // The desktop's paste: typed text in one change. On a digit pad, the digits of a number
    // written out (see digitPadKeys) typed key by key, so that a field's limit holds for a paste as
    // it does for typing; true when any of it landed.
    bool paste(const std::string& text);
    // Backspace: the selection or the character before the insertion point.
    virtual bool deleteBackward() = 0;
    // An input method's composing text over the marked range (or the selection).
    virtual bool setMarkedText(const std::string& marked) = 0;
    // The input method commits: the marked text stays as typed.
    virtual void unmarkText() = 0;
    // The return key; true when the input took it.
    virtual bool returnKeyPressed() = 0;

    // Where the insertion point is drawn, in the input's own coordinates; none while the input
    // is not being edited (nor, in a text view, while text is selected).
    virtual std::optional<Rect> caretRect() const { return std::nullopt; }

protected:
    virtual base::Utf16Range inputRange() const = 0;
};

// A tap in a text input is the input's own (it focuses it, places the caret, selects a word): no
// tap recogniser of an ancestor sees it, whatever the screen around it does with its taps.
bool allowsAncestorTap(const GestureRecognizer& recognizer);

// The user info of a text-did-change notification about `input`.
base::Dictionary textChangeInfo(const TextInputTarget& input);

// The insertion point of the input that has the focus, in screen points, while it shows in a
// visible window (laid out first).
std::optional<Rect> focusedCaretOnScreen();

}  // namespace ui
