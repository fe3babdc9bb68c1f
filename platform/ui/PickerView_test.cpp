/*
 * Pickers are driven here by small in-memory models that act as both data source and delegate. The
 * shared model counts the labels it makes and the views it is offered, which lets the tests tell
 * recycling from creation, and it records the picks reported to it. Changes are mostly checked
 * through viewForRow and the selection getters, which bring the picker up to date before
 * answering. Tests that need other sizes or title rows build their own picker and model.
 */
#include "ui/PickerView.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {
namespace {

// Two wheels (years and months) whose rows are labels that reuse the offered view.
struct YearMonth : PickerViewDataSource, PickerViewDelegate {
    int years = 100;
    // Counts labels made by this model; offered counts the calls that came with a view to reuse.
    int created = 0;
    int offered = 0;
    std::vector<std::pair<int, int>> selected;
    // When false, the model ignores the offered view and makes a new label for every request.
    bool reuse = true;

    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int c) override { return c == 0 ? years : 12; }
    std::optional<double> rowHeightForComponent(PickerView&, int) override { return 60; }
    std::optional<double> widthForComponent(PickerView& p, int) override { return p.bounds().width() / 2; }
    std::shared_ptr<View> viewForRow(PickerView&, int row, int c, std::shared_ptr<View> reusing) override {
        if (reusing) ++offered;
        auto label = reuse ? std::dynamic_pointer_cast<Label>(reusing) : nullptr;
        if (!label) {
            label = make<Label>();
            ++created;
        }
        // Years run backwards from row 0, so row 99 reads 1927; months read 1 to 12.
        label->setText(std::to_string(c == 0 ? 2026 - row : row + 1));
        return label;
    }
    void didSelectRow(PickerView&, int row, int c) override { selected.emplace_back(row, c); }
};

class PickerViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        // The base fixture is set up first; the picker then gets its model and a first layout, so
        // every test starts with row 0 of both wheels selected and shown.
        Fixture::SetUp();
        picker->setDataSource(model);
        picker->setDelegate(model);
        picker->layoutIfNeeded();
    }
    static int shownRows(PickerView& p, int component) {
        int n = 0;
        // Asks for every row, not just those near the selection, so a view left behind far off
        // would be counted too. The comparison adds 1 for each row that has a view.
        for (int row = 0; row < p.numberOfRowsInComponent(component); ++row) n += p.viewForRow(row, component) != nullptr;
        return n;
    }
    // Held here because the picker keeps just weak pointers to its source and delegate; without
    // this owner it would have no wheels.
    std::shared_ptr<YearMonth> model = std::make_shared<YearMonth>();
    std::shared_ptr<PickerView> picker = make<PickerView>(Rect{0, 0, 320, 216});
};

TEST_F(PickerViewTest, OnlyRowsOnTheWheelExistAndScrolledOffOnesAreReused) {
    // 216 points of 60-point rows: the selected row and two on either side at most.
    const int shown = shownRows(*picker, 0) + shownRows(*picker, 1);
    // With row 0 selected there is nothing above it, so each wheel holds rows 0, 1 and 2.
    EXPECT_EQ(shown, 6) << "rows 0-2 of each wheel";
    EXPECT_EQ(model->created, shown);
    // Rows 1 and 2 each need one more label, bringing the year wheel to five. From row 3 to row 97
    // each step retires one view and offers it to the row coming in, 95 offers in all; the last
    // two steps bring in no row.
    for (int row = 1; row < 100; ++row) {
        picker->selectRow(row, 0, true);
        picker->layoutIfNeeded();
    }
    EXPECT_EQ(shownRows(*picker, 0), 3) << "rows 98 and 99 around 99";
    EXPECT_LE(model->created, 5 + 3) << "a year wheel never holds more than five rows at once";
    EXPECT_GT(model->offered, 90);
    auto* label = dynamic_cast<Label*>(picker->viewForRow(99, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "1927");
    EXPECT_EQ(label->frame().height(), 60);
    EXPECT_EQ(picker->viewForRow(0, 0), nullptr);
}

TEST_F(PickerViewTest, FiveRowsAtMostWithTheSelectedOneCentredUnderTheBand) {
    // The row count on either side is rounded up, then capped. For 417 points and rows of 60 that
    // is (6.95 - 1) / 2 = 2.975, rounded up to 3 and cut to 2.
    const struct {
        double height, rowHeight;
        int selected;
        std::vector<int> shown;
    } cases[] = {
        {216, 32, 50, {48, 49, 50, 51, 52}},
        {417, 60, 50, {48, 49, 50, 51, 52}},  // room for seven: still five
        {333, 50, 0, {0, 1, 2}},              // the first row in the middle, nothing above it
        {100, 60, 99, {98, 99}},              // the next rows would lie wholly outside
    };
    for (const auto& c : cases) {
        struct Rows : PickerViewDataSource, PickerViewDelegate {
            double rowHeight = 0;
            int numberOfComponents(PickerView&) override { return 1; }
            int numberOfRowsInComponent(PickerView&, int) override { return 100; }
            std::optional<double> rowHeightForComponent(PickerView&, int) override { return rowHeight; }
            std::optional<std::string> titleForRow(PickerView&, int row, int) override { return std::to_string(row); }
        };
        auto rows = std::make_shared<Rows>();
        rows->rowHeight = c.rowHeight;
        auto p = make<PickerView>(Rect{0, 0, 200, c.height});
        p->setDataSource(rows);
        p->setDelegate(rows);
        // The source has to be set before this, since a picker without wheels refuses the
        // selection.
        p->selectRow(c.selected, 0, false);
        p->layoutIfNeeded();
        std::vector<int> shown;
        for (int row = 0; row < 100; ++row)
            if (p->viewForRow(row, 0)) shown.push_back(row);
        EXPECT_EQ(shown, c.shown) << c.height << " / " << c.rowHeight;
        EXPECT_TRUE(p->clipsToBounds());

        const Rect band = p->selectionBand().frame();
        const Rect middle = p->viewForRow(c.selected, 0)->frame();
        EXPECT_EQ(band, (Rect{0, (c.height - c.rowHeight) / 2, 200, c.rowHeight})) << c.height;
        // The row's frame is relative to its wheel and the band's to the picker; they can be
        // compared because a wheel starts at y = 0.
        EXPECT_EQ(middle.minY(), band.minY());
        EXPECT_EQ(middle.height(), band.height());
        // Two lines on the band's edges.
        const auto& lines = p->selectionBand().subviews();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->frame().minY(), 0);
        // Measured inside the band, so its bottom edge is the row height whatever the picker's
        // height.
        EXPECT_EQ(lines[1]->frame().maxY(), c.rowHeight);
        // The band lies over the rows, yet a finger on it reaches the wheel below.
        EXPECT_EQ(p->subviews().back().get(), &p->selectionBand());
        EXPECT_NE(p->hitTest(band.center()), &p->selectionBand());
    }
}

