/*
 * Checks matching, group and range results, invalid patterns and text, and the reuse of matchers,
 * both across threads and from one call to the next.
 */
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/Regex.h"

namespace {

TEST(Regex, MobilePatternMatchesWholeTextsOnly) {
    // Three prefix digits and eight more make eleven. 16912345678 has the right length but fails
    // because 16 is not among the prefixes.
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
        // The pattern has its own anchors, so find() must agree with fullMatch() here.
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
    // Two Chinese characters and a space put the match at 3, and 2016-3 is 6 units long. Counted
    // in UTF-8 bytes it would start at 7.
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
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // b is one.
    EXPECT_TRUE(base::Regex("a\\x{FFFD}b").fullMatch("a\xff" "b"));
}

// Matchers are reused between calls: calls at once on one Regex each get their own, and a call
// sees nothing of the text of the one before.
TEST(Regex, OneRegexServesManyThreadsAtOnce) {
    const base::Regex date("(\\d{4})-(\\d{1,2})");
    constexpr int kThreads = 8, kRounds = 5'000;
    // Each thread writes just its own element, so no lock is needed, and the total is read after
    // the joins.
    std::vector<int> wrong(kThreads, 0);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Holds the threads until all eight are ready, so their calls overlap. That is more
            // than the pool keeps idle.
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                // Stays within 1000 to 9999, so the year has four digits. In the same round the
                // threads use different years: thread 0 starts at 1000, thread 1 at 6000 and
                // thread 2 at 2000. A matcher shared by mistake would show a foreign year.
                const std::string year = std::to_string(1000 + (t * kRounds + i) % 9000);
                const std::string text = "on " + year + "-" + std::to_string(1 + i % 12);
                const auto match = date.firstMatch(text);
                if (!match || match->groups[1] != year || match->range.location != 3) ++wrong[t];
                // The leading "on " makes the full match fail, and substr(3) removes it. The
                // search without a match mixes failures into the reuse.
                if (date.fullMatch(text) || !date.fullMatch(text.substr(3)) || date.find("no date")) ++wrong[t];
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

TEST(Regex, AMatchAfterAFailedOneStartsAfresh) {
    const base::Regex word("[a-z]+");
    // These calls run one after another on a single Regex, so the matcher that failed here is the
    // one used next. A position or text left over from it would spoil the results below.
    EXPECT_FALSE(word.fullMatch("abc1"));
    EXPECT_TRUE(word.fullMatch("abc"));
    const auto match = word.firstMatch("12 xy");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->range, (base::Utf16Range{3, 2}));
    EXPECT_FALSE(word.firstMatch("123"));
    EXPECT_EQ(word.firstMatch("q")->groups, std::vector<std::string>{"q"});
}

}  // namespace
