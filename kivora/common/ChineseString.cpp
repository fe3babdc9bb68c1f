#include "kivora/common/ChineseString.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "base/Text.h"
#include "kivora/common/PinyinTable.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

// UTF-8 bytes sort as code points, and code points as UTF-16 units unless a text holds both a
// pair (U+10000 and up) and a unit from U+E000 to U+FFFF. Below lead byte 0xEE neither occurs, so
// such keys sort by their bytes as they are; the rest take the UTF-16 comparison.
bool bytesSortAsUtf16(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0xEE; });
}

// Every name with its record, and the order of one stable sort by its key in UTF-16 (the
// platform's comparison).
struct Sorted {
    std::vector<ChineseString> records;
    std::vector<std::uint32_t> order;
};

// A key's first eight bytes as one number, so that most comparisons are of two numbers side by
// side rather than of two texts far apart in memory; names share a prefix only when their keys do.
struct Prefixed {
    std::uint64_t prefix;
    std::uint32_t length;
    std::uint32_t index;
};

std::uint64_t prefixOf(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// Byte order of the keys, equal keys in input order.
std::vector<std::uint32_t> bytewiseOrder(const std::vector<ChineseString>& records) {
    std::vector<Prefixed> entries;
    entries.reserve(records.size());
    for (std::uint32_t i = 0; i < records.size(); ++i)
        entries.push_back({prefixOf(records[i].pinYin), static_cast<std::uint32_t>(records[i].pinYin.size()), i});
    std::sort(entries.begin(), entries.end(), [&](const Prefixed& a, const Prefixed& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.length > 8 && b.length > 8) {
            const int c = std::string_view(records[a.index].pinYin).substr(8).compare(
                std::string_view(records[b.index].pinYin).substr(8));
            if (c != 0) return c < 0;
        } else if (a.length != b.length) {
            return a.length < b.length;  // the shorter is a prefix of the other
        }
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(entries.size());
    for (const Prefixed& e : entries) order.push_back(e.index);
    return order;
}

Sorted sortedNames(const std::vector<std::string>& names) {
    Sorted s;
    s.records.reserve(names.size());
    bool bytewise = true;
    for (const std::string& name : names) {
        ChineseString record;
        record.string = base::trimWhitespaceAndNewlines(name);
        record.pinYin = sortKey(record.string);
        bytewise = bytewise && bytesSortAsUtf16(record.pinYin);
        s.records.push_back(std::move(record));
    }
    if (bytewise) {
        s.order = bytewiseOrder(s.records);
        return s;
    }
    std::vector<std::u16string> keys;
    keys.reserve(s.records.size());
    for (const ChineseString& r : s.records) keys.push_back(base::toUtf16(r.pinYin));
    s.order.resize(names.size());
    std::iota(s.order.begin(), s.order.end(), 0u);
    // Equal keys keep their input order.
    std::sort(s.order.begin(), s.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    return s;
}

// The section of a key: its first UTF-16 unit; a name that is empty after trimming has an empty
// key and is filed with the other names that have no letter, so the contacts book still lists it.
std::string sectionOf(const ChineseString& record) {
    const std::string& key = record.pinYin;
    if (key.empty()) return "#";
    if (static_cast<unsigned char>(key.front()) < 0x80) return std::string(1, key.front());
    return base::utf16Substr(key, 0, 1);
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
        std::string letter = sectionOf(s.records[i]);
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
