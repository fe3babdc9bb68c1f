#include "kivora/common/ChineseString.h"

#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "base/Text.h"
#include "kivora/common/PinyinTable.h"

namespace {

using Names = std::vector<std::string>;
using Sections = std::vector<Names>;

std::vector<std::pair<std::string, std::string>> records(const Names& names) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ChineseString& r : ChineseString::ReturnSortChineseArrar(names)) out.emplace_back(r.string, r.pinYin);
    return out;
}

TEST(ChineseString, SampleTableEntries) {
    const std::pair<char16_t, char> samples[] = {
        {u'一', 'Y'}, {u'丁', 'D'}, {u'中', 'Z'}, {u'国', 'G'}, {u'人', 'R'},
        {u'大', 'D'}, {u'小', 'X'}, {u'球', 'Q'}, {u'队', 'D'},
    };
    for (const auto& [unit, letter] : samples) EXPECT_EQ(ChineseString::firstLetter(unit), letter) << int(unit);
    // Unit characters such as 兙 (decagram) have no reading in ICU's data and get the fixed letter.
    EXPECT_EQ(ChineseString::firstLetter(u'\u5159'), 'Z');
    // Outside the table.
    for (char16_t unit : {u'A', u'1', u' ', u'\u4DFF', u'\u9FA6', char16_t(0xD83D), u'\u3400'})
        EXPECT_EQ(ChineseString::firstLetter(unit), '#') << int(unit);
}

TEST(ChineseString, TableHoldsOneReadingLetterPerIdeograph) {
    const std::string table(kPinyinFirstLetters);
    ASSERT_EQ(table.size(), 20902u);
    std::set<char> letters(table.begin(), table.end());
    for (char c : letters) EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
    // No syllable starts with i, u or v.
    EXPECT_FALSE(letters.count('i') || letters.count('u') || letters.count('v'));
    EXPECT_EQ(table.front(), 'y');  // 一
    EXPECT_EQ(table.back(), 'y');   // 龥
}

TEST(ChineseString, SampleNamesAndSections) {
    const Names names = {"张三", "Alice", "李四", "123"};
    EXPECT_EQ(records(names), (std::vector<std::pair<std::string, std::string>>{
                                  {"123", "###"}, {"Alice", "Alice"}, {"李四", "LS"}, {"张三", "ZS"}}));
    EXPECT_EQ(ChineseString::IndexArray(names), (Names{"#", "A", "L", "Z"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names), (Sections{{"123"}, {"Alice"}, {"李四"}, {"张三"}}));
}

TEST(ChineseString, KeysOfMixedNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"mike", "Mike"},
        {"li ming", "Li Ming"},
        {"Li明", "Li明"},          // led by a Latin letter: the characters stay in the key
        {"张a", "Z#"},             // led by a Chinese character: Latin letters file as "#"
        {" \t王五\n", "WW"},       // trimmed first
        {"\u3000球队", "QD"},      // the full-width space too
        {"\U0001F600队", "##D"},   // two units, two marks
        {"1号", "#H"},
        {"", ""},
    };
    for (const auto& [name, key] : cases) {
        const auto sorted = ChineseString::ReturnSortChineseArrar({name});
        ASSERT_EQ(sorted.size(), 1u);
        EXPECT_EQ(sorted[0].pinYin, key) << name;
    }
}

