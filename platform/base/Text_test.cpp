/*
 * Exercises the Text helpers with tables of literal inputs and expected results, plus single
 * assertions for the shorter functions. Many cases use characters whose UTF-8 byte count, UTF-16
 * unit count and visible character count differ, because a helper that mixes up these measures
 * still passes on plain ASCII. Invalid bytes go through several helpers to hold them to replacing
 * instead of throwing.
 */
#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

using base::Utf16Range;

// Each regional indicator lies above U+FFFF and takes a surrogate pair, so the flag counts 2 + 2 =
// 4 units.
const char* const kFlag = "\U0001F1E8\U0001F1F3";                           // 🇨🇳, two regional indicators
// Three emoji of two units and two joiners of one: 3 * 2 + 2 = 8 units for a single visible
// character.
const char* const kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 👨‍👩‍👧 joined by ZWJ

TEST(Text, Utf16LengthCountsUnits) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"Kivora", 6},
        {"足球队", 3},
        {"\U0001F600", 2},  // 😀
        {kFlag, 4},
        {kFamily, 8},
        {"e\u0301", 2},      // e and a combining acute
        {"\xff", 1},         // a stray byte reads as U+FFFD
        {"a\xe4\xb8", 2},    // a cut-off character, one U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(base::utf16Length(c.text), c.units) << c.text;
}

