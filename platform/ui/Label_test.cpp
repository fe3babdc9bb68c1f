/*
 * Exercises a label from the outside: set its text, font, line limit or frame, then check the
 * measured size, the chosen font or the pixels it draws. Measuring tests compare one answer with
 * another or with TextLayout, so they don't depend on exact glyph sizes. Drawing tests render a
 * layer to an image and look for pixels with non-zero alpha, which works because nothing but the
 * text is painted there.
 */
#include "ui/Label.h"

#include <cmath>

#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/TextLayout.h"

namespace ui {
namespace {

class LabelTest : public uitest::Fixture {};

const std::string kLong = "周末友谊赛在市体育中心举行，欢迎全体队员准时参加";

TEST_F(LabelTest, DefaultsAreOneLineOfSystemSeventeenBlackTextThatTakesNoTouches) {
    auto label = make<Label>();
    EXPECT_EQ(label->font(), Font::systemFont(17));
    EXPECT_EQ(label->textColor(), Color::black());
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->textAlignment(), TextAlignment::Left);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    // With no text the size is empty even though a width of 100 is offered. The zero height is no
    // limit: later tests pass it too and expect taller results.
    EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{0, 0}));
}

TEST_F(LabelTest, MoreLinesAllowedMakeAWrappingTextTaller) {
    auto label = make<Label>();
    label->setFont(*Font::named("HelveticaNeue", 15));
    label->setText(kLong);
    const Size one = label->sizeThatFits({120, 0});
    label->setNumberOfLines(2);
    const Size two = label->sizeThatFits({120, 0});
    // Zero lifts the line limit. The text has to need more than two lines at 120 points, or the
    // last height would equal the second one.
    label->setNumberOfLines(0);
    const Size all = label->sizeThatFits({120, 0});

    EXPECT_GT(two.height, one.height);
    EXPECT_GT(all.height, two.height);
    EXPECT_LE(two.width, 120);
    // The same measurement the app makes, rounded up.
    TextStyle style;
    style.font = *Font::named("HelveticaNeue", 15);
    style.numberOfLines = 2;
    style.lineBreakMode = LineBreakMode::TruncateTail;
    EXPECT_EQ(two.height, std::ceil(TextLayout::measure(kLong, style, {120, 0}).height));
}

// The rows of `image` that hold any ink, and whether every inked pixel lies inside `box` (pixels).
struct Ink {
    // -1 means no inked row was found, so callers check top before using the other fields.
    int top = -1, bottom = -1;
    bool inside = true;
};
Ink inkOf(const Image& image, const Rect& box) {
    Ink ink;
    // Rows are scanned downwards, so the first inked pixel fixes top and the last one seen leaves
    // bottom at the lowest inked row.
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixelColor(x, y).alpha8() == 0) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            // The pixel's centre is tested, so pixel 40 counts as 40.5. A box edge that falls
            // within a pixel then rejects it only when the centre lies outside.
            if (!box.contains({x + 0.5, y + 0.5})) ink.inside = false;
        }
    return ink;
}

TEST_F(LabelTest, ATwoLineLabelIsDrawnOnBothLinesWithinItsMeasuredSize) {
    auto canvas = make<View>(Rect{0, 0, 200, 200});
    auto label = make<Label>(Rect{20, 30, 120, 0});
    canvas->addSubview(label);
    label->setText(kLong);
    label->setNumberOfLines(2);
    label->sizeToFit();
    const double twoLines = label->frame().height();
    // The frame keeps its two-line height while one line is measured. The limit must go back to 2
    // before rendering, or the second-line check below would look at a one-line drawing.
    label->setNumberOfLines(1);
    EXPECT_LT(label->sizeThatFits({120, 0}).height, twoLines);
    label->setNumberOfLines(2);

    const double scale = 2;
    auto image = Renderer::render(canvas->layer(), scale);
    ASSERT_TRUE(image);
    const Rect f = label->frame();
    // The frame is in points and the image in pixels: at scale 2 the origin (20, 30) becomes pixel
    // (40, 60).
    const Ink ink = inkOf(*image, {f.x() * scale, f.y() * scale, f.width() * scale, f.height() * scale});
    ASSERT_GE(ink.top, 0) << "nothing drawn";
    EXPECT_TRUE(ink.inside);
    // Ink on the second line: well below the middle of the label.
    EXPECT_GT(ink.bottom, (f.y() + f.height() * 0.6) * scale);
}

