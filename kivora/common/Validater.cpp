/*
 * Accepts text that starts with 198 or is eleven digits with a listed mobile prefix; missing text
 * is refused.
 */
#include "kivora/common/Validater.h"

#include "base/Regex.h"
#include "base/Text.h"

bool Validater::isPhone(std::optional<std::string_view> text) {
    if (!text) return false;
    if (base::hasPrefix(*text, "198")) return true;
    static const base::Regex mobile("^((13[0-9])|(14[0-9])|(15[0-9])|(17[0-9])|(18[0-9]))\\d{8}$");
    return mobile.fullMatch(*text);
}
