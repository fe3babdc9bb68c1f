/*
 * Decides what a keyboard type lets through. keyboardTypes() tests text as it stands, while
 * digitPadKeys() first reads a written-out number down to the keys that would type it. Types other
 * than the pads take anything.
 */
#include "ui/KeyboardType.h"

#include <algorithm>

#include "base/Text.h"

namespace ui {

namespace {

bool hasKey(bool point, char16_t c) { return (c >= u'0' && c <= u'9') || (point && c == u'.'); }

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00a0' || c == u'\u3000';
}

bool isDash(char16_t c) { return c == u'-' || (c >= u'\u2010' && c <= u'\u2015') || c == u'\u2212' || c == u'\uff0d'; }

}  // namespace

bool isDigitPad(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad || type == KeyboardType::DecimalPad;
}

bool keyboardTypes(KeyboardType type, std::string_view text) {
    if (!isDigitPad(type)) return true;
    const bool point = type == KeyboardType::DecimalPad;
    // Bytes are enough here: every byte of a longer UTF-8 character is above the ASCII range and
    // matches no key. Empty text passes.
    return std::all_of(text.begin(), text.end(), [point](char c) { return hasKey(point, static_cast<unsigned char>(c)); });
}

std::optional<std::string> digitPadKeys(KeyboardType type, std::string_view text) {
    if (!isDigitPad(type)) return std::string(text);
    const bool point = type == KeyboardType::DecimalPad;
    std::string keys;
    // "138-0013" gives "1380013", but "-3" gives none. Text of spaces alone gives an empty string,
    // not none.
    for (char16_t c : base::toUtf16(text)) {
        if (c >= u'\uff10' && c <= u'\uff19') c = static_cast<char16_t>(u'0' + (c - u'\uff10'));
        // A dash before the first digit is a minus sign, which the pads have no key for.
        if (hasKey(point, c)) keys.push_back(static_cast<char>(c));
        else if (!isSpace(c) && !(isDash(c) && !keys.empty())) return std::nullopt;
    }
    return keys;
}

}  // namespace ui
