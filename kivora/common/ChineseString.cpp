#include "kivora/common/ChineseString.h"

#include <algorithm>

#include "base/Text.h"
#include "kivora/common/PinyinTable.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name that is empty after trimming has an empty key; it is filed with the other names that
// have no letter, so the contacts book still lists it.
std::string sectionOf(const std::string& key) { return key.empty() ? "#" : base::utf16Substr(key, 0, 1); }

struct Section {
    std::string letter;
    std::vector<std::string> names;
};

std::vector<Section> sections(const std::vector<std::string>& names) {
    std::vector<Section> out;
    for (const ChineseString& record : ChineseString::ReturnSortChineseArrar(names)) {
        std::string letter = sectionOf(record.pinYin);
        if (out.empty() || out.back().letter != letter) out.push_back({std::move(letter), {}});
        out.back().names.push_back(record.string);
    }
    return out;
}

// A name led by an ASCII letter sorts by its capitalised form; any other by the first letter of
// every UTF-16 unit, so a surrogate pair or a Latin letter after a Chinese one gives "#".
std::string sortKey(std::string_view trimmedName) {
    if (trimmedName.empty()) return {};
    if (isAsciiLetter(trimmedName.front())) return base::capitalized(trimmedName);
    std::string key;
    for (const char16_t unit : base::toUtf16(trimmedName)) key += ChineseString::firstLetter(unit);
    return key;
}

}  // namespace

char ChineseString::firstLetter(char16_t unit) {
    if (unit < kPinyinTableFirst || unit > kPinyinTableLast) return '#';
    const char letter = kPinyinFirstLetters[unit - kPinyinTableFirst];
    return static_cast<char>(letter - 'a' + 'A');
}

std::vector<ChineseString> ChineseString::ReturnSortChineseArrar(const std::vector<std::string>& names) {
    struct Keyed {
        ChineseString record;
        std::u16string order;  // the key in UTF-16, the platform's comparison
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const std::string& name : names) {
        ChineseString record;
        record.string = base::trimWhitespaceAndNewlines(name);
        record.pinYin = sortKey(record.string);
        std::u16string order = base::toUtf16(record.pinYin);
        keyed.push_back({std::move(record), std::move(order)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.order < b.order; });
    std::vector<ChineseString> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& k : keyed) sorted.push_back(std::move(k.record));
    return sorted;
}

std::vector<std::string> ChineseString::IndexArray(const std::vector<std::string>& names) {
    std::vector<std::string> letters;
    for (Section& section : sections(names)) letters.push_back(std::move(section.letter));
    return letters;
}

std::vector<std::vector<std::string>> ChineseString::LetterSortArray(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> grouped;
    for (Section& section : sections(names)) grouped.push_back(std::move(section.names));
    return grouped;
}
