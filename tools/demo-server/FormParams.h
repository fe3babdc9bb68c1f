#pragma once
// Key-value pairs of a query or a form-encoded body.
#include <map>
#include <string>
#include <string_view>

using FormParams = std::map<std::string, std::string>;

// Adds the "k=v&k2=v2" pairs of `text` to `into` (later pairs win). Malformed escapes are kept as
// written; a pair without "=" gets an empty value; empty keys are dropped.
void parseFormText(std::string_view text, FormParams& into);
