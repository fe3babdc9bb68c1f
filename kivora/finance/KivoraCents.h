#pragma once
// Money as a whole number of cents. Amounts are texts as typed or sent; whatever is summed or split
// goes through cents, so a total is the sum of its parts to the cent and a split leaves none over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KivoraCents {
public:
    // Beyond a trillion cents an amount is held at that bound: no sum of a team's people overflows.
    static constexpr std::int64_t kLargest = 1'000'000'000'000;

    // The leading decimal number of an amount text ("50", "33.33", " 12.5元", "-4"), rounded half
    // away from zero to the cent; 0 when there is none.
    static std::int64_t of(const std::optional<std::string>& text);
    // Two decimals, as a share is sent: 3334 gives "33.34", -5 gives "-0.05".
    static std::string text(std::int64_t cents);
    // The value in yuan, for the screens' "%.1f" totals.
    static double yuan(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }
    // `total` shared among `count` people: the shares differ by a cent at most, the cents left over
    // go one each to the first shares, and together they make `total`. None for nobody.
    static std::vector<std::int64_t> split(std::int64_t total, std::size_t count);
};
