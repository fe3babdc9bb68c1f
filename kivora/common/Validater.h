#pragma once
// Checks of typed texts before a form sends them.
#include <optional>
#include <string_view>

class Validater {
public:
    // A mainland mobile number (11 digits beginning with 13, 14, 15, 17 or 18), or any text that
    // begins with "198", whatever follows. No for nothing.
    static bool isPhone(std::optional<std::string_view> text);
};