TEST_F(LabelTest, AClippedLineThatFitsIsPlacedByItsAlignment) {
    // A text field's inner label clips: its number still sits in the middle of the field.
    const struct {
        TextAlignment alignment;
        // The centred case is compared with this value; for the two sides the expected centre is
        // worked out from the width of the ink.
        double centre;  // of the ink, in points
    } cases[] = {{TextAlignment::Left, 5}, {TextAlignment::Center, 50}, {TextAlignment::Right, 95}};
    for (const auto& c : cases) {
        auto label = make<Label>(Rect{0, 0, 100, 30});
        label->setFont(*Font::named("HelveticaNeue", 14));
        label->setLineBreakMode(LineBreakMode::Clip);
        label->setTextAlignment(c.alignment);
        label->setText("10");
        auto image = Renderer::render(label->layer(), 1);
        ASSERT_TRUE(image);
        int left = -1, right = -1;
        // Columns form the outer loop, so the first hit is the leftmost inked column and the last
        // hit the rightmost.
        for (int x = 0; x < image->pixelWidth(); ++x)
            for (int y = 0; y < image->pixelHeight(); ++y)
                if (image->pixelColor(x, y).alpha8() > 0) {
                    if (left < 0) left = x;
                    right = x;
                }
        ASSERT_GE(left, 0) << "nothing drawn";
        // Both end columns count: ink from 40 to 59 is 20 wide and has its centre at (40 + 59 + 1)
        // / 2 = 50.
        const double width = right - left + 1;
        const double expected = c.alignment == TextAlignment::Left    ? width / 2
                                : c.alignment == TextAlignment::Right ? 100 - width / 2
                                                                      : c.centre;
        // Two points of slack leave room for the blank space a font puts beside its digits.
        EXPECT_NEAR((left + right + 1) / 2.0, expected, 2) << static_cast<int>(c.alignment);
    }
}

TEST_F(LabelTest, ALineBreakInTheTextMakesTwoLinesWhenAllowed) {
    auto label = make<Label>();
    label->setText("你还未登录\n登录后查看");
    const double oneLine = label->sizeThatFits({0, 0}).height;
    label->setNumberOfLines(0);
    // A second line should come close to doubling the height; 1.5 proves it is there without
    // fixing the line spacing.
    EXPECT_GT(label->sizeThatFits({0, 0}).height, oneLine * 1.5);
}

TEST_F(LabelTest, SizeToFitWrapsTheTextTightly) {
    auto label = make<Label>(Rect{10, 20, 300, 100});
    label->setText("签到");
    label->sizeToFit();
    EXPECT_EQ(label->frame().origin, (Point{10, 20}));
    // The old size, 300 by 100, is the room the text was fitted into, so asking again with it must
    // give the same answer.
    EXPECT_EQ(label->frame().size, label->sizeThatFits({300, 100}));
    EXPECT_LT(label->frame().width(), 300);
}

TEST_F(LabelTest, AOneLineTextTooWideShrinksDownToTheMinimumScale) {
    auto label = make<Label>(Rect{0, 0, 50, 20});
    label->setFont(*Font::named("HelveticaNeue", 16));
    label->setText("12345.67元");
    EXPECT_EQ(label->displayFont().pointSize(), 16);  // not asked to shrink
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    const Font shrunk = label->displayFont();
    EXPECT_LT(shrunk.pointSize(), 16);
    // The floor is the set size times the minimum scale: 16 × 0.5 = 8.
    EXPECT_GE(shrunk.pointSize(), 8);
    TextStyle style;
    style.font = shrunk;
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::Clip;
    // Measuring the shrunk font separately, without passing the label's width, shows that the text
    // really fits in 50 points and wasn't just cut off.
    EXPECT_LE(TextLayout::measure(label->text(), style, {0, 0}).width, 50);

    label->setFrame({0, 0, 10, 20});  // cannot fit: stops at the minimum
    EXPECT_EQ(label->displayFont().pointSize(), 8);
    // Back to 16 once there is room: the scale is worked out from the font that was set, not from
    // the last shrunken one.
    label->setFrame({0, 0, 400, 20});
    EXPECT_EQ(label->displayFont().pointSize(), 16);
}

TEST_F(LabelTest, TextIsCentredVertically) {
    auto label = make<Label>(Rect{0, 0, 200, 100});
    label->setText("居中");
    const Rect r = label->textRectForBounds(label->bounds());
    EXPECT_NEAR(r.midY(), 50, 1e-9);
    EXPECT_GT(r.height(), 0);
}

TEST_F(LabelTest, PlainAndAttributedTextReplaceEachOther) {
    auto label = make<Label>();
    label->setTextColor(Color::rgb(199, 199, 199));
    label->setText("总场次：12");
    AttributedString plain = label->attributedText();
    EXPECT_EQ(plain.string(), "总场次：12");
    EXPECT_EQ(plain.attributesAt(0).color, Color::rgb(199, 199, 199));

    AttributedString rich("总场次：12");
    TextAttributes accent;
    accent.color = Color::rgb(139, 208, 227);
    // Four characters come before the digits, so the range of two starting at 4 colours just "12".
    rich.addAttributes(accent, {4, 2});
    label->setAttributedText(rich);
    EXPECT_TRUE(label->hasAttributedText());
    EXPECT_EQ(label->text(), "总场次：12");
    EXPECT_EQ(label->attributedText(), rich);
    label->setText("x");
    EXPECT_FALSE(label->hasAttributedText());
}

}  // namespace
}  // namespace ui