TEST_F(PickerViewTest, ReloadOffersTheOldViewsAgain) {
    // Six labels from the first layout: three per wheel.
    const int before = model->created;
    model->offered = 0;
    picker->reloadAllComponents();
    picker->layoutIfNeeded();
    EXPECT_EQ(model->created, before);
    // Reloading pools all six views, and each of the six rows laid out again is offered one of
    // them.
    EXPECT_EQ(model->offered, before);
    // A delegate that makes new views anyway is obeyed.
    model->reuse = false;
    picker->reloadComponent(1);
    picker->layoutIfNeeded();
    // Wheel 1 alone was reloaded, so its three rows get new labels and the year wheel keeps its
    // own.
    EXPECT_EQ(model->created, before + shownRows(*picker, 1));
}

TEST_F(PickerViewTest, SelectionIsSilentForCodeAndRefusedOutOfRange) {
    picker->selectRow(35, 0, false);
    picker->selectRow(6, 1, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 35);
    EXPECT_EQ(picker->selectedRowInComponent(1), 6);
    EXPECT_TRUE(model->selected.empty());
    // A row below zero, one past the end of each wheel, then a component past the end and one
    // below zero.
    for (auto [row, component] : {std::pair{-1, 0}, std::pair{100, 0}, std::pair{12, 1}, std::pair{0, 2}, std::pair{0, -1}}) {
        picker->selectRow(row, component, false);
        EXPECT_FALSE(picker->pickRow(row, component));
    }
    EXPECT_EQ(picker->selectedRowInComponent(0), 35);
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_TRUE(picker->pickRow(3, 1));
    // One entry in the list shows both that the pick was reported and that the refused picks and
    // plain selections before it were not.
    EXPECT_EQ(model->selected, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(PickerViewTest, FewerRowsAfterReloadMoveTheSelectionToTheLast) {
    picker->selectRow(80, 0, false);
    model->years = 10;
    picker->reloadComponent(0);
    // The count is fetched again by this query, with no layout in between, and the selection drops
    // from 80 to min(80, 9) = 9.
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
    model->years = 0;
    picker->reloadAllComponents();
    // An empty wheel reports -1 rather than its stored index of 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    // This layout takes the views still on the wheels from before the reload out of the shown
    // rows.
    picker->layoutIfNeeded();
    EXPECT_EQ(shownRows(*picker, 0), 0);
}

TEST_F(PickerViewTest, TitleRowsAreLabelsWithTheDelegatesTitles) {
    struct Titles : PickerViewDataSource, PickerViewDelegate {
        int numberOfComponents(PickerView&) override { return 1; }
        int numberOfRowsInComponent(PickerView&, int) override { return 16; }
        std::optional<std::string> titleForRow(PickerView&, int row, int) override { return std::to_string(row); }
    };
    auto titles = std::make_shared<Titles>();
    auto p = make<PickerView>(Rect{0, 0, 100, 216});
    p->setDataSource(titles);
    p->setDelegate(titles);
    p->selectRow(15, 0, false);
    // No explicit layout is needed, as viewForRow performs the pending one.
    auto* label = dynamic_cast<Label*>(p->viewForRow(15, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "15");
    // This model gives neither height nor width, so the default height applies and the single
    // wheel takes the full 100 points.
    EXPECT_EQ(p->rowHeightForComponent(0), PickerView::kDefaultRowHeight);
    EXPECT_EQ(p->widthForComponent(0), 100);
}

}  // namespace
}  // namespace ui
