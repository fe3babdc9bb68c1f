/*
 * Pins how a Value converts when read, how texts and numbers turn into each other, and that
 * equality looks inside nested values.
 */
#include <gtest/gtest.h>

#include "base/Value.h"

namespace {

// Each row holds a value and its three expected readings. They are independent: "YES" is true yet
// reads as 0, as it has no digits, and a list gives false, 0 and an empty text.
TEST(Value, ReadsConvertAsThePlatformDoes) {
    struct Case {
        base::Value value;
        bool asBool;
        long long asInteger;
        std::string asString;
    } cases[] = {
        {base::Value("1"), true, 1, "1"},
        {base::Value("  -42abc"), true, -42, "  -42abc"},  // a sign then a non-zero digit is a yes
        {base::Value("YES"), true, 0, "YES"},
        {base::Value("no"), false, 0, "no"},
        {base::Value("007"), true, 7, "007"},
        {base::Value(true), true, 1, "1"},
        {base::Value(false), false, 0, "0"},
        {base::Value(12), true, 12, "12"},
        {base::Value(2.5), true, 2, "2.5"},
        {base::Value(), false, 0, ""},
        {base::Value(base::List{1, 2}), false, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.asString;
        EXPECT_EQ(c.value.asInteger(), c.asInteger) << c.asString;
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

// Twenty nines exceed the 64-bit maximum of about 9.22e18, so the reading stops at the limit on
// the side of its sign.
TEST(Value, IntegerTextSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(base::integerValueOfText("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(base::integerValueOfText("-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(base::integerValueOfText(""), 0);
    EXPECT_EQ(base::integerValueOfText("+8"), 8);
}

// Tells "0" from "abc", which both read as 0. In " + 1" the blank after the sign ends the reading
// before a digit.
TEST(Value, ATextHoldsAnIntegerWhenItsReadingFindsADigit) {
    for (const char* text : {"1", " -3x", "+8", "0", "  42 apples"}) EXPECT_TRUE(base::textHoldsInteger(text)) << text;
    for (const char* text : {"", "abc", "-", " + 1", "x1", "   "}) EXPECT_FALSE(base::textHoldsInteger(text)) << text;
}

TEST(Value, NumberTextIsShortestRoundTrip) {
    EXPECT_EQ(base::numberText(0.1), "0.1");
    EXPECT_EQ(base::numberText(3.0), "3");
    EXPECT_EQ(base::numberText(-1.25), "-1.25");
}

// The lists and dictionaries of a and b are separate allocations, so comparing their pointers
// would make them unequal.
TEST(Value, NestedEqualityComparesContents) {
    base::Value a(base::Dictionary{{"list", base::List{1, "x"}}});
    base::Value b(base::Dictionary{{"list", base::List{1, "x"}}});
    base::Value c(base::Dictionary{{"list", base::List{1, "y"}}});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
