#pragma once
// Ordered name/value pairs (headers, query and form fields): order and duplicates are kept.
#include <string>
#include <utility>
#include <vector>

namespace http {

using Pairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace http
