#include "kivora/common/ChineseString.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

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

}  // namespace
