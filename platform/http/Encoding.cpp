/*
 * Escapes text byte by byte and builds on that to join pairs and attach them to an address.
 */
#include "http/Encoding.h"

namespace http {

std::string percentEscape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, 0xE4 would be negative and index outside `hex`; unsigned, it
        // splits into 14 and 4, giving "%E4".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

std::string encodePairs(const Pairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        // After the first pair `out` holds at least "=", so an empty key still gets its separator.
        if (!out.empty()) out.push_back('&');
        out += percentEscape(key);
        out.push_back('=');
        out += percentEscape(value);
    }
    return out;
}

std::string withQuery(const std::string& url, const Pairs& pairs) {
    if (pairs.empty()) return url;
    char joiner = url.find('?') == std::string::npos ? '?' : '&';
    // The joiner is already there: "p?" becomes "p?a=1", not "p?&a=1".
    if (!url.empty() && (url.back() == '?' || url.back() == '&')) return url + encodePairs(pairs);
    return url + joiner + encodePairs(pairs);
}

}  // namespace http
