#include "kivora/pitch/FootballHookUpModel.h"

#include <algorithm>
#include <charconv>

long long FootballHookUpModel::countValue() const {
    long long n = 0;
    const auto* end = count.data() + count.size();
    auto [ptr, ec] = std::from_chars(count.data(), end, n);
    return ec == std::errc() && ptr == end ? n : 0;
}

void FootballHookUpModel::addToCount(long long delta) { count = std::to_string(std::max(0LL, countValue() + delta)); }
