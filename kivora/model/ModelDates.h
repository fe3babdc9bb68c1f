#pragma once
// The one date form of mapped models: "yyyy-MM-dd HH:mm:ss" in the fixed zone GMT+0800, whatever
// the device's zone, both ways.
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

// Nothing for a text in any other form.
std::optional<base::Date> parseModelDate(std::string_view text);
std::string formatModelDate(base::Date date);
