/*
 * Computes digests through one OpenSSL call and turns bytes into text and back. The hash overloads
 * for Bytes and text meet in a single helper, and the hex forms pass its result to hexString.
 * Base64 works in groups of three bytes and four characters, with both directions using the same
 * alphabet.
 */
#include "base/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace base {

namespace {

Bytes digest(const EVP_MD* type, const void* data, std::size_t size) {
    // Room for the largest digest, cut afterwards to the real length: 20 bytes for SHA-1, 16 for
    // MD5. A failed call gives no bytes, and so an empty hex text.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data, size, out.data(), &length, type, nullptr) != 1) return {};
    out.resize(length);
    return out;
}

// Borrows the bytes without copying, so the view must not outlive them.
std::string_view view(const Bytes& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// A character's position is its six-bit value, so the order must not change.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

Bytes sha1(std::string_view data) { return digest(EVP_sha1(), data.data(), data.size()); }
Bytes sha1(const Bytes& data) { return sha1(view(data)); }
Bytes md5(std::string_view data) { return digest(EVP_md5(), data.data(), data.size()); }
Bytes md5(const Bytes& data) { return md5(view(data)); }

std::string sha1Hex(std::string_view data) { return hexString(sha1(data)); }
std::string sha1Hex(const Bytes& data) { return hexString(sha1(data)); }
std::string md5Hex(std::string_view data) { return hexString(md5(data)); }
std::string md5Hex(const Bytes& data) { return hexString(md5(data)); }

std::string hexString(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

std::string base64Encode(std::string_view data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < 3; ++k)
            block = block << 8 | (k < n ? static_cast<std::uint8_t>(data[i + k]) : 0u);
        // n bytes fill n + 1 characters and the rest is padding: "M" (0x4d) gives indexes 19 and
        // 16, hence "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(block >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return out;
}

std::string base64Encode(const Bytes& data) { return base64Encode(view(data)); }

std::optional<Bytes> base64Decode(std::string_view text) {
    // Empty text passes and decodes to empty Bytes, not to nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        // Only the last group may be padded; elsewhere "=" has no value in the table and is
        // refused.
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int v = k < 4 - padding ? value[static_cast<unsigned char>(text[i + k])] : 0;
            if (v < 0) return std::nullopt;  // outside the alphabet, or "=" not at the end
            block = block << 6 | static_cast<std::uint32_t>(v);
        }
        // Each padding character takes away one output byte, so "TQ==" gives back only 0x4d.
        for (std::size_t k = 0; k < 3 - padding; ++k) out.push_back(static_cast<std::uint8_t>(block >> (16 - 8 * k)));
    }
    return out;
}

}  // namespace base
