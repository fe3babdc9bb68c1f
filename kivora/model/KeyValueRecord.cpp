/*
 * Reads loosely typed values into fields and ids under two different rules. The assign overloads
 * serve fill and are lenient: the integer and text ones take what converts and otherwise leave the
 * field as it was. wholeNumberIn is strict, and wholeNumberAt, idAt, numberedRow and flagAt build
 * on it to decide whether a value counts at all. So the text "12abc" fills an integer field with
 * 12 but is no id.
 */
#include "kivora/model/KeyValueRecord.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/Json.h"

namespace kv {

void assign(std::string& out, const base::Value& v) {
    // A list or dictionary has no text: the property keeps what it had.
    if (v.type() == base::Value::Type::List || v.type() == base::Value::Type::Dictionary) return;
    out = v.asString();
}

namespace {

// The integer `v` reads as, or nothing when it is no number or text, or a number past the range
// of `Int`: such a value would read as another number (2^32 + 1 as 1), so the field keeps what it has.
template <class Int>
std::optional<Int> integerIn(const base::Value& v) {
    if (!v.isNumber() && v.type() != base::Value::Type::Text) return std::nullopt;
    constexpr Int low = std::numeric_limits<Int>::min(), high = std::numeric_limits<Int>::max();
    if (v.type() == base::Value::Type::Double) {
        // Past 64 bits (or NaN) the reading would saturate; the narrower range is checked below.
        const double d = v.asDouble();
        // The negated form also turns away NaN, for which both comparisons are false. The upper
        // bound is exclusive because 2^63 itself does not fit in a signed 64-bit integer.
        if (!(d >= -0x1p63 && d < 0x1p63)) return std::nullopt;
    }
    const std::int64_t wide = v.asInteger();
    // 2147483648 stops here for a 32-bit field but passes for a 64-bit one.
    if (wide < low || wide > high) return std::nullopt;
    return static_cast<Int>(wide);
}

}  // namespace

void assign(std::int32_t& out, const base::Value& v) {
    if (const auto n = integerIn<std::int32_t>(v)) out = *n;
}
void assign(std::int64_t& out, const base::Value& v) {
    if (const auto n = integerIn<std::int64_t>(v)) out = *n;
}
void assign(double& out, const base::Value& v) { out = v.asDouble(); }

void assign(std::optional<double>& out, const base::Value& v) {
    // Other kinds of value are ignored, so an empty optional stays empty instead of becoming a
    // number.
    if (v.isNumber() || v.type() == base::Value::Type::Text) out = v.asDouble();
}

base::Value memberOf(const nlohmann::json& json, std::string_view key) {
    if (!json.is_object()) return {};
    const auto it = json.find(key);
    return it == json.end() ? base::Value() : base::valueFromJson(*it);
}

std::optional<std::int64_t> wholeNumberIn(const nlohmann::json& element, const char* key) {
    if (!element.is_object()) return std::nullopt;
    auto value = element.find(key);
    if (value == element.end()) return std::nullopt;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // The range is tested before the cast, which is undefined for a double that does not fit,
        // such as 1e30. 3.0 then passes as 3, while 3.5 differs from its truncated value and gives
        // nothing.
        if (!(d >= -0x1p63 && d < 0x1p63) || std::trunc(d) != d) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (!value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    // Digits only, so the text "-7" gives nothing although the number -7 reads.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        // Tested before multiplying, so n cannot overflow. With n at 922337203685477580, a next
        // digit of 7 still gives the largest 64-bit value, while 8 lowers the limit to
        // 922337203685477579 and stops.
        if (n > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool wholeNumberAt(const nlohmann::json& element, const char* key) { return wholeNumberIn(element, key).has_value(); }

std::optional<std::int64_t> idAt(const nlohmann::json& element, const char* key) {
    auto n = wholeNumberIn(element, key);
    if (!n || *n <= 0) return std::nullopt;
    return n;
}

bool numberedRow(const nlohmann::json& element, const char* idKey) { return idAt(element, idKey).has_value(); }

std::optional<std::int64_t> flagAt(const nlohmann::json& element, const char* key) {
    // Booleans are taken first because wholeNumberIn gives nothing for them. Whole numbers other
    // than 0 and 1 come back unchanged.
    if (element.is_object())
        if (auto value = element.find(key); value != element.end() && value->is_boolean())
            return value->get<bool>() ? 1 : 0;
    return wholeNumberIn(element, key);
}

base::Dictionary dictionaryOf(const nlohmann::json& json) {
    if (!json.is_object()) return {};
    return base::valueFromJson(json).asDictionary();
}

}  // namespace kv
