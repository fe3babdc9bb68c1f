#include "kivora/common/ChineseString.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "base/Text.h"
#include "kivora/common/PinyinTable.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name led by an ASCII letter sorts by its capitalised form; any other by the first letter of
// every UTF-16 unit, so a surrogate pair or a Latin letter after a Chinese one gives "#".
// `trimmedName` is valid UTF-8 (trimming replaces what is not).
std::string sortKey(std::string_view trimmedName) {
    if (trimmedName.empty()) return {};
    if (isAsciiLetter(trimmedName.front())) return base::capitalized(trimmedName);
    std::string key;
    key.reserve(trimmedName.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(trimmedName.data());
    const auto size = static_cast<std::int32_t>(trimmedName.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c;
        U8_NEXT(bytes, i, size, c);
        if (c < 0) {
            key += '#';  // read as U+FFFD
        } else if (c > 0xFFFF) {
            key += "##";  // the two units of a pair
        } else {
            key += ChineseString::firstLetter(static_cast<char16_t>(c));
        }
    }
    return key;
}

// Every name with its record and its key in UTF-16 (the platform's comparison), and the order
// of one stable sort by that key.
struct Sorted {
    std::vector<ChineseString> records;
    std::vector<std::u16string> keys;
    std::vector<std::uint32_t> order;
};

Sorted sortedNames(const std::vector<std::string>& names) {
    Sorted s;
    s.records.reserve(names.size());
    s.keys.reserve(names.size());
    for (const std::string& name : names) {
        ChineseString record;
        record.string = base::trimWhitespaceAndNewlines(name);
        record.pinYin = sortKey(record.string);
        s.keys.push_back(isAscii(record.pinYin) ? std::u16string(record.pinYin.begin(), record.pinYin.end())
                                                : base::toUtf16(record.pinYin));
        s.records.push_back(std::move(record));
    }
    s.order.resize(names.size());
    std::iota(s.order.begin(), s.order.end(), 0u);
    // Equal keys keep their input order.
    std::sort(s.order.begin(), s.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = s.keys[a].compare(s.keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    return s;
}

// The section of a key: its first UTF-16 unit; a name that is empty after trimming has an empty
// key and is filed with the other names that have no letter, so the contacts book still lists it.
std::string sectionOf(const ChineseString& record, const std::u16string& key) {
    if (key.empty()) return "#";
    if (key.front() < 0x80) return std::string(1, static_cast<char>(key.front()));
    return base::utf16Substr(record.pinYin, 0, 1);
}

}  // namespace

char ChineseString::firstLetter(char16_t unit) {
    if (unit < kPinyinTableFirst || unit > kPinyinTableLast) return '#';
    const char letter = kPinyinFirstLetters[unit - kPinyinTableFirst];
    return static_cast<char>(letter - 'a' + 'A');
}

std::vector<ChineseString> ChineseString::ReturnSortChineseArrar(const std::vector<std::string>& names) {
    Sorted s = sortedNames(names);
    std::vector<ChineseString> sorted;
    sorted.reserve(s.order.size());
    for (std::uint32_t i : s.order) sorted.push_back(std::move(s.records[i]));
    return sorted;
}

ChineseString::Sections ChineseString::SectionsOf(const std::vector<std::string>& names) {
    Sorted s = sortedNames(names);
    Sections out;
    for (std::uint32_t i : s.order) {
        std::string letter = sectionOf(s.records[i], s.keys[i]);
        if (out.letters.empty() || out.letters.back() != letter) {
            out.letters.push_back(std::move(letter));
            out.names.emplace_back();
        }
        out.names.back().push_back(std::move(s.records[i].string));
    }
    return out;
}

std::vector<std::string> ChineseString::IndexArray(const std::vector<std::string>& names) {
    return SectionsOf(names).letters;
}

std::vector<std::vector<std::string>> ChineseString::LetterSortArray(const std::vector<std::string>& names) {
    return SectionsOf(names).names;
}