// In the text of a, an emoji and b, the units are a at 0, the pair at 1 and 2, and b at 3. The
// range 0+2 ends between the halves and yields only a; 2+2 starts on the low half and yields only
// b; 1+2 holds the pair whole.
TEST(Text, Utf16SubstrClampsSafely) {
    struct Case {
        std::string text;
        std::size_t start, length;
        std::string expected;
    } cases[] = {
        {"中文abc", 1, 3, "文ab"},
        {"中文abc", 0, 2, "中文"},
        {"abc", 1, std::string::npos, "bc"},
        {"abc", 1, 100, "bc"},
        {"abc", 3, 1, ""},
        {"abc", 50, 1, ""},
        {"a\U0001F600b", 1, 2, "\U0001F600"},
        {"a\U0001F600b", 0, 2, "a"},  // the end would split the pair: it is left out
        {"a\U0001F600b", 2, 2, "b"},  // so is a pair whose start is cut
        {"\U0001F600", 1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::utf16Substr(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << "+" << c.length;
}

// The u literal is encoded by the compiler, so it checks toUtf16 independently of toUtf8; the
// round trip alone would accept two errors that cancel out.
TEST(Text, ConvertsBetweenUtf8AndUtf16) {
    const std::string text = "队名 Kivora \U0001F600";
    const std::u16string units = base::toUtf16(text);
    EXPECT_EQ(units, u"队名 Kivora \U0001F600");
    EXPECT_EQ(base::toUtf8(units), text);
    EXPECT_EQ(base::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
    EXPECT_EQ(base::toUtf16("\xc3"), u"\uFFFD");
}

TEST(Text, ComposedCharactersKeepClustersWhole) {
    // Appended rather than added: gcc 12 warns of a false out-of-bounds copy in a chain of +.
    std::string text("a");
    text.append(kFlag).append(kFamily).append("e\u0301").append("中").append("1\u20E3");
    EXPECT_EQ(base::composedCharacters(text),
              (std::vector<std::string>{"a", kFlag, kFamily, "e\u0301", "中", "1\u20E3"}));
    // Each location is the sum of the lengths before it: 1, then 1 + 4 = 5, 5 + 8 = 13, 13 + 2 =
    // 15 and 15 + 1 = 16.
    EXPECT_EQ(base::composedCharacterRanges(text),
              (std::vector<Utf16Range>{{0, 1}, {1, 4}, {5, 8}, {13, 2}, {15, 1}, {16, 2}}));
    EXPECT_TRUE(base::composedCharacters("").empty());
    // The literal is split because a hex escape takes every hex digit that follows it, and a is
    // one.
    EXPECT_EQ(base::composedCharacters("\xff" "a").size(), 2u);
}

TEST(Text, TrimsUnicodeWhiteSpaceAndLineBreaks) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"\u3000\u3000张三\u3000", "张三"},
        {" \t\r\n team name \n", "team name"},
        {"\u00A0x\u2028", "x"},
        {"\u3000 \n", ""},
        {"a\u3000b", "a\u3000b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::trimWhitespaceAndNewlines(c.text), c.expected) << c.text;
}

TEST(Text, CapitalizesEachWord) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"zhang san", "Zhang San"},
        {"hELLO wORLD", "Hello World"},
        {"li明", "Li明"},
        {"  two\tblanks\nhere", "  Two\tBlanks\nHere"},
        {"éCOLE", "École"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::capitalized(c.text), c.expected) << c.text;
}

TEST(Text, SearchAndReplace) {
    EXPECT_TRUE(base::containsCaseInsensitive("Kivora FC", "kIVORA"));
    // Full case folding turns ß into ss, so the needle has one letter more than the text it
    // matches; comparing letter by letter would fail here.
    EXPECT_TRUE(base::containsCaseInsensitive("Straße", "STRASSE"));
    EXPECT_TRUE(base::containsCaseInsensitive("北京队", "京"));
    EXPECT_FALSE(base::containsCaseInsensitive("Kivora", "fc"));
    EXPECT_FALSE(base::containsCaseInsensitive("Kivora", ""));

    EXPECT_EQ(base::replaceAll("添加场地：西湖，添加场地：", "添加场地：", ""), "西湖，");
    EXPECT_EQ(base::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(base::replaceAll("abc", "", "x"), "abc");

    EXPECT_TRUE(base::hasPrefix("http://x", "http://"));
    EXPECT_FALSE(base::hasPrefix("http://x", "https://"));
    EXPECT_FALSE(base::hasPrefix("abc", ""));
    EXPECT_TRUE(base::hasSuffix("photo.png", ".png"));
    EXPECT_FALSE(base::hasSuffix("abc", ""));

    EXPECT_EQ(base::integerValue("  -42abc"), -42);
    EXPECT_EQ(base::integerValue("x1"), 0);
}

// n separators give n + 1 pieces: "a,,b," holds three commas and so gives four pieces, the last
// one empty.
TEST(Text, SplitsAtEverySeparator) {
    struct Case {
        std::string text, separator;
        std::vector<std::string> expected;
    } cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"2016-3-5", "-", {"2016", "3", "5"}},
        {"one", ",", {"one"}},
        {"", ",", {""}},
        {"a|b", "", {"a|b"}},
        {"a::b", "::", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(base::split(c.text, c.separator), c.expected) << c.text;
}

TEST(Text, InvalidUtf8NeverBreaksAnything) {
    const std::string bad = "\xff\xfe \xe4\xb8\x80\x80 \xf0\x9f \xed\xa0\x80";
    EXPECT_GT(base::utf16Length(bad), 0u);
    // The results are dropped: the sweep cuts at and inside broken sequences and passes if no call
    // throws or crashes.
    for (std::size_t start = 0; start < 12; ++start)
        for (std::size_t length = 0; length < 12; ++length) base::utf16Substr(bad, start, length);
    EXPECT_FALSE(base::composedCharacters(bad).empty());
    EXPECT_EQ(base::trimWhitespaceAndNewlines(" \xff "), "\uFFFD");
    // Nothing to trim, yet never given back invalid.
    EXPECT_EQ(base::trimWhitespaceAndNewlines("a\xff" "b"), "a\uFFFD" "b");
    EXPECT_FALSE(base::capitalized(bad).empty());
    EXPECT_FALSE(base::containsCaseInsensitive(bad, "a"));
}

}  // namespace

// One code point for each UTF-8 length from one to four bytes, then a surrogate and 0x110000, the
// first value past the Unicode range.
TEST(TextAppendUtf8, EncodesEachRangeAndReplacesWhatIsNoCharacter) {
    struct Case {
        char32_t codePoint;
        const char* utf8;
    } cases[] = {
        {U'A', "A"}, {0xE9, "\xC3\xA9"}, {0x4E2D, "中"}, {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        base::appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned long>(c.codePoint);
    }
}
