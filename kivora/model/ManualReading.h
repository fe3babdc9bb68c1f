#pragma once
// Conversions of the hand-written readings (`initWithData`) of match, event and championship
// records, which differ from the mapping: integers from numbers or leading digits, texts from
// texts or numbers, dates in the device's zone.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"

namespace manual_reading {

// The member of an object, or nullptr (also when `data` is not an object).
const nlohmann::json* member(const nlohmann::json* data, const char* key);
// A number's integer, a text's leading digits with sign, 0 for anything else.
std::int64_t integerValue(const nlohmann::json& value);
// A text, a number's decimal text; nothing for null and other values.
std::optional<std::string> textValue(const nlohmann::json& value);
// "yyyy-MM-dd HH:mm:ss" in the device's current zone; nothing for any other value.
std::optional<base::Date> deviceDate(const nlohmann::json& value);

// Setters for a key that is present; an absent key leaves the field alone.
void readInteger(const nlohmann::json* data, const char* key, std::int64_t& field);
void readInteger(const nlohmann::json* data, const char* key, std::int32_t& field);
void readText(const nlohmann::json* data, const char* key, std::string& field);
void readDate(const nlohmann::json* data, const char* key, std::optional<base::Date>& field);

}  // namespace manual_reading
