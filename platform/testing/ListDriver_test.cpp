/*
 * Checks the list driver on a table of 100 rows placed straight in a plain root view, with no
 * window. Each cell shows its row number, so a look-up by text can be checked against an index
 * path, and the delegate keeps a record of selections that shows which taps got through. The last
 * test sends its own touches to a rotated, paging table and moves the clock on before it reads
 * where the table came to rest.
 */
#include "testing/ListDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TouchDispatcher.h"

namespace {

using ui::IndexPath;
using ui::Rect;
using uitest::ListDriver;

// Serves as both data source and delegate. The section is ignored in the row count, and `selected`
// keeps the taps in the order they came.
struct Numbers : ui::TableViewDataSource, ui::TableViewDelegate {
    int rows = 100;
    std::vector<IndexPath> selected;
    int numberOfRows(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, const IndexPath& ip) override {
        // The identifier has to match the one registered in SetUp.
        auto cell = t.dequeueReusableCell("n", ip);
        cell->textLabel()->setText("row " + std::to_string(ip.row));
        return cell;
    }
    void didSelectRow(ui::TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

// Rotations leave rounding dust.
::testing::AssertionResult near(const Rect& a, const Rect& b) {
    // The four differences are added up, so the tolerance below is for the rectangle as a whole.
    const double d = std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) + std::abs(a.width() - b.width()) +
                     std::abs(a.height() - b.height());
    if (d < 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

// Holds the views and the data source for the length of a test. The base class is set up first,
// and the cell class is registered before the table gets its data source.
class ListDriverTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        table->registerClass<ui::TableViewCell>("n");
        table->setDataSource(numbers);
        table->setDelegate(numbers);
        root->addSubview(table);
    }
    std::shared_ptr<ui::View> root = ui::make<ui::View>(Rect{0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = ui::make<ui::TableView>(Rect{0, 0, 320, 480}, ui::TableViewStyle::Plain);
    std::shared_ptr<Numbers> numbers = std::make_shared<Numbers>();
};

TEST_F(ListDriverTest, FindsVisibleCellsByTheirTextOnly) {
    auto cell = ListDriver::findCell(*table, "row 3");
    ASSERT_TRUE(cell);
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 3}));
    EXPECT_EQ(ListDriver::findCell(*table, "row 60"), nullptr) << "not on screen";
    EXPECT_EQ(ListDriver::findCell(*table, "row"), nullptr) << "whole texts only";
}

TEST_F(ListDriverTest, SelectingBringsTheRowIntoViewAndMissingRowsAreRefused) {
    ASSERT_TRUE(ListDriver::selectRow(*table, {0, 60}));
    EXPECT_EQ(numbers->selected, (std::vector<IndexPath>{{0, 60}}));
    EXPECT_TRUE(ListDriver::findCell(*table, "row 60"));
    // Rows run from 0 to 99, so 100 is the first one refused.
    EXPECT_FALSE(ListDriver::selectRow(*table, {0, 100}));
    EXPECT_FALSE(ListDriver::selectRow(*table, {1, 0}));
    EXPECT_FALSE(ListDriver::swipeToDelete(*table, {0, -1}));
    // The refused calls must not have tapped any other row.
    EXPECT_EQ(numbers->selected.size(), 1u);
}

// A table turned a quarter to the left lists its rows from left to right; a finger moving left
// on screen pages it on.
TEST_F(ListDriverTest, ASidewaysTablePagesWithAScreenDrag) {
    const Rect strip{0, 100, 320, 80};
    table->setTransform(ui::AffineTransform::rotation(-std::numbers::pi / 2));
    // Width and height are swapped because the table is turned: bounds 80 wide and 320 high cover
    // the strip of 320 by 80 on screen.
    table->setBounds({0, 0, strip.height(), strip.width()});
    table->setCenter(strip.center());
    table->setPagingEnabled(true);
    // A page is 320 long in the table's own axis, so it holds four rows of 80.
    table->setRowHeight(80);
    root->layoutIfNeeded();
    EXPECT_TRUE(near(table->frame(), strip));

    auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_TRUE(near(first->convertRectTo(first->bounds(), nullptr), Rect{0, 100, 80, 80}));

    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(*root, {300, 140});
    // Ten moves take the finger 200 to the left, from 300 to 100, which is more than half a page.
    // The repeated move after the loop brings it to rest before the lift.
    for (int x = 280; x >= 100; x -= 20) dispatcher.touchMoved(touch, {static_cast<double>(x), 140});
    dispatcher.touchMoved(touch, {100, 140});
    dispatcher.touchEnded(touch);
    // Paging ends on the clock, so the offset is read only after this time has passed.
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(table->contentOffset().y, 320);
    // An offset of 320 with rows of 80 puts row 4 first.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 4}));
    // A drag must not count as a tap on the row where it began.
    EXPECT_TRUE(numbers->selected.empty());
}

}  // namespace
