/*
 * Splits an address into scheme, host, path and query items, and joins them again. Parsing cuts
 * from the outside in: the scheme first, then the fragment, the query and the path, so that each
 * search sees only its own part. Only query names and values are percent-decoded or encoded; host
 * and path pass through as written. Malformed input yields nullopt rather than a partial result.
 */
#include "kit/CallbackURL.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

// Returns -1 for anything but a hex digit, which percentDecode takes as a failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes one escape per byte; a space, 0x20, becomes
// "%20".
std::string CallbackURL::percentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> CallbackURL::percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A missing digit counts as a bad one, so "%4" at the end fails without reading past the
        // text. "%41" gives 4 * 16 + 1 = 65, the letter A.
        int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::optional<CallbackURL> CallbackURL::parse(const std::string& text) {
    auto sep = text.find("://");
    if (sep == std::string::npos || sep == 0) return std::nullopt;
    CallbackURL url;
    url.scheme = text.substr(0, sep);
    if (!std::isalpha(static_cast<unsigned char>(url.scheme[0])) ||
        !std::all_of(url.scheme.begin(), url.scheme.end(), isSchemeChar))
        return std::nullopt;
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string rest = text.substr(sep + 3);
    // The fragment goes first, so a '?' after '#' does not start a query.
    if (auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    std::string queryText;
    if (auto q = rest.find('?'); q != std::string::npos) {
        queryText = rest.substr(q + 1);
        rest.resize(q);
    }
    auto slash = rest.find('/');
    // Without a slash, the count is npos and the whole rest becomes the host.
    url.host = rest.substr(0, slash);
    if (slash != std::string::npos) url.path = rest.substr(slash);
    // For "a=1&b=2" the pairs start at 0 and 4; start then becomes 8, past the length of 7, and
    // the loop ends. Empty pairs, as in "a&&b", are skipped.
    for (std::size_t start = 0; start <= queryText.size() && !queryText.empty();) {
        auto end = queryText.find('&', start);
        if (end == std::string::npos) end = queryText.size();
        std::string pair = queryText.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        // Decoding follows the splitting, so an encoded '&' or '=' stays part of its value. Only
        // the first '=' separates, so "a=b=c" gives the value "b=c".
        auto name = percentDecode(pair.substr(0, eq));
        auto value = percentDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        // Unlike assignment through [], emplace leaves an existing name's value alone.
        url.query.emplace(std::move(*name), std::move(*value));
    }
    return url;
}

std::string CallbackURL::build() const {
    std::string out = scheme + "://" + host + path;
    // Becomes '&' after the first item, so an address without items gets no '?'.
    char sep = '?';
    for (const auto& [name, value] : query) {
        out += sep + percentEncode(name) + "=" + percentEncode(value);
        sep = '&';
    }
    return out;
}

// A missing item and one with an empty value look alike here; has() tells them apart.
std::string CallbackURL::item(const std::string& name) const {
    auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

}  // namespace kit
