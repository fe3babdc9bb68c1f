/*
 * Cuts the text into pairs at & and at the first =, and only then decodes, so an escaped & or =
 * stays part of its key or value.
 */
#include "FormParams.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // %E5 gives 14 * 16 + 5 = 229, one byte of a UTF-8 character.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

void parseFormText(std::string_view text, FormParams& into) {
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        // Without the npos case, npos + 1 would wrap to 0 and the loop would take the same text
        // forever.
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        const auto eq = pair.find('=');
        std::string key = decode(pair.substr(0, eq));
        if (key.empty()) continue;
        into[std::move(key)] = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
    }
}
