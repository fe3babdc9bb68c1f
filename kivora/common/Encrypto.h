#pragma once
// Digests of texts as the server stores and compares them.
#include <string>
#include <string_view>

// Lower-case hexadecimal SHA-1 of the first N bytes of the text's UTF-8 form, N being its length
// in UTF-16 units. For a non-ASCII text that is a prefix of the encoding, not all of it: the
// server holds password digests made this way, so the byte rule must not change.
std::string sha1(std::string_view text);
