#include "base/Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "base/Value.h"

namespace base {

namespace {

icu::UnicodeString unicode(std::string_view utf8) {
    // No text the app handles comes near ICU's 2 GiB limit; a longer one is read up to it.
    const auto size = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), size));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    return text.toUTF8String(out);
}

bool isWhitespaceOrNewline(UChar32 c) {
    return u_charType(c) == U_SPACE_SEPARATOR || c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

bool isAsciiWhitespaceOrNewline(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Valid UTF-8 whose first and last characters are no white space: trimming gives it back as it
// is. Most names are like that, and this spares them the round trip through UTF-16.
bool needsNoTrim(std::string_view text) {
    if (text.empty()) return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    if (static_cast<std::size_t>(size) != text.size()) return false;
    UChar32 first = -1, last = -1;
    for (int32_t i = 0; i < size;) {
        UChar32 c;
        U8_NEXT(bytes, i, size, c);
        if (c < 0) return false;
        if (first < 0) first = c;
        last = c;
    }
    return !isWhitespaceOrNewline(first) && !isWhitespaceOrNewline(last);
}

}  // namespace

std::size_t utf16Length(std::string_view text) { return static_cast<std::size_t>(unicode(text).length()); }

std::string utf16Substr(std::string_view text, std::size_t start, std::size_t length) {
    const icu::UnicodeString u = unicode(text);
    const auto size = static_cast<std::size_t>(u.length());
    if (start >= size) return {};
    std::size_t end = length >= size - start ? size : start + length;
    auto begin = static_cast<int32_t>(start);
    auto stop = static_cast<int32_t>(end);
    if (begin > 0 && U16_IS_TRAIL(u.charAt(begin)) && U16_IS_LEAD(u.charAt(begin - 1))) ++begin;
    if (stop < u.length() && U16_IS_TRAIL(u.charAt(stop)) && U16_IS_LEAD(u.charAt(stop - 1))) --stop;
    if (stop <= begin) return {};
    return utf8(u.tempSubStringBetween(begin, stop));
}

std::u16string toUtf16(std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
}

std::string toUtf8(std::u16string_view text) {
    const auto size = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    return utf8(icu::UnicodeString(text.data(), size));
}

std::vector<Utf16Range> composedCharacterRanges(std::string_view text) {
    std::vector<Utf16Range> ranges;
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break data, fall back to code points.
        for (int32_t i = 0; i < u.length();) {
            const int32_t n = U16_LENGTH(u.char32At(i));
            ranges.push_back({static_cast<std::size_t>(i), static_cast<std::size_t>(n)});
            i += n;
        }
        return ranges;
    }
    it->setText(u);
    int32_t from = it->first();
    for (int32_t to = it->next(); to != icu::BreakIterator::DONE; from = to, to = it->next())
        ranges.push_back({static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)});
    return ranges;
}

std::vector<std::string> composedCharacters(std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    std::vector<std::string> characters;
    for (const Utf16Range& r : composedCharacterRanges(text))
        characters.push_back(utf8(u.tempSubString(static_cast<int32_t>(r.location), static_cast<int32_t>(r.length))));
    return characters;
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    if (needsNoTrim(text)) return std::string(text);
    const icu::UnicodeString u = unicode(text);
    int32_t begin = 0, end = u.length();
    while (begin < end && isWhitespaceOrNewline(u.char32At(begin))) begin = u.moveIndex32(begin, 1);
    while (end > begin) {
        const int32_t before = u.moveIndex32(end, -1);
        if (!isWhitespaceOrNewline(u.char32At(before))) break;
        end = before;
    }
    return utf8(u.tempSubStringBetween(begin, end));
}

std::string capitalized(std::string_view text) {
    // ASCII alone title-cases and lower-cases to ASCII, letter by letter.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(text);
        bool wordStart = true;
        for (char& c : out) {
            if (isAsciiWhitespaceOrNewline(c)) {
                wordStart = true;
                continue;
            }
            if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            else if (!wordStart && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            wordStart = false;
        }
        return out;
    }
    const icu::UnicodeString u = unicode(text);
    icu::UnicodeString out;
    const icu::Locale& root = icu::Locale::getRoot();
    for (int32_t i = 0; i < u.length();) {
        if (isWhitespaceOrNewline(u.char32At(i))) {
            out.append(u.char32At(i));
            i = u.moveIndex32(i, 1);
            continue;
        }
        int32_t end = i;
        while (end < u.length() && !isWhitespaceOrNewline(u.char32At(end))) end = u.moveIndex32(end, 1);
        const int32_t second = u.moveIndex32(i, 1);
        icu::UnicodeString first = u.tempSubStringBetween(i, second);
        icu::UnicodeString rest = u.tempSubStringBetween(second, end);
        // The whole first character as one title-case segment; no adjustment to a later letter.
        first.toTitle(nullptr, root, U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT);
        out.append(first).append(rest.toLower(root));
        i = end;
    }
    return utf8(out);
}

bool containsCaseInsensitive(std::string_view text, std::string_view needle) {
    if (needle.empty()) return false;
    icu::UnicodeString haystack = unicode(text);
    icu::UnicodeString wanted = unicode(needle);
    return haystack.foldCase().indexOf(wanted.foldCase()) >= 0;
}

std::int64_t integerValue(std::string_view text) { return integerValueOfText(std::string(text)); }

std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement) {
    if (target.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(target, from)) != std::string_view::npos; from = at + target.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    return !suffix.empty() && text.ends_with(suffix);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size())
        pieces.emplace_back(text.substr(from, at - from));
    pieces.emplace_back(text.substr(from));
    return pieces;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace base
