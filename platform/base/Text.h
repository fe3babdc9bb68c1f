#pragma once
// Text helpers on UTF-8 strings that count and cut in UTF-16 code units, the platform's text
// length: a Chinese character is one unit, most emoji two, a flag or a family emoji several.
// Bytes that are not valid UTF-8 read as U+FFFD (one unit each); nothing here throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct Utf16Range {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const Utf16Range&) const = default;
};

std::size_t utf16Length(std::string_view utf8);
// The units [start, start + length), clamped to the text: a start past the end gives the empty
// text, a length past the end stops at the end, and a surrogate pair cut by either edge is left
// out whole, so the result never holds half a character nor more than `length` units.
std::string utf16Substr(std::string_view utf8, std::size_t start, std::size_t length = std::string::npos);

std::u16string toUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);
// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// The user-perceived characters (grapheme clusters) in order, and the UTF-16 range of each.
std::vector<std::string> composedCharacters(std::string_view text);
std::vector<Utf16Range> composedCharacterRanges(std::string_view text);

// Without the white space and line breaks at both ends: Unicode space separators (U+3000, the
// full-width space, among them), tab, and the line and paragraph breaks.
std::string trimWhitespaceAndNewlines(std::string_view text);

// Each word (a run of characters between white space or line breaks) with its first character
// in upper (title) case and the rest in lower case.
std::string capitalized(std::string_view text);

// Case-insensitive search by Unicode case folding. An empty `needle` is never found.
bool containsCaseInsensitive(std::string_view text, std::string_view needle);

// The platform's integer reading of a text: leading blanks, an optional sign, digits; else 0.
std::int64_t integerValue(std::string_view text);

// Every occurrence of `target`, left to right without overlaps; an empty target changes nothing.
std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement);

// As the platform's string tests: an empty prefix or suffix is never there.
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);

// The pieces between separators: "a,,b" gives "a", "", "b"; a text without the separator (or an
// empty separator) gives the text itself, the empty text one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);

}  // namespace base
