/*
 * Checks the cell's geometry and its child views through the public interface. The fixture builds
 * a 320 by 60 cell with text already laid out, so the expected frames follow from that size and
 * the margins. Tests that change the accessory call layoutIfNeeded before reading frames, while
 * the selection test reads its result directly.
 */
#include "ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

using ui::Rect;
using ui::TableViewCellStyle;

class TableViewCellTest : public uitest::Fixture {
protected:
    std::shared_ptr<ui::TableViewCell> cell(TableViewCellStyle style, bool withImage = false) {
        auto c = ui::make<ui::TableViewCell>(style, "id");
        c->setFrame({0, 0, 320, 60});
        c->textLabel()->setText("Title");
        // The Default style returns nullptr here, which lets one helper serve all four styles.
        if (auto* d = c->detailTextLabel()) d->setText("Detail");
        if (withImage) c->imageView()->setImage(ui::Image::filled({30, 30}, ui::Color::red()));
        c->layoutIfNeeded();
        return c;
    }
    // Looks at direct children by identity, so a view nested inside the content view does not
    // count.
    static bool contains(const ui::View& parent, const ui::View* child) {
        return std::any_of(parent.subviews().begin(), parent.subviews().end(),
                           [&](const auto& v) { return v.get() == child; });
    }
};

TEST_F(TableViewCellTest, TheStandardPartsSitWhereTheStyleSays) {
    auto plain = cell(TableViewCellStyle::Default);
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    // The width is 320 less a margin of 15 on both sides.
    EXPECT_EQ(plain->textLabel()->frame(), (Rect{15, 0, 290, 60}));

    auto pictured = cell(TableViewCellStyle::Default, true);
    EXPECT_EQ(pictured->imageView()->frame(), (Rect{15, 15, 30, 30}));
    EXPECT_EQ(pictured->textLabel()->frame().x(), 60) << "text starts after the image";

    auto subtitle = cell(TableViewCellStyle::Subtitle);
    const Rect t = subtitle->textLabel()->frame(), d = subtitle->detailTextLabel()->frame();
    EXPECT_EQ(d.y(), t.maxY());
    EXPECT_EQ(d.x(), t.x());
    // The space above the title should equal the space below the detail; the tolerance allows for
    // rounding in the halved remainder.
    EXPECT_NEAR(t.minY(), 60 - d.maxY(), 1e-9) << "the pair is centred";

    auto value1 = cell(TableViewCellStyle::Value1);
    const Rect v1 = value1->detailTextLabel()->frame();
    // The right edge is the cell width of 320 less the margin of 15.
    EXPECT_EQ(v1.maxX(), 305);
    EXPECT_EQ(v1.width(), value1->detailTextLabel()->sizeThatFits({0, 0}).width);
    EXPECT_LE(value1->textLabel()->frame().maxX(), v1.x());

    auto value2 = cell(TableViewCellStyle::Value2);
    EXPECT_EQ(value2->textLabel()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(value2->detailTextLabel()->frame().x(), value2->textLabel()->frame().maxX() + 6);
}

TEST_F(TableViewCellTest, AnAccessoryNarrowsTheContentAndAViewReplacesTheMark) {
    auto c = cell(TableViewCellStyle::Default);
    EXPECT_EQ(c->contentView().frame().width(), 320);
    c->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    c->layoutIfNeeded();
    const double narrowed = c->contentView().frame().width();
    EXPECT_LT(narrowed, 320);

    auto custom = ui::make<ui::View>(Rect{0, 0, 50, 20});
    c->setAccessoryView(custom);
    c->layoutIfNeeded();
    // The view keeps its own size and is centred: (60 - 20) / 2 = 20.
    EXPECT_EQ(custom->frame(), (Rect{320 - 15 - 50, 20, 50, 20}));
    EXPECT_EQ(c->contentView().frame().maxX(), custom->frame().x() - 5);
    // Clearing the view alone would bring back the disclosure mark, so the type is reset too
    // before the full width is expected.
    c->setAccessoryView(nullptr);
    c->setAccessoryType(ui::TableViewCellAccessoryType::None);
    c->layoutIfNeeded();
    EXPECT_FALSE(contains(*c, custom.get()));
    EXPECT_EQ(c->contentView().frame().width(), 320);
}

TEST_F(TableViewCellTest, SelectionShowsTheSelectedBackgroundUnlessTheStyleIsNone) {
    auto c = cell(TableViewCellStyle::Default);
    auto selectedBackground = ui::make<ui::View>();
    c->setSelectedBackgroundView(selectedBackground);
    // Setting the view does not show it while the cell is neither selected nor highlighted.
    EXPECT_FALSE(contains(*c, selectedBackground.get()));
    c->setSelected(true);
    EXPECT_TRUE(contains(*c, selectedBackground.get()));
    // No layout runs in between, so this checks the frame given at the moment of insertion.
    EXPECT_EQ(selectedBackground->frame(), c->bounds());
    c->setSelected(false);
    c->setHighlighted(true);
    EXPECT_TRUE(contains(*c, selectedBackground.get()));
    c->prepareForReuse();
    EXPECT_FALSE(c->isHighlighted());
    EXPECT_FALSE(contains(*c, selectedBackground.get()));

    c->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    c->setSelected(true);
    // The state is still recorded when the style hides its look.
    EXPECT_TRUE(c->isSelected());
    EXPECT_FALSE(contains(*c, selectedBackground.get()));
}

}  // namespace