TEST(ChineseString, SortsByUtf16UnitsUpperCaseFirst) {
    // "ZS" sorts before "Zhang": upper-case letters come before lower-case ones.
    const Names names = {"zhang", "mike", "张三", "Ma", "中国"};
    EXPECT_EQ(records(names), (std::vector<std::pair<std::string, std::string>>{
                                  {"Ma", "Ma"}, {"mike", "Mike"}, {"中国", "ZG"}, {"张三", "ZS"}, {"zhang", "Zhang"}}));
    EXPECT_EQ(ChineseString::IndexArray(names), (Names{"M", "Z"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names), (Sections{{"Ma", "mike"}, {"中国", "张三", "zhang"}}));
}

TEST(ChineseString, NamesWithoutALetterShareTheHashSection) {
    // A name that is blank after trimming stays listed, beside the other names without a letter.
    const Names names = {"王五", "  ", "007", "Bob"};
    EXPECT_EQ(ChineseString::IndexArray(names), (Names{"#", "B", "W"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names), (Sections{{"", "007"}, {"Bob"}, {"王五"}}));
    EXPECT_TRUE(ChineseString::IndexArray({}).empty());
    EXPECT_TRUE(ChineseString::LetterSortArray({}).empty());
}

// The grouping as it was before it sorted once, kept with its UTF-16 round trips as the reference
// the faster one must match on every name.
namespace reference {

bool isWhitespaceOrNewline(UChar32 c) {
    return u_charType(c) == U_SPACE_SEPARATOR || c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

icu::UnicodeString unicode(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    return text.toUTF8String(out);
}

std::string trimmed(const std::string& text) {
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

std::string capitalized(const std::string& text) {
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
        first.toTitle(nullptr, root, U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT);
        out.append(first).append(rest.toLower(root));
        i = end;
    }
    return utf8(out);
}

std::string sortKey(const std::string& name) {
    if (name.empty()) return {};
    const char c = name.front();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return capitalized(name);
    std::string key;
    for (const char16_t unit : base::toUtf16(name)) key += ChineseString::firstLetter(unit);
    return key;
}

std::vector<std::pair<std::string, std::string>> records(const Names& names) {
    struct Keyed {
        std::pair<std::string, std::string> record;
        std::u16string order;
    };
    std::vector<Keyed> keyed;
    for (const std::string& name : names) {
        std::string string = trimmed(name);
        std::string key = sortKey(string);
        std::u16string order = base::toUtf16(key);
        keyed.push_back({{std::move(string), std::move(key)}, std::move(order)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.order < b.order; });
    std::vector<std::pair<std::string, std::string>> out;
    for (Keyed& k : keyed) out.push_back(std::move(k.record));
    return out;
}

std::pair<Names, Sections> sections(const Names& names) {
    std::pair<Names, Sections> out;
    for (const auto& [string, key] : records(names)) {
        std::string letter = key.empty() ? "#" : base::utf16Substr(key, 0, 1);
        if (out.first.empty() || out.first.back() != letter) {
            out.first.push_back(std::move(letter));
            out.second.emplace_back();
        }
        out.second.back().push_back(string);
    }
    return out;
}

}  // namespace reference

// Names of every kind the grouping treats differently, with repeats so that equal keys occur.
Names generatedNames(std::size_t count) {
    static const char* const fixed[] = {
        "", " ", "\u3000", "\t\n", "\u00A0张三\u2028", " li ming ", "Li明", "li\u3000ming", "éCOLE", "Ölaf",
        "\U0001F600队", "队\U0001F600", "\U00020000", "１号", "Ａlice", "9号", "#1", "_x", "z", "Z", "zZ",
        "\xff\xfe", "张\xe4\xb8", "\xed\xa0\x80", "a\xff", "\x80张", "İstanbul", "ǆemal", "ß", "O'neil",
        "mc donald\tjr", "ABC DEF", "\u4DFF\u9FA6", "\u9FA5\u4E00"};
    std::mt19937 random(20160305);
    std::uniform_int_distribution<int> kind(0, 11);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<int> letter(0, 51);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fixed) - 1);
    auto latin = [&] {
        const int l = letter(random);
        return static_cast<char16_t>(l < 26 ? 'a' + l : 'A' + l - 26);
    };
    Names names;
    while (names.size() < count) {
        std::u16string name;
        switch (kind(random)) {
        case 0: names.push_back(fixed[pick(random)]); continue;
        case 1: if (!names.empty()) names.push_back(names[pick(random) % names.size()]); continue;
        case 2: for (int i = length(random) + 2; i > 0; --i) name += latin(); break;
        case 3: name = u" "; name += latin(); name += latin(); name += u" "; name += latin(); break;
        case 4: name += latin(); name += static_cast<char16_t>(ideograph(random)); break;
        case 5: name += static_cast<char16_t>(ideograph(random)); name += latin(); break;
        case 6: name = u"\u3000"; name += static_cast<char16_t>(ideograph(random)); name += u"\n"; break;
        case 7: name = std::u16string(1, u'0' + length(random)) + u"号"; break;
        default: for (int i = length(random); i > 0; --i) name += static_cast<char16_t>(ideograph(random));
        }
        names.push_back(base::toUtf8(name));
    }
    return names;
}

TEST(ChineseString, TenThousandNamesGroupAsTheReferenceDoes) {
    const Names names = generatedNames(10000);
    const auto expected = reference::sections(names);
    EXPECT_EQ(records(names), reference::records(names));
    const ChineseString::Sections sections = ChineseString::SectionsOf(names);
    EXPECT_EQ(sections.letters, expected.first);
    EXPECT_EQ(sections.names, expected.second);
    EXPECT_EQ(ChineseString::IndexArray(names), expected.first);
    EXPECT_EQ(ChineseString::LetterSortArray(names), expected.second);
    // Enough of each kind to mean something: many sections, some names without a letter.
    EXPECT_GT(expected.first.size(), 20u);
    EXPECT_EQ(expected.first.front(), "#");
}

// Keys sort by UTF-16 units; they are compared as UTF-8 bytes only where the two orders agree.
// A pair (U+10000 and up) sorts before U+E000..U+FFFF in UTF-16 and after them in bytes.
TEST(ChineseString, KeysSortByUtf16UnitsWhateverTheirBytes) {
    const Names cases[] = {
        {"a\uFF21", "a\U0001F600"},       // full-width letter against an emoji
        {"b\uE000", "b\U00010000", "b"},  // both ends of the ranges that disagree
        {"c\uFFFD", "c\U0010FFFF", "c\uD7FF", "c\u0800"},
        {"d\uD7FB", "d\u0800", "d\u07FF", "d\u00E9", "dz"},  // below U+E000 bytes and units agree
        {"\xff", "e\U0001F600", "e\xff"},  // invalid bytes read as U+FFFD
        {"张三", "Li", "li", "\U0001F600队"},
        // keys of eight bytes and more, alike in their first eight
        {"abcdefghij", "abcdefghi", "abcdefgh", "Abcdefghz", "abcdefg", "abcdefghij", "Abcdefgh i"},
        {std::string("ab\0c", 4), "ab", std::string("ab\0", 3), std::string("abcdefgh\0", 9), "abcdefgh"},
    };
    for (const Names& names : cases) {
        EXPECT_EQ(records(names), reference::records(names)) << names.front();
        EXPECT_EQ(ChineseString::SectionsOf(names).names, reference::sections(names).second) << names.front();
    }
}

TEST(ChineseString, NamesWithKeysBelowU_E000GroupAsTheReferenceDoes) {
    // Without the odd fixed names every key stays below U+E000, the case the contacts book meets.
    Names names;
    for (std::string& name : generatedNames(12000)) {
        const std::string key = reference::sortKey(reference::trimmed(name));
        if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0xEE; }))
            names.push_back(std::move(name));
    }
    ASSERT_GT(names.size(), 9000u);
    const auto expected = reference::sections(names);
    EXPECT_EQ(records(names), reference::records(names));
    const ChineseString::Sections sections = ChineseString::SectionsOf(names);
    EXPECT_EQ(sections.letters, expected.first);
    EXPECT_EQ(sections.names, expected.second);
}

}  // namespace
