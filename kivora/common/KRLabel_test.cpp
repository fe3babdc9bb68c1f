/*
 * Pins down the label factories and the text measuring. Expected sizes come from the layout engine
 * itself, not from fixed numbers, so the tests do not depend on the exact metrics of a font. What
 * is checked is the relation between results: which style was measured, how much the spacing adds
 * and at which size the shrinking stops.
 */
#include "kivora/common/KRLabel.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Screen.h"
#include "ui/TextLayout.h"

namespace {

class KRLabelTest : public uitest::Fixture {};

TEST_F(KRLabelTest, FontFactoryInsetsOnlyALeftAlignedLabelAtTheLeftEdge) {
    struct Case {
        ui::Rect frame;
        ui::TextAlignment alignment;
        ui::Rect placed;
    };
    // The first two rows meet both conditions for the inset, and show that y plays no part. Each
    // of the other three breaks one condition and must keep its frame.
    const std::vector<Case> cases = {
        {{0, 0, 100, 20}, ui::TextAlignment::Left, {10, 0, 90, 20}},
        {{0, 5, 100, 20}, ui::TextAlignment::Left, {10, 5, 90, 20}},
        {{0, 0, 100, 20}, ui::TextAlignment::Center, {0, 0, 100, 20}},
        {{0, 0, 100, 20}, ui::TextAlignment::Right, {0, 0, 100, 20}},
        {{5, 0, 100, 20}, ui::TextAlignment::Left, {5, 0, 100, 20}},
    };
    const ui::Font font = *ui::Font::named("HelveticaNeue", 13);
    for (const auto& c : cases) {
        auto label = setLabelWithFrame(c.frame, font, "队名", ui::Color::white(), c.alignment);
        EXPECT_EQ(label->frame(), c.placed);
        EXPECT_EQ(label->font(), font);
        EXPECT_EQ(label->text(), "队名");
        EXPECT_EQ(label->textColor(), ui::Color::white());
        EXPECT_EQ(label->textAlignment(), c.alignment);
        // Of the three factories, only the one taking a font and a plain string turns touches on.
        EXPECT_TRUE(label->isUserInteractionEnabled());
    }
}

TEST_F(KRLabelTest, SizeAndAttributedFactoriesKeepTheFrame) {
    auto sized = setLabelWithFrame({0, 0, 100, 20}, 15, "abc", ui::Color::red(), ui::TextAlignment::Left);
    // Left-aligned at x 0, the very case the font factory would inset, yet the frame stays as
    // given here.
    EXPECT_EQ(sized->frame(), (ui::Rect{0, 0, 100, 20}));
    EXPECT_EQ(sized->font(), ui::Font::systemFont(15));
    EXPECT_EQ(sized->text(), "abc");

    ui::TextAttributes bold;
    bold.font = ui::Font::boldSystemFont(20);
    const ui::AttributedString text("12 分", bold);
    auto attributed = setLabelWithFrame({0, 0, 100, 20}, ui::Font::systemFont(12), text, ui::Color::blue(),
                                        ui::TextAlignment::Left);
    EXPECT_EQ(attributed->frame(), (ui::Rect{0, 0, 100, 20}));
    EXPECT_EQ(attributed->text(), "12 分");
    // The text's own bold 20-point font survives, although the label itself was given the 12-point
    // system font.
    EXPECT_EQ(attributed->attributedText().attributesAt(0).font, ui::Font::boldSystemFont(20));
    EXPECT_EQ(attributed->font(), ui::Font::systemFont(12));
    EXPECT_EQ(attributed->textColor(), ui::Color::blue());
}

TEST_F(KRLabelTest, AdaptedSizeIsTheLayoutsTruncatedMeasure) {
    const std::string text = "一段很长很长的说明文字，需要折成好几行才能放得下，而且还要更长一些。";
    ui::Label label;
    label.setFont(ui::Font::systemFont(14));
    label.setText(text);
    ui::TextStyle style;
    style.font = ui::Font::systemFont(14);
    style.lineBreakMode = ui::LineBreakMode::TruncateTail;
    // Covers a free height, a height that cuts the text off, one long line, and no limit on either
    // axis. The height check in the loop skips the bounds where 0 means unlimited.
    for (ui::Size bound : {ui::Size{100, 0}, ui::Size{100, 30}, ui::Size{1000, 20}, ui::Size{0, 0}}) {
        const ui::Size got = getAdaptedSize(label, bound);
        EXPECT_EQ(got, ui::TextLayout::measure(text, style, bound));
        if (bound.height > 0) {
            EXPECT_LE(got.height, bound.height);
        }
    }
    // At the same width, the 30-point height limit must really drop lines, or the truncation would
    // go untested.
    EXPECT_LT(getAdaptedSize(label, {100, 30}).height, getAdaptedSize(label, {100, 0}).height);
}

TEST_F(KRLabelTest, SpacedMeasureMakesTheLabelMultiLineWithTwelvePointSpacing) {
    const std::string text = "第一行的文字比较长，一定会在屏幕宽度之内折到第二行去，然后还有第三行的内容。";
    ui::Label label;
    label.setText(text);
    const ui::Font font = *ui::Font::named("HelveticaNeue", 30);
    const ui::Size size = getAdaptedStringRectWithFont(label, font, 15);
    // The font came in at 30 points; the separate size of 15 wins.
    EXPECT_EQ(label.font(), font.withSize(15));
    EXPECT_EQ(label.numberOfLines(), 0);
    EXPECT_TRUE(label.hasAttributedText());
    ASSERT_TRUE(label.attributedText().paragraphStyle());
    EXPECT_EQ(label.attributedText().paragraphStyle()->lineSpacing, 12);

    ui::TextStyle plain;
    plain.font = font.withSize(15);
    const double width = ui::Screen::main().bounds().width() - 40;
    const auto unspaced = ui::TextLayout::make(text, plain, {width, 3000});
    // The text has to wrap, since with a single line there would be no spacing to measure.
    ASSERT_GT(unspaced->lineCount(), 1);
    EXPECT_LE(size.width, width);
    // Spacing lies between lines and not after the last one: three lines add 24 points, not 36.
    // The tolerance of 1 leaves room for rounding in the layout.
    EXPECT_NEAR(size.height, unspaced->size().height + 12 * (unspaced->lineCount() - 1), 1);

    // Measures the same label again in a narrower column, so the text takes more lines and grows
    // taller.
    const ui::Size narrow = getAdaptedStringRectWithFont(label, font, 15, 120.0f);
    EXPECT_LE(narrow.width, 120);
    EXPECT_GT(narrow.height, size.height);
}

TEST_F(KRLabelTest, ShrinkToFitStopsAtTheFirstSizeThatFitsAndNeverBelowEleven) {
    const std::string text = "Kivora United Football Club";
    // Width of the text on one line at a given size, measured with the same 1000-point bound as
    // the shrinking uses.
    auto widthAt = [&](double points) {
        ui::TextStyle style;
        style.font = ui::Font::systemFont(points);
        return ui::TextLayout::measure(text, style, {1000, 0}).width;
    };
    // Halfway between the widths at 14 and 15 points, so 15 is too wide and 14 fits whatever the
    // font's metrics are. Starting from 16, the font steps to 15 and stops at 14.
    ui::Label label({0, 0, (widthAt(14) + widthAt(15)) / 2, 30});
    label.setText(text);
    label.setFont(ui::Font::systemFont(16));
    getAdaptedLabelFont(label);
    EXPECT_EQ(label.font().pointSize(), 14);

    // The label still holds 14 from the run above, so the starting size is set afresh. From 16.7
    // the steps are 15 and 14, never 15.7.
    label.setFont(ui::Font::systemFont(16.7));
    getAdaptedLabelFont(label);
    EXPECT_EQ(label.font().pointSize(), 14) << "the fraction is dropped on the first step";

    // Far too narrow for the text at 11 points, so both runs on this label end at the limit and
    // not at a fit.
    ui::Label tight({0, 0, 20, 30});
    tight.setText(text);
    tight.setFont(ui::Font::systemFont(10));
    getAdaptedLabelFont(tight);
    EXPECT_EQ(tight.font().pointSize(), 11) << "a small label that does not fit ends at 11";

    // Goes down point by point from 30 to 12, then takes the closing step to 11.
    tight.setFont(ui::Font::systemFont(30));
    getAdaptedLabelFont(tight);
    EXPECT_EQ(tight.font().pointSize(), 11);

    // Text that fits from the start keeps its font unchanged.
    ui::Label roomy({0, 0, 1000, 30});
    roomy.setText(text);
    roomy.setFont(ui::Font::systemFont(16));
    getAdaptedLabelFont(roomy);
    EXPECT_EQ(roomy.font().pointSize(), 16);
}

}  // namespace
