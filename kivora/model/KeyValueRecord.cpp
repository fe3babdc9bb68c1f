#include "kivora/model/KeyValueRecord.h"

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
        if (!(d >= -0x1p63 && d < 0x1p63)) return std::nullopt;
    }
    const std::int64_t wide = v.asInteger();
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
    if (v.isNumber() || v.type() == base::Value::Type::Text) out = v.asDouble();
}

base::Value memberOf(const nlohmann::json& json, std::string_view key) {
    if (!json.is_object()) return {};
    const auto it = json.find(key);
    return it == json.end() ? base::Value() : base::valueFromJson(*it);
}

bool numberedRow(const nlohmann::json& element, const char* idKey) { return wholeNumberAt(element, idKey); }

bool wholeNumberAt(const nlohmann::json& element, const char* key) {
    if (!element.is_object()) return false;
    auto value = element.find(key);
    if (value == element.end()) return false;
    if (value->is_number_integer() || value->is_number_unsigned()) return true;
    if (!value->is_string()) return false;
    const auto& text = value->get_ref<const std::string&>();
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

base::Dictionary dictionaryOf(const nlohmann::json& json) {
    if (!json.is_object()) return {};
    return base::valueFromJson(json).asDictionary();
}

}  // namespace kv
