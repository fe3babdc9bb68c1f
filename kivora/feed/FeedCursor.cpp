/*
 * Keeps a feed position taken from JSON in the user defaults and gives it back as text for a
 * request parameter. store writes a value only if integerValue finds a non-zero number in it;
 * parameter reads it back through text.
 */
#include "kivora/feed/FeedCursor.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/UserDefaults.h"
#include "base/Value.h"

namespace {

std::int64_t truncated(double d) {
    if (!std::isfinite(d)) return 0;
    // Casting an out-of-range double to an integer is undefined, so the limit sits a little below
    // 2^63, about 9.223e18.
    constexpr double kLimit = 9.2e18;
    if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int64_t parsed(const std::string& text) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The whole text must be a number in range: "12" gives 12, while "12a", an empty text and an
    // overflowing one give 0.
    return ec == std::errc() && ptr == end ? n : 0;
}

}  // namespace

std::int64_t FeedCursor::integerValue(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
            return std::numeric_limits<std::int64_t>::max();
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) return truncated(value.get<double>());
    if (value.is_string()) return parsed(value.get<std::string>());
    return 0;
}

base::Value FeedCursor::kept(const nlohmann::json& value) {
    // A fraction such as 0.5 truncates to 0 and is dropped too.
    if (integerValue(value) == 0) return base::Value();
    if (value.is_string()) return base::Value(value.get<std::string>());
    if (value.is_number_float()) return base::Value(value.get<double>());
    return base::Value(static_cast<long long>(integerValue(value)));
}

bool FeedCursor::store(const char* key, const nlohmann::json& value) {
    base::Value v = kept(value);
    // Nothing is written here, so an earlier value under the key stays.
    if (v.isNull()) return false;
    base::UserDefaults::standard().setObject(key, v);
    return true;
}

std::string FeedCursor::text(const base::Value& stored) {
    if (stored.isNull()) return kNeverWritten;
    if (stored.isNumber()) {
        // A stored 12.7 is given back as 12.
        const std::int64_t n =
            stored.type() == base::Value::Type::Double ? truncated(stored.asDouble()) : stored.asInteger();
        return std::to_string(n);
    }
    return stored.asString();
}

std::string FeedCursor::parameter(const char* key) { return text(base::UserDefaults::standard().objectForKey(key)); }
