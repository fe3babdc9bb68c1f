#pragma once
// The keyboards a text input can ask for, and what the digit pads let through: the phone has no
// letter keys on them, so a letter pasted or typed by other means is refused as well.
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class KeyboardType { Default, AsciiCapable, NumbersAndPunctuation, Url, NumberPad, PhonePad, EmailAddress, DecimalPad };

// The number, phone and decimal pads: digit keys only, the decimal pad with a point beside them.
bool isDigitPad(KeyboardType type);
// Whether every character of `text` has a key on a keyboard of `type` (always, but for the pads).
bool keyboardTypes(KeyboardType type, std::string_view text);
// The keys of a digit pad that type the number `text` writes out (a pasted "138 0013-8001", a
// line break after it, full-width digits): its digits and the decimal pad's point, the spaces,
// line breaks and dashes between them left out. None when it holds anything else (a letter, a
// minus sign).
std::optional<std::string> digitPadKeys(KeyboardType type, std::string_view text);

}  // namespace ui
