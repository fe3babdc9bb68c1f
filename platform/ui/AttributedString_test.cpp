/*
 * Checks how a string is counted in UTF-16 units while stored as UTF-8 bytes, and how attribute
 * runs split, join and are clipped to the text.
 */
#include "ui/AttributedString.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(AttributedStringTest, CountsUtf16AndMapsToBytes) {
    AttributedString s("a足😔b");
    EXPECT_EQ(s.length(), 5u);  // 1 + 1 + 2 + 1
    EXPECT_EQ(s.byteOffset(0), 0u);
    EXPECT_EQ(s.byteOffset(1), 1u);
    // 足 takes three bytes, so unit 2 starts at 1 + 3 = 4; the emoji takes four more, which puts
    // unit 4 at byte 8.
    EXPECT_EQ(s.byteOffset(2), 4u);
    EXPECT_EQ(s.byteOffset(3), 4u);  // inside the surrogate pair rounds down
    EXPECT_EQ(s.byteOffset(4), 8u);
    EXPECT_EQ(s.byteOffset(99), s.string().size());
    EXPECT_EQ(utf16Length("登录已过期😔"), 7u);
}

TEST(AttributedStringTest, InvalidBytesBecomeReplacementCharacters) {
    AttributedString s(std::string("ok\xff\xc3", 4));
    // 0xff can start no sequence and 0xc3 lacks its second byte, so either one becomes a
    // three-byte U+FFFD that counts as one unit.
    EXPECT_EQ(s.string(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(s.length(), 4u);
}

TEST(AttributedStringTest, RunsSplitMergeAndClip) {
    AttributedString s("添加场地：球场", {.color = Color::white()});
    // The text has 7 units, so this range is cut to {5, 2}.
    s.addAttributes({.color = Color::rgb(253, 188, 7)}, {5, 100});
    s.addAttributes({.underline = true}, {0, 2});
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 2}));
    EXPECT_EQ(s.runs()[0].attributes.underline, true);
    EXPECT_EQ(s.runs()[0].attributes.color, Color::white());
    EXPECT_EQ(s.runs()[1].range, (TextRange{2, 3}));
    EXPECT_EQ(s.runs()[2].range, (TextRange{5, 2}));
    EXPECT_EQ(s.attributesAt(6).color, Color::rgb(253, 188, 7));
    // Setting equal attributes back joins the runs again.
    s.setAttributes({.color = Color::white()}, {0, 7});
    EXPECT_EQ(s.runs().size(), 1u);
    // Starts past the end, so nothing is left after clipping and no run is added.
    s.addAttributes({.underline = true}, {9, 3});
    EXPECT_EQ(s.runs().size(), 1u);

    AttributedString value("21", {.font = Font::named("HelveticaNeue", 21)});
    value.append(AttributedString("kg", {.font = Font::named("HelveticaNeue", 12)}));
    ASSERT_EQ(value.runs().size(), 2u);
    EXPECT_EQ(value.runs()[1].range, (TextRange{2, 2}));
    EXPECT_EQ(value.string(), "21kg");
}

}  // namespace
}  // namespace ui
