#pragma once
// Message digests (OpenSSL) written as lower-case hexadecimal, two characters a byte, and
// standard Base64 with padding.
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

Bytes sha1(std::string_view data);
Bytes sha1(const Bytes& data);
Bytes md5(std::string_view data);
Bytes md5(const Bytes& data);

std::string sha1Hex(std::string_view data);
std::string sha1Hex(const Bytes& data);
std::string md5Hex(std::string_view data);
std::string md5Hex(const Bytes& data);

std::string hexString(const Bytes& bytes);

std::string base64Encode(std::string_view data);
std::string base64Encode(const Bytes& data);
// Nothing for a text that is not Base64: a character outside the alphabet (white space
// included), a length that is not a multiple of four, or misplaced padding.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace base
