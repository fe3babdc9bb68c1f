/*
 * Checks layouts against real fonts: widths, wrapping, truncation, spacing, emoji, caching and use
 * from several threads. Most expectations are relations, such as one size against another or
 * against the limit, rather than fixed numbers, so they hold without exact glyph metrics. The
 * emoji test reads its expected advance straight from the font file through FreeType and then
 * looks at drawn pixels. Tests that depend on what is cached call clearCache() first, because the
 * caches are shared by the whole process.
 */
#include "ui/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "testing/core/Fixture.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/TextEngine.h"

namespace ui {
namespace {

// Zero lines means no line limit. The font name must be one Font::named() knows, since the result
// is dereferenced unchecked.
TextStyle styleOf(double size, int lines = 0, LineBreakMode mode = LineBreakMode::WordWrap) {
    TextStyle s;
    s.font = *Font::named("HelveticaNeue", size);
    s.numberOfLines = lines;
    s.lineBreakMode = mode;
    return s;
}

class TextLayoutTest : public uitest::Fixture {};

TEST_F(TextLayoutTest, NamesResolveToTheOneFamilyWithStableMetrics) {
    for (const char* name : {"HelveticaNeue", "HelveticaNeue-Bold", "HelveticaNeue-Light", "HelveticaNeue-Medium",
                             "HelveticaNeue-Thin", "Helvetica"}) {
        auto f = Font::named(name, 15);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->name(), name);
        EXPECT_EQ(f->pointSize(), 15);
        EXPECT_GT(f->lineHeight(), 15);
        EXPECT_LT(f->lineHeight(), 25);
        // Our own configuration, not the machine's: the one CJK family, whatever was asked.
        EXPECT_EQ(detail::TextEngine::shared().loadedFamily(*f), "WenQuanYi Micro Hei") << name;
    }
    EXPECT_EQ(detail::TextEngine::shared().loadedFamily(Font::boldSystemFont(12)), "WenQuanYi Micro Hei");
    // An unknown name gives no font rather than a substitute.
    EXPECT_FALSE(Font::named("Comic Sans", 12));
    EXPECT_EQ(Font::systemFont(13).withSize(20).pointSize(), 20);
    EXPECT_EQ(Font().pointSize(), 17);
    // Bold is synthesized from the one regular face: same line height.
    TextStyle regular = styleOf(15), bold = styleOf(15);
    bold.font = Font::boldSystemFont(15);
    regular.font = Font::systemFont(15);
    EXPECT_NEAR(TextLayout::measure("Kivora 足球", bold, {}).height,
                TextLayout::measure("Kivora 足球", regular, {}).height, 0.01);
}

TEST_F(TextLayoutTest, ChineseTextWrapsWithinTheWidth) {
    const std::string text = "今天下午三点在体育中心踢球，请大家准时到场，带好球衣和水。";
    const Size one = TextLayout::measure(text, styleOf(15), {});
    auto wrapped = TextLayout::make(text, styleOf(15), {100, 0});
    EXPECT_LE(wrapped->size().width, 100);
    // At about 15 points each, six ideographs fit in 100, so the 29 characters need around five
    // lines; asking for more than three leaves some slack.
    EXPECT_GT(wrapped->lineCount(), 3);
    EXPECT_NEAR(wrapped->size().height, one.height * wrapped->lineCount(), 1.0);
    // Roughly one em per ideograph.
    EXPECT_NEAR(one.width, 15.0 * 29, 15.0 * 3);
}

TEST_F(TextLayoutTest, EmojiMeasureWithinTheWidth) {
    const std::string text = "登录已过期，请重新登录😔😔😔😔";
    const Size natural = TextLayout::measure(text, styleOf(13), {});
    // The second text is the first without its emoji, so the emoji must add width of their own.
    EXPECT_GT(natural.width, TextLayout::measure("登录已过期，请重新登录", styleOf(13), {}).width);
    auto l = TextLayout::make(text, styleOf(13), {80, 0});
    EXPECT_LE(l->size().width, 80);
    EXPECT_GE(l->lineCount(), 2);
}

// Emoji come from the colour emoji font after the CJK family: drawn in colour, as wide as that
// font's advance, while text without emoji keeps the CJK family's line height.
TEST_F(TextLayoutTest, EmojiDrawInColourWithTheEmojiFontsAdvance) {
    const double size = 20;
    TextStyle style = styleOf(size);
    style.color = Color::white();
    const std::string words = "进球了", emoji = "⚽👍";
    const Size plain = TextLayout::measure(words, style, {});
    const Size mixed = TextLayout::measure(words + emoji, style, {});

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0, &face), 0)
        << "fonts-noto-color-emoji (scripts/install-deps) is not installed";
    double advance = 0;
    // These must be the same two characters as in `emoji`, or the sum below belongs to another
    // text.
    for (char32_t c : {U'\u26BD', U'\U0001F44D'}) {
        FT_Fixed units = 0;
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        ASSERT_NE(glyph, 0u);
        // Unscaled, the advance comes in font units; dividing by the units per em and multiplying
        // by the size gives points.
        ASSERT_EQ(FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units), 0);
        // A bitmap-only face keeps its em in the head table.
        const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
        ASSERT_NE(head, nullptr);
        advance += double(units) / head->Units_Per_EM * size;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Subtracting the words' width leaves the part the emoji take up.
    EXPECT_NEAR(mixed.width - plain.width, advance, 0.5);

    // Colour pixels (not grey, not the white text colour) right of the words, none over them.
    GraphicsContext context({std::ceil(mixed.width), std::ceil(mixed.height)}, 2);
    TextLayout::make(words + emoji, style, {})->draw(context.cairo(), {0, 0});
    const auto image = context.makeImage();
    int colourLeft = 0, colourRight = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            const Color c = image->pixelColor(x, y);
            // Grey and white have equal channels and a spread of 0; a yellow of (1, 0.8, 0.2) has
            // 0.8 and counts. Faint pixels are left out by their alpha.
            const double spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            if (c.a < 0.5 || spread < 0.3) continue;
            // x is in pixels and plain.width in points, hence the factor 2, the scale the context
            // was created with.
            ++(x < plain.width * 2 ? colourLeft : colourRight);
        }
    EXPECT_EQ(colourLeft, 0);
    EXPECT_GT(colourRight, 200);
}

