#pragma once
// Percent-escaping and "k=v&k=v" texts for queries and form bodies.
#include <string>
#include <string_view>

#include "http/Pairs.h"

namespace http {

// Every byte but A-Z a-z 0-9 - . _ ~ becomes "%XX" (upper-case hex).
std::string percentEscape(std::string_view text);
// Keys and values escaped, joined by "&" in the given order.
std::string encodePairs(const Pairs& pairs);
// `url` with the encoded pairs appended as its query ("?" or "&" as the address needs).
std::string withQuery(const std::string& url, const Pairs& pairs);

}  // namespace http
