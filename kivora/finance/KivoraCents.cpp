#include "kivora/finance/KivoraCents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

std::int64_t KivoraCents::of(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string& s = *text;
    std::size_t i = s.find_first_not_of(" \t\n");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    // Digits past the bound change nothing: the amount is held there anyway.
    std::int64_t whole = 0;
    bool digits = false, over = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        digits = true;
        if (!over) whole = whole * 10 + (s[i] - '0');
        over = over || whole > kLargest;
    }
    int fraction = 0, places = 0;
    bool roundUp = false;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++places) {
            digits = true;
            if (places < 2) fraction = fraction * 10 + (s[i] - '0');
            else if (places == 2) roundUp = s[i] >= '5';
        }
    }
    if (!digits) return 0;
    if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // An exponent, as a server may write a number: read as a double, held within the bound.
        double value = 0;
        const std::size_t start = s.find_first_not_of(" \t\n+");
        const auto [end, error] = std::from_chars(s.data() + start, s.data() + s.size(), value);
        if (end > s.data() + i + 1 && (error == std::errc() || error == std::errc::result_out_of_range)) {
            if (error == std::errc::result_out_of_range)  // too small is nothing, too large the bound
                value = s[i + 1] == '-' ? 0 : s[start] == '-' ? -HUGE_VAL : HUGE_VAL;
            const double cents = std::clamp(value * 100, -static_cast<double>(kLargest), static_cast<double>(kLargest));
            return std::llround(cents);
        }
    }
    if (places == 1) fraction *= 10;
    const std::int64_t cents = over ? kLargest : std::min(kLargest, whole * 100 + fraction + (roundUp ? 1 : 0));
    return negative ? -cents : cents;
}

std::string KivoraCents::text(std::int64_t cents) {
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    const std::int64_t part = magnitude % 100;
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + (part < 10 ? ".0" : ".") + std::to_string(part);
}

std::vector<std::int64_t> KivoraCents::split(std::int64_t total, std::size_t count) {
    if (count == 0) return {};
    const auto n = static_cast<std::int64_t>(count);
    const std::int64_t share = total / n, left = total % n;  // `left` has the sign of `total`
    std::vector<std::int64_t> shares(count, share);
    const std::int64_t step = left < 0 ? -1 : 1;
    for (std::int64_t k = 0; k < std::llabs(left); ++k) shares[static_cast<std::size_t>(k)] += step;
    return shares;
}
