#include <gtest/gtest.h>

#include "base/Regex.h"

namespace {

TEST(Regex, MobilePatternMatchesWholeTextsOnly) {
    const base::Regex phone("^((13[0-9])|(14[0-9])|(15[0-9])|(17[0-9])|(18[0-9]))\\d{8}$");
    ASSERT_TRUE(phone.isValid());
    struct Case {
        const char* text;
        bool matches;
    } cases[] = {
        {"13912345678", true}, {"18800001111", true},  {"16912345678", false}, {"1391234567", false},
        {"139123456789", false}, {"139 12345678", false}, {"", false},         {"139１２３４５６７８", true},  // \d takes any decimal digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phone.fullMatch(c.text), c.matches) << c.text;
        EXPECT_EQ(phone.find(c.text), c.matches) << c.text;
    }
}

TEST(Regex, FullMatchNeedsTheWholeTextFindDoesNot) {
    const base::Regex digits("\\d+");
    EXPECT_TRUE(digits.find("room 101"));
    EXPECT_FALSE(digits.fullMatch("room 101"));
    EXPECT_TRUE(digits.fullMatch("101"));
    EXPECT_FALSE(digits.find("none"));
}

TEST(Regex, FirstMatchGivesGroupsAndItsUtf16Range) {
    const base::Regex date("(\\d{4})-(\\d{1,2})(x)?");
    const auto match = date.firstMatch("日期 2016-3 与 2017-4");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->groups, (std::vector<std::string>{"2016-3", "2016", "3", ""}));
    EXPECT_EQ(match->range, (base::Utf16Range{3, 6}));
    EXPECT_FALSE(date.firstMatch("no date"));
}

TEST(Regex, InvalidPatternIsReportedNotThrown) {
    for (const char* pattern : {"(", "[a-", "*x", "\\"}) {
        const base::Regex bad(pattern);
        EXPECT_FALSE(bad.isValid()) << pattern;
        EXPECT_FALSE(bad.error().empty());
        EXPECT_FALSE(bad.fullMatch("x"));
        EXPECT_FALSE(bad.find("x"));
        EXPECT_FALSE(bad.firstMatch("x"));
    }
}

TEST(Regex, InvalidUtf8TextIsSearchedAsReplacementCharacters) {
    EXPECT_TRUE(base::Regex("a\\x{FFFD}b").fullMatch("a\xff" "b"));
}

}  // namespace
