#include "ui/KeyboardType.h"

#include <algorithm>

namespace ui {

bool isDigitPad(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad || type == KeyboardType::DecimalPad;
}

bool keyboardTypes(KeyboardType type, std::string_view text) {
    if (!isDigitPad(type)) return true;
    const bool point = type == KeyboardType::DecimalPad;
    return std::all_of(text.begin(), text.end(), [point](char c) { return (c >= '0' && c <= '9') || (point && c == '.'); });
}

}  // namespace ui
