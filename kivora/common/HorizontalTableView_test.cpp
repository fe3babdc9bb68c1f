/*
 * Checks the sideways table's geometry, row order and hit testing, then the look of the dark
 * search bar. Each test builds its own views, and Items feeds the table as both data source and
 * delegate. Positions are compared in the coordinates of the enclosing screen view, where the
 * table's quarter turn and the content's opposite turn have both been applied. Two of the tests
 * also write a picture of what they built.
 */
#include "kivora/common/HorizontalTableView.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TextField.h"

namespace {

class SmallWidgetsTest : public uitest::Fixture {};

// Compares side by side with a small tolerance, because rectangles that pass through a rotation by
// π/2 pick up rounding errors from its sine and cosine.
void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

// Four 80-point items; each row turns its text upright, as the rows of a sideways table do.
struct Items : ui::TableViewDataSource, ui::TableViewDelegate {
    // Four rows of 80 points add up to 320, the table's whole length, so every row is on show and
    // the test can ask for each cell.
    int numberOfRows(ui::TableView&, int) override { return 4; }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return 80; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& path) override {
        auto cell = ui::make<ui::TableViewCell>();
        // The cell lies 100 across and 80 along the table; its text stands as 80 × 100 on screen.
        auto text = ui::make<ui::Label>();
        text->setBounds({0, 0, 80, 100});
        // The middle of the 100 × 80 cell. Bounds of 80 × 100 turned a quarter about this point
        // cover the cell exactly.
        text->setCenter({50, 40});
        text->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
        text->setText("第" + std::to_string(path.row + 1) + "场");
        text->setTextColor(ui::Color::white());
        text->setTextAlignment(ui::TextAlignment::Center);
        cell->setBackgroundColor(path.row % 2 ? ui::Color::rgb(51, 50, 52) : ui::Color::rgb(0, 61, 78));
        cell->contentView().addSubview(text);
        return cell;
    }
};

TEST_F(SmallWidgetsTest, SidewaysTableCoversItsFrameWithRowsLeftToRight) {
    auto screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 300});
    auto table = ui::make<HorizontalTableView>(ui::Rect{10, 50, 320, 100}, ui::TableViewStyle::Plain);
    // The bounds keep the table's own unturned axes, so they show the swapped sides, while the
    // frame checked next is the box covered after the turn.
    EXPECT_EQ(table->bounds().size, (ui::Size{100, 320}));
    expectNear(table->frame(), {10, 50, 320, 100});
    EXPECT_TRUE(table->isPagingEnabled());
    EXPECT_FALSE(table->showsVerticalScrollIndicator());

    auto items = std::make_shared<Items>();
    table->setDataSource(items);
    table->setDelegate(items);
    screen->addSubview(table);
    // Rows are loaded and laid out before the lookups below, which need cells that exist and are
    // in place.
    table->reloadData();
    screen->layoutIfNeeded();

    // Row r covers x 10 + 80r to 10 + 80(r + 1) on screen, the full height of the frame.
    for (int r = 0; r < 4; ++r) {
        auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
        ASSERT_NE(cell, nullptr);
        expectNear(cell->convertRectTo(cell->bounds(), screen.get()), {10 + 80.0 * r, 50, 80, 100});
    }
    auto* text = uitest::find(*table, "第2场");
    ASSERT_NE(text, nullptr);
    // The second item starts at 10 + 80 = 90. The label's own 80 × 100 comes back unswapped
    // because the two turns cancel out.
    expectNear(text->convertRectTo(text->bounds(), screen.get()), {90, 50, 80, 100});
    EXPECT_TRUE(widget::writeShot(screen, "horizontal_table"));
    // A finger on the second item's place hits that row's content.
    auto* hit = uitest::tapAt(*screen, {10 + 80 + 40, 100});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOf(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).get()));
}

TEST_F(SmallWidgetsTest, SquareFrameKeepsItsPlace) {
    auto table = ui::make<HorizontalTableView>(ui::Rect{20, 30, 120, 120}, ui::TableViewStyle::Plain);
    expectNear(table->frame(), {20, 30, 120, 120});
    EXPECT_EQ(table->bounds().size, (ui::Size{120, 120}));
    // In a square the swapped sides look the same, so the direction is checked through the
    // transform: a counter-clockwise quarter turn takes (1, 0) to (0, -1), with y pointing down.
    EXPECT_TRUE(table->transform().apply(ui::Point{1, 0}).y < 0);
}

TEST_F(SmallWidgetsTest, DarkSearchBar) {
    auto bar = ui::make<KivoraSearchBar>(ui::Rect{0, 0, 375, 44});
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_EQ(bar->cancelButton().currentTitle(), "取消");
    EXPECT_EQ(bar->cancelButton().tintColor(), ui::Color::white());
    ASSERT_NE(bar->backgroundImage(), nullptr);
    // An alpha of 0 means the background image is there but lets what lies behind the bar show
    // through.
    EXPECT_EQ(bar->backgroundImage()->pixelColor(0, 0).a, 0);
    EXPECT_EQ(bar->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(bar->searchField().textColor(), ui::Color::white());
    EXPECT_EQ(bar->searchField().backgroundColor(), ui::Color::rgb(90, 90, 90));
    bar->setPlaceholder("搜索球场");
    EXPECT_TRUE(widget::writeShot(bar, "search_bar"));
}

}  // namespace
