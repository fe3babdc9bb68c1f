#include "kivora/model/ManualReading.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"

using nlohmann::json;

namespace manual_reading {

const json* member(const json* data, const char* key) {
    if (!data || !data->is_object()) return nullptr;
    auto it = data->find(key);
    return it == data->end() ? nullptr : &*it;
}

std::int64_t integerValue(const json& value) {
    switch (value.type()) {
    case json::value_t::number_integer: return value.get<std::int64_t>();
    case json::value_t::number_unsigned: {
        auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    case json::value_t::number_float: {
        double d = value.get<double>();
        if (std::isnan(d)) return 0;
        if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    case json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    case json::value_t::string: return base::integerValueOfText(value.get<std::string>());
    default: return 0;
    }
}

std::optional<std::string> textValue(const json& value) {
    switch (value.type()) {
    case json::value_t::string: return value.get<std::string>();
    case json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float: return base::numberText(value.get<double>());
    case json::value_t::boolean: return std::string(value.get<bool>() ? "1" : "0");
    default: return std::nullopt;
    }
}

std::optional<base::Date> deviceDate(const json& value) {
    if (!value.is_string()) return std::nullopt;
    // Empty zone: the device's, read at each parse.
    static const base::DateFormatter formatter("yyyy-MM-dd HH:mm:ss", "", "en_US_POSIX");
    return formatter.parse(value.get_ref<const std::string&>());
}

void readInteger(const json* data, const char* key, std::int64_t& field) {
    if (const json* v = member(data, key)) field = integerValue(*v);
}

void readInteger(const json* data, const char* key, std::int32_t& field) {
    if (const json* v = member(data, key)) field = static_cast<std::int32_t>(integerValue(*v));
}

void readText(const json* data, const char* key, std::string& field) {
    if (const json* v = member(data, key))
        if (auto t = textValue(*v)) field = std::move(*t);
}

void readDate(const json* data, const char* key, std::optional<base::Date>& field) {
    if (const json* v = member(data, key)) field = deviceDate(*v);
}

}  // namespace manual_reading
