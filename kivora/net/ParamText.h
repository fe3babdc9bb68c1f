#pragma once
// Parameter texts of the team, discover, feed and pitch operations: "key=value" pairs joined by
// "&" in the order given. Values are written as given; texts from callers go through `escaped`
// so that "&", "=", "+" and blanks inside them arrive whole.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kivora/common/KRString.h"

namespace params {

inline std::string escaped(const std::string& text) { return encodeString(text); }
inline std::string number(std::int64_t n) { return std::to_string(n); }
// Decimal ids joined by ","; ids marked negative by an editor travel as their absolute value.
inline std::string idList(const std::vector<std::int64_t>& ids) {
    std::string out;
    for (std::int64_t id : ids) {
        if (!out.empty()) out += ",";
        out += std::to_string(id < 0 ? -static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id));
    }
    return out;
}

inline std::string text(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += "&";
        out += key;
        out += "=";
        out += value;
    }
    return out;
}

}  // namespace params
