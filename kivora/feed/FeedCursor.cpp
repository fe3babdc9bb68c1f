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
    constexpr double kLimit = 9.2e18;
    if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int64_t parsed(const std::string& text) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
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

bool FeedCursor::store(const char* key, const nlohmann::json& value) {
    if (integerValue(value) == 0) return false;
    auto& store = base::UserDefaults::standard();
    if (value.is_string()) {
        store.setString(key, value.get<std::string>());
    } else if (value.is_number_float()) {
        store.setDouble(key, value.get<double>());
    } else {
        store.setInteger(key, integerValue(value));
    }
    return true;
}

std::string FeedCursor::parameter(const char* key) {
    const base::Value stored = base::UserDefaults::standard().objectForKey(key);
    if (stored.isNull()) return kNeverWritten;
    if (stored.isNumber()) {
        const std::int64_t n =
            stored.type() == base::Value::Type::Double ? truncated(stored.asDouble()) : stored.asInteger();
        return std::to_string(n);
    }
    return stored.asString();
}