TEST_F(TextLayoutTest, LineLimitsAndTruncation) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    // An expectLines of -1 means that all natural lines are shown. The word-wrap row with two
    // lines is truncated without an ellipsis, the row with a height of 40 has no line limit and is
    // cut by height alone, and the last has no width, so its single line runs on uncut.
    struct Case {
        int lines;
        LineBreakMode mode;
        Size limit;
        int expectLines;
        bool truncated;
    } cases[] = {
        {0, LineBreakMode::WordWrap, {120, 0}, -1, false},
        {2, LineBreakMode::TruncateTail, {120, 0}, 2, true},
        {1, LineBreakMode::TruncateTail, {120, 0}, 1, true},
        {1, LineBreakMode::TruncateHead, {120, 0}, 1, true},
        {1, LineBreakMode::TruncateMiddle, {120, 0}, 1, true},
        {1, LineBreakMode::Clip, {120, 0}, 1, true},
        {2, LineBreakMode::WordWrap, {120, 0}, 2, true},
        {0, LineBreakMode::TruncateTail, {120, 40}, 2, true},
        {1, LineBreakMode::TruncateTail, {0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        auto l = TextLayout::make(text, styleOf(15, c.lines, c.mode), c.limit);
        SCOPED_TRACE(testing::Message() << "lines " << c.lines << " mode " << int(c.mode));
        if (c.expectLines > 0) {
            EXPECT_EQ(l->lineCount(), c.expectLines);
        } else {
            EXPECT_EQ(l->lineCount(), l->naturalLineCount());
        }
        EXPECT_EQ(l->isTruncated(), c.truncated);
        // A limit of 0 is no limit, so there is nothing to compare with.
        if (c.limit.width > 0) {
            EXPECT_LE(l->size().width, c.limit.width + 1e-9);
        }
        if (c.limit.height > 0) {
            EXPECT_LE(l->size().height, c.limit.height + 1e-9);
        }
    }
    // Explicit line breaks count against the limit too.
    auto l = TextLayout::make("一\n二\n三", styleOf(15, 2, LineBreakMode::TruncateTail), {200, 0});
    // Three short paragraphs fit the width easily; the line limit alone drops the third.
    EXPECT_EQ(l->lineCount(), 2);
    EXPECT_TRUE(l->isTruncated());
}

TEST_F(TextLayoutTest, TwoLinesAreTallerThanOneAndSpacingAddsBetweenLines) {
    const Size one = TextLayout::measure("第一行", styleOf(16), {});
    const Size two = TextLayout::measure("第一行\n第二行", styleOf(16), {});
    EXPECT_GT(two.height, one.height * 1.9);
    TextStyle spaced = styleOf(16);
    spaced.lineSpacing = 12;
    // Two lines have one gap, so the 12 points are added once.
    EXPECT_NEAR(TextLayout::measure("第一行\n第二行", spaced, {}).height, two.height + 12, 0.5);
    // Pango itself gives an empty text one line of the font's height; the layout must report zero
    // instead.
    EXPECT_EQ(TextLayout::measure("", styleOf(16), {}), Size{});
}

TEST_F(TextLayoutTest, AttributedRunsChangeMetricsWhereTheyApply) {
    AttributedString s("21kg");
    // The range is a location and a length: it covers "kg", which shrinks from 21 to 12 points.
    s.addAttributes({.font = Font::named("HelveticaNeue", 12)}, {2, 2});
    const Size mixed = TextLayout::measure(s, styleOf(21), {});
    const Size big = TextLayout::measure("21kg", styleOf(21), {});
    EXPECT_LT(mixed.width, big.width);
    // A paragraph style in the string wins over the style's spacing.
    AttributedString para("甲\n乙", {.paragraph = ParagraphStyle{.lineSpacing = 12}});
    // Again one gap between two lines, this time with the spacing taken from the string.
    EXPECT_NEAR(TextLayout::measure(para, styleOf(15), {}).height,
                TextLayout::measure("甲\n乙", styleOf(15), {}).height + 12, 0.5);
}

TEST_F(TextLayoutTest, AMeasurementIsTheLaidOutSizeWhetherOrNotALayoutIsKept) {
    AttributedString mixed("21kg 体重");
    mixed.addAttributes({.font = Font::named("HelveticaNeue", 12)}, {2, 2});
    std::string longText;
    // Long enough to take several lines at each width below, so the height and line limits really
    // cut it.
    for (int i = 0; i < 12; ++i) longText += "周末的比赛大家准时到场，see you there. ";
    struct Case {
        AttributedString text;
        TextStyle style;
        Size limit;
    };
    const Case cases[] = {
        {AttributedString(longText), styleOf(13), {327, 1000}},
        {AttributedString(longText), styleOf(13), {272, 60}},  // cut by the height
        {AttributedString(longText), styleOf(13, 2, LineBreakMode::TruncateTail), {200, 0}},
        {AttributedString(longText), styleOf(13, 1, LineBreakMode::Clip), {100, 0}},
        {mixed, styleOf(21), {}},
        {AttributedString(""), styleOf(13), {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.string().substr(0, 12) + " " + std::to_string(c.limit.width));
        // Emptied so that the first measurement has to build a layout; the second then finds the
        // size it kept.
        TextLayout::clearCache();
        const Size cold = TextLayout::measure(c.text, c.style, c.limit);
        EXPECT_EQ(TextLayout::measure(c.text, c.style, c.limit), cold);  // from the size kept
        // Emptied again so that make() builds anew and the measurement after it can be answered
        // only from that layout, not from the earlier size.
        TextLayout::clearCache();
        const Size laidOut = TextLayout::make(c.text, c.style, c.limit)->size();
        EXPECT_EQ(TextLayout::measure(c.text, c.style, c.limit), laidOut);  // from the layout kept
        // Bit for bit, not merely close.
        EXPECT_EQ(std::memcmp(&cold, &laidOut, sizeof cold), 0);
    }
}

TEST_F(TextLayoutTest, CachesPerInputAndIsSafeAcrossThreads) {
    TextLayout::clearCache();
    auto a = TextLayout::make("缓存", styleOf(15), {100, 0});
    // Compares the pointers: a hit returns the very same layout, not an equal one.
    EXPECT_EQ(TextLayout::make("缓存", styleOf(15), {100, 0}), a);
    EXPECT_NE(TextLayout::make("缓存", styleOf(15), {101, 0}), a);
    TextStyle red = styleOf(15);
    red.color = Color::red();
    EXPECT_NE(TextLayout::make("缓存", red, {100, 0}), a);
    // One entry each for width 100, width 101 and the red text; the repeated call added none.
    EXPECT_EQ(TextLayout::cacheSize(), 3u);

    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes its own element, so the vector needs
    // no lock.
    std::vector<double> widths(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // 200 rounds over 50 texts bring each text up four times in a thread, which mixes
            // misses and hits. The last round is 199, and 199 % 50 is 49, so all threads end on
            // the same text and must end with the same width.
            for (int i = 0; i < 200; ++i)
                widths[t] = TextLayout::measure("线程 " + std::to_string(i % 50), styleOf(13), {}).width;
        });
    // The widths may be read only after all threads have finished.
    for (auto& th : threads) th.join();
    for (double w : widths) EXPECT_EQ(w, widths[0]);
}

}  // namespace
}  // namespace ui
