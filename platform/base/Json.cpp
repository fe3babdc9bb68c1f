/*
 * Reads and writes JSON through nlohmann and converts its tree to and from base::Value. parseJson
 * checks the raw text for size, nesting and NUL bytes before the parser sees it, and failures come
 * back as nullopt, or as an empty string from dumpJson. The two conversions recurse once per
 * level, so the depth limit also bounds valueFromJson on a parsed document, but not jsonFromValue
 * on a Value built in code.
 */
#include "base/Json.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/PropertyList.h"

namespace base {

namespace {

// Brackets outside strings, counted before parsing so no parser ever recurses too deep.
bool nestingWithinLimit(std::string_view text) {
    // Only depth is judged here: "[}" passes this scan and is left for the parser to refuse. With
    // a limit of 512, the 513th open bracket ends the scan.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The cast to seconds truncates, so equality shows whether anything was lost: 2000 ms gives the
// integer 2, while 1500 ms truncates to 1, differs, and gives 1.5.
nlohmann::json jsonSeconds(Date d) {
    auto since = d.time_since_epoch();
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(since);
    if (whole == since) return whole.count();
    return std::chrono::duration<double>(since).count();
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text) {
    // Size is tested before nesting, so the scan never walks more than kMaxJsonBytes.
    if (text.empty() || text.size() > kMaxJsonBytes || !nestingWithinLimit(text)) return std::nullopt;
    // No NUL byte is valid anywhere in JSON, and nlohmann's lexer takes one as the end of input,
    // which would let anything after it pass unread.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    try {
        // With exceptions off, a syntax error comes back as a discarded value, which must be
        // turned into nullopt before a caller can use it.
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded()) return std::nullopt;
        return json;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string dumpJson(const nlohmann::json& json, bool pretty) {
    try {
        // An indent of -1 means one line. The replace handler matters because the default one
        // throws on invalid UTF-8, and the whole text would then be lost to the catch below.
        return json.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

nlohmann::json jsonFromValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return value.asBool();
    case Value::Type::Integer: return value.asInteger();
    case Value::Type::Double: return value.asDouble();
    case Value::Type::Text: return value.asString();
    case Value::Type::Data: return PropertyList::encodeBase64(value.asData());
    case Value::Type::Date: return jsonSeconds(value.asDate());
    case Value::Type::List: {
        auto array = nlohmann::json::array();
        for (const Value& item : *value.list()) array.push_back(jsonFromValue(item));
        return array;
    }
    case Value::Type::Dictionary: {
        auto object = nlohmann::json::object();
        for (const auto& [key, item] : *value.dictionary()) object[key] = jsonFromValue(item);
        return object;
    }
    }
    return nullptr;
}

Value valueFromJson(const nlohmann::json& json) {
    using T = nlohmann::json::value_t;
    switch (json.type()) {
    case T::boolean: return json.get<bool>();
    case T::number_integer: return Value(static_cast<long long>(json.get<std::int64_t>()));
    case T::number_unsigned: {
        auto u = json.get<std::uint64_t>();
        // 9223372036854775807 still fits and stays an integer; one more becomes a double, which
        // may round: 18446744073709551615 turns into 2^64.
        if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) return Value(static_cast<long long>(u));
        return static_cast<double>(u);
    }
    case T::number_float: return json.get<double>();
    case T::string: return json.get<std::string>();
    case T::binary: return Bytes(json.get_binary().begin(), json.get_binary().end());
    case T::array: {
        List list;
        list.reserve(json.size());
        for (const auto& item : json) list.push_back(valueFromJson(item));
        return list;
    }
    case T::object: {
        Dictionary dict;
        for (const auto& [key, item] : json.items()) dict.emplace(key, valueFromJson(item));
        return dict;
    }
    // JSON null ends up here and becomes the null Value.
    default: return Value();
    }
}

}  // namespace base
