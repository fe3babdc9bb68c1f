#pragma once
// JSON helpers on nlohmann-json that never throw, and the bridge to base::Value.
//
// Value to JSON: data becomes its base64 text and a date the number of seconds since
// 1970-01-01 UTC (an integer when whole). JSON to Value: objects and arrays become dictionaries
// and lists, integers beyond the 64-bit signed range become doubles; JSON has no data or date.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"

namespace base {

// Inputs beyond these are refused rather than parsed (a reply this size is a fault, and deep
// nesting would exhaust the stack of whatever walks the result).
inline constexpr std::size_t kMaxJsonBytes = 32 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 512;

// The parsed document; nothing for malformed, empty, too large or too deeply nested text.
std::optional<nlohmann::json> parseJson(std::string_view text);
// Compact, or indented by two spaces; invalid UTF-8 in texts is written as U+FFFD.
std::string dumpJson(const nlohmann::json& json, bool pretty = false);

nlohmann::json jsonFromValue(const Value& value);
Value valueFromJson(const nlohmann::json& json);

}  // namespace base
