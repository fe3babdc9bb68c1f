/*
 * Runs a table view against a scripted data source and delegate and checks what it asks for, where
 * it puts things and how it answers touches. The fixture puts a 320 by 480 table inside a root
 * view and hands it one `Source`, whose public fields set the answers and whose vectors log the
 * calls. A test changes those fields, then reloads or updates the table, lays it out and compares
 * the logs and rects. Most expected positions follow from rows 44 points high, the height used
 * when the delegate gives none.
 */
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "testing/ListDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableViewIndex.h"
#include "ui/Button.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TouchDispatcher.h"
#include "ui/Touch.h"

namespace {

using ui::IndexPath;
using ui::Rect;
using uitest::ListDriver;

// A cell that counts its trips through the reuse queue.
struct CountingCell : ui::TableViewCell {
    explicit CountingCell(std::string id = {}) : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(id)) {}
    int reuses = 0;
    void prepareForReuse() override {
        ui::TableViewCell::prepareForReuse();
        ++reuses;
    }
};

// Sections of rows named "s.r", dequeue-or-create cells, and a record of what the table asked.
struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
    // One entry per section, holding its row count; the size of the vector is the number of
    // sections.
    std::vector<int> rows{20};
    // Rows missing here fall through to `answerHeights`, and with that off to the table's own
    // height.
    std::map<IndexPath, double> heights;
    // An entry also makes viewForHeader return a view; a section without one gets neither a height
    // nor a view.
    std::map<int, double> headerHeights;
    std::vector<std::string> indexTitles;
    std::map<int, std::string> titles;
    bool editable = false;
    bool answerHeights = false;

    std::vector<IndexPath> asked;          // cellForRow
    std::vector<int> headersAsked;         // viewForHeader
    int cellsCreated = 0;
    std::vector<IndexPath> selected, deselected, committed;
    std::function<void(ui::TableView&, const IndexPath&)> onCell;
    std::function<void(ui::TableView&, const IndexPath&)> onCommit;

    using TableView = ui::TableView;
    int numberOfSections(TableView&) override { return static_cast<int>(rows.size()); }
    // `at` throws for a section that does not exist, so a table asking past the end fails the test
    // instead of reading stray memory.
    int numberOfRows(TableView&, int s) override { return rows.at(static_cast<std::size_t>(s)); }
    std::shared_ptr<ui::TableViewCell> cellForRow(TableView& t, const IndexPath& ip) override {
        // Logged before the hook runs, so a request still counts when the hook changes the table.
        asked.push_back(ip);
        if (onCell) onCell(t, ip);
        // "row" is not registered by the fixture, so this form gives null when the queue is empty
        // and a cell is made. `cellsCreated` then counts real constructions only.
        auto cell = t.dequeueReusableCell("row");
        if (!cell) {
            cell = ui::make<CountingCell>("row");
            ++cellsCreated;
        }
        // Set on both paths, because a dequeued cell was last used for another row.
        cell->textLabel()->setText(std::to_string(ip.section) + "." + std::to_string(ip.row));
        return cell;
    }
    std::optional<double> heightForRow(TableView&, const IndexPath& ip) override {
        if (auto h = heights.find(ip); h != heights.end()) return h->second;
        return answerHeights ? std::optional<double>(30) : std::nullopt;
    }
    std::optional<double> heightForHeader(TableView&, int s) override {
        if (auto h = headerHeights.find(s); h != headerHeights.end()) return h->second;
        return std::nullopt;
    }
    std::shared_ptr<ui::View> viewForHeader(TableView&, int s) override {
        headersAsked.push_back(s);
        // Null here leaves the header to titleForHeader: a section with a title and no entry gets
        // the table's own header view.
        return headerHeights.count(s) ? ui::make<ui::View>() : nullptr;
    }
    std::vector<std::string> sectionIndexTitles(TableView&) override { return indexTitles; }
    std::optional<std::string> titleForHeader(TableView&, int s) override {
        if (auto t = titles.find(s); t != titles.end()) return t->second;
        return std::nullopt;
    }
    // Row 0 is refused even when `editable` is on, which gives the swipe and editing tests a
    // locked row beside editable ones.
    bool canEditRow(TableView&, const IndexPath& ip) override { return editable && ip.row != 0; }
    // Only logs the commit; the row stays unless `onCommit` lowers the count and tells the table.
    void commitEditingStyle(TableView& t, ui::TableViewCellEditingStyle, const IndexPath& ip) override {
        committed.push_back(ip);
        if (onCommit) onCommit(t, ip);
    }
    void didSelectRow(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void didDeselectRow(TableView&, const IndexPath& ip) override { deselected.push_back(ip); }
};

class TableViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The table sits in a parent of the same size, so touches can be sent from the root and
        // recognisers can be attached around the table.
        root = ui::make<ui::View>(Rect{0, 0, 320, 480});
        table = ui::make<ui::TableView>(Rect{0, 0, 320, 480}, ui::TableViewStyle::Plain);
        root->addSubview(table);
        attach(table);
    }
    // One object plays both roles. Tests that build further tables call this again for each of
    // them.
    void attach(const std::shared_ptr<ui::TableView>& t) {
        t->setDataSource(source);
        t->setDelegate(source);
    }
    std::vector<IndexPath> visible() { return table->indexPathsForVisibleRows(); }
    // Both ends are included: rowsOf(0, 0, 10) gives eleven paths, and `to` below `from` gives
    // none.
    static std::vector<IndexPath> rowsOf(int section, int from, int to) {
        std::vector<IndexPath> out;
        for (int r = from; r <= to; ++r) out.push_back({section, r});
        return out;
    }

    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

TEST_F(TableViewTest, TenThousandRowsAskForTheVisibleCellsOnlyAndReuseThemWhileScrolling) {
    source->rows = {10'000};
    table->reloadData();
    root->layoutIfNeeded();
    // 480 points of 44-point rows: rows 0 to 10, the last one cut.
    EXPECT_EQ(source->asked, rowsOf(0, 0, 10));
    EXPECT_EQ(visible(), rowsOf(0, 0, 10));

    const double end = table->maximumContentOffset().y;
    EXPECT_EQ(end, 10'000 * 44 - 480);
    // A step of 37 is shorter than a row, so no row is skipped and the offsets cut the rows at
    // many different places.
    for (double y = 0; y <= end; y += 37) {
        // Cleared before the move, so that the log holds just this step's requests whether they
        // come from the move or from the layout.
        source->asked.clear();
        table->setContentOffset({0, y});
        root->layoutIfNeeded();
        const auto shown = visible();
        // Requests must stay within the rows on screen. The binary search relies on the visible
        // paths being in ascending order.
        for (const auto& ip : source->asked)
            EXPECT_TRUE(std::binary_search(shown.begin(), shown.end(), ip)) << ip.toString() << " asked at " << y;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().row, static_cast<int>(y / 44));
        // The tiny subtraction leaves out a row that merely touches the bottom edge. At y = 444
        // the edge is 924 = 21 * 44, so the last row shown is 20, not 21.
        EXPECT_EQ(shown.back().row, static_cast<int>((y + 480 - 1e-9) / 44));
    }
    // A 480-point window touches at most 12 rows: at y = 37 it spans 37 to 517, rows 0 to 11. Two
    // more cells are allowed as slack.
    EXPECT_LE(source->cellsCreated, 12 + 2);
    // The low creation count is only half the proof; cells on screen must also have been through
    // prepareForReuse.
    int reuses = 0;
    for (auto& cell : table->visibleCells()) reuses += static_cast<CountingCell&>(*cell).reuses;
    EXPECT_GT(reuses, 0);
}

TEST_F(TableViewTest, ExplicitHeightsHeaderViewsAndTheTableHeaderPlaceTheRows) {
    source->rows = {3, 2};
    // Row 1 of section 0 is 100 high and row 0 of section 1 has no height; the others take 44.
    source->heights = {{{0, 1}, 100}, {{1, 0}, 0}};
    source->headerHeights = {{1, 40}};
    auto header = ui::make<ui::View>(Rect{0, 0, 10, 60});
    table->setTableHeaderView(header);
    auto footer = ui::make<ui::View>(Rect{0, 0, 10, 30});
    table->setTableFooterView(footer);
    table->reloadData();

    // The header view keeps its height of 60, but its width of 10 is stretched to the table's 320.
    EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 60}));
    EXPECT_EQ(table->rectForRow({0, 0}), (Rect{0, 60, 320, 44}));
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 104, 320, 100}));
    EXPECT_EQ(table->rectForRow({0, 2}), (Rect{0, 204, 320, 44}));
    // The first section ends at 60 + 44 + 100 + 44 = 248, where the second one's header starts.
    // Its rows follow at 288, and both begin there because the first has zero height.
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 248, 320, 40}));
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 288, 320, 0}));
    EXPECT_EQ(table->rectForRow({1, 1}), (Rect{0, 288, 320, 44}));
    EXPECT_EQ(footer->frame(), (Rect{0, 332, 320, 30}));
    EXPECT_EQ(table->contentSize(), (ui::Size{320, 362}));
    // Paths outside the data, past the last section or below row 0, give an empty rect.
    EXPECT_EQ(table->rectForRow({2, 0}), Rect{});
    EXPECT_EQ(table->rectForRow({0, -1}), Rect{});
    // y = 120 lies in row 1, which spans 104 to 204; y = 260 lies in the section header, 248 to
    // 288.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 120}), (IndexPath{0, 1}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 260}), std::nullopt) << "a header is no row";

    table->layoutIfNeeded();
    // The zero-height row gets no cell.
    EXPECT_EQ(visible(), (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {1, 1}}));
}

TEST_F(TableViewTest, HeadersAreAskedForWhenTheyComeIntoViewAndAgainWhenTheyReturn) {
    source->rows = {30, 30};
    // A height of 0 is an answer too: section 0 gets no header and its view must not be asked for.
    source->headerHeights = {{0, 0}, {1, 50}};
    table->reloadData();
    root->layoutIfNeeded();
    EXPECT_TRUE(source->headersAsked.empty()) << "section 1's header starts at 1320, section 0 has none";

    // The window now spans 1300 to 1780 and takes in the header at 1320 (30 rows of 44).
    table->setContentOffset({0, 1300});
    root->layoutIfNeeded();
    EXPECT_EQ(source->headersAsked, (std::vector<int>{1}));
    // The header's own place, 1320 to 1370, is above the window, but its section runs on to 2690,
    // so it is pinned at the offset. Pinning must reuse the view already fetched.
    table->setContentOffset({0, 1500});
    root->layoutIfNeeded();
    auto header = table->headerViewForSection(1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), (Rect{0, 1500, 320, 50})) << "a plain table's header stays at the top";
    EXPECT_EQ(source->headersAsked.size(), 1u);

    // Going back to the top drops the header view, which is why the next visit asks for it a
    // second time.
    table->setContentOffset({0, 0});
    root->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(1), nullptr);
    table->setContentOffset({0, 1300});
    root->layoutIfNeeded();
    EXPECT_EQ(source->headersAsked, (std::vector<int>{1, 1}));
}

TEST_F(TableViewTest, DefaultSectionHeaderHeightsFollowTheStyleAndTheTitle) {
    // A missing `tableHeight` leaves the table's setting alone. Where it is given it wins over
    // both style and title: 30 without a title, and 1 with one.
    struct Case {
        ui::TableViewStyle style;
        const char* title;
        std::optional<double> tableHeight;
        double expected;
    } cases[] = {
        {ui::TableViewStyle::Plain, nullptr, {}, 0},
        {ui::TableViewStyle::Plain, "A", {}, ui::TableView::kPlainSectionHeaderHeight},
        {ui::TableViewStyle::Plain, nullptr, 30, 30},
        {ui::TableViewStyle::Grouped, nullptr, {}, ui::TableView::kGroupedSectionHeaderHeight},
        {ui::TableViewStyle::Grouped, "A", 1, 1},
    };
    for (const auto& c : cases) {
        // The style is fixed at construction, so each case needs a table of its own.
        auto t = ui::make<ui::TableView>(Rect{0, 0, 320, 480}, c.style);
        root->addSubview(t);
        source->titles.clear();
        if (c.title) source->titles[0] = c.title;
        if (c.tableHeight) t->setSectionHeaderHeight(*c.tableHeight);
        // Attached last, after the titles and height are set. There is no reloadData before the
        // rects are read, so attaching alone must be enough to load them.
        attach(t);
        EXPECT_EQ(t->rectForHeaderInSection(0).height(), c.expected) << (c.title ? c.title : "no title");
        EXPECT_EQ(t->rectForRow({0, 0}).y(), c.expected);
        t->removeFromSuperview();
    }
}

TEST_F(TableViewTest, ATitleWithoutAHeaderViewIsShownInOneOfTheTablesOwn) {
    // `headerHeights` stays empty, so the delegate returns no view and the title is all the table
    // has to build a header from.
    source->titles[0] = "B";
    table->reloadData();
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto* label = dynamic_cast<ui::Label*>(header->subviews()[0].get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "B");
}

TEST_F(TableViewTest, DequeueGivesQueuedCellsThenRegisteredOnesThenNothing) {
    // Without an index path, an unknown identifier gives null, which tells the caller to make a
    // cell itself.
    EXPECT_EQ(table->dequeueReusableCell("none"), nullptr);
    int made = 0;
    // The factory's cell is built without an identifier; the table has to stamp "made" on it, or
    // the cell could not be queued under that name.
    table->registerCellFactory("made", [&] {
        ++made;
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle);
    });
    table->registerClass<CountingCell>("counting");
    auto a = table->dequeueReusableCell("made", {0, 0});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->reuseIdentifier(), "made");
    EXPECT_EQ(a->style(), ui::TableViewCellStyle::Subtitle);
    EXPECT_EQ(made, 1);
    auto b = table->dequeueReusableCell("counting");
    ASSERT_TRUE(dynamic_cast<CountingCell*>(b.get()));
    EXPECT_EQ(b->reuseIdentifier(), "counting");
    auto c = table->dequeueReusableCell("unregistered", {0, 0});
    ASSERT_TRUE(c) << "the index-path form never gives nothing";

    // A cell that scrolled away comes back from the queue, reset.
    source->rows = {100};
    table->reloadData();
    auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    table->selectRow(IndexPath{0, 0}, false, ui::TableViewScrollPosition::None);
    EXPECT_TRUE(first->isSelected());
    // Row 50 starts at 2200, so the window holds none of the rows shown before.
    table->setContentOffset({0, 44 * 50});
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Looks for the same object rather than an equal one: row 0's cell must now serve another row,
    // unselected and reset exactly once.
    std::set<ui::TableViewCell*> shown;
    for (auto& cell : table->visibleCells()) shown.insert(cell.get());
    EXPECT_TRUE(shown.count(first.get()));
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(static_cast<CountingCell&>(*first).reuses, 1);
}

TEST_F(TableViewTest, RowsThatNeverReuseTheirCellsDoNotMakeTheTableHoardThem) {
    // Lists that make a new cell per row, under a new identifier each time or under one they
    // never dequeue: the cells that scroll away are let go, not queued.
    struct Fresh : ui::TableViewDataSource {
        bool oneIdentifier = false;
        // Weak pointers, so that this record does not itself keep the cells alive and spoil the
        // count.
        std::vector<std::weak_ptr<ui::TableViewCell>> made;
        int numberOfRows(ui::TableView&, int) override { return 2000; }
        std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const IndexPath& ip) override {
            // dequeueReusableCell is never called here, so a queue that took every cell would only
            // grow.
            auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default,
                                                    oneIdentifier ? std::string("card") : "row" + std::to_string(ip.row));
            made.push_back(cell);
            return cell;
        }
    };
    for (const bool oneIdentifier : {false, true}) {
        auto fresh = std::make_shared<Fresh>();
        fresh->oneIdentifier = oneIdentifier;
        table->setDataSource(fresh);
        table->reloadData();
        // Steps of 200 in a 480-point window overlap, so the walk passes over all 2000 rows.
        for (double y = 0; y < 2000 * 44 - 480; y += 200) {
            table->setContentOffset({0, y});
            table->layoutIfNeeded();
        }
        std::size_t alive = 0;
        for (auto& w : fresh->made) alive += !w.expired();
        // Guards the next check, which would pass trivially if few cells had been made.
        EXPECT_GT(fresh->made.size(), 1000u) << oneIdentifier;
        EXPECT_LE(alive, table->visibleCells().size() + 2) << oneIdentifier;
    }
}

// Data sources that answer nonsense: refused or clamped, never a crash.
TEST_F(TableViewTest, BadAnswersAreClampedOrRefused) {
    // Section 0 claims -5 rows. Section 1 has three, 44, -20 and NaN points high, and no row ever
    // gets a cell.
    struct Nonsense : ui::TableViewDataSource, ui::TableViewDelegate {
        int sections = 2;
        int rows = -5;
        int numberOfSections(ui::TableView&) override { return sections; }
        int numberOfRows(ui::TableView&, int s) override { return s == 0 ? rows : 3; }
        std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const IndexPath&) override { return nullptr; }
        std::optional<double> heightForRow(ui::TableView&, const IndexPath& ip) override {
            return ip.row == 1 ? -20.0 : ip.row == 2 ? std::numeric_limits<double>::quiet_NaN() : 44.0;
        }
    };
    auto bad = std::make_shared<Nonsense>();
    table->setDataSource(bad);
    table->setDelegate(bad);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->numberOfRowsInSection(7), 0);
    // Negative and NaN heights both become 0. A NaN let through would spread into the position of
    // everything below it.
    EXPECT_EQ(table->rectForRow({1, 1}).height(), 0);
    EXPECT_EQ(table->rectForRow({1, 2}).height(), 0);
    // Only row 0 of section 1 has any height, so just one cell is on screen.
    EXPECT_EQ(table->visibleCells().size(), 1u) << "a placeholder stands in for the missing cell";
    EXPECT_EQ(table->cellForRowAtIndexPath({5, 5}), nullptr);
    // Neither call names a row that exists; the scroll must be harmless and the selection must
    // stay empty.
    table->scrollToRow({9, 9}, ui::TableViewScrollPosition::Top, false);
    table->selectRow(IndexPath{1, 99}, false, ui::TableViewScrollPosition::Middle);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    bad->sections = -1;
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    bad.reset();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(TableViewTest, AReloadAskedForInsideACallbackRunsAfterIt) {
    source->rows = {50};
    int reloads = 0;
    // Each reload asks for row 3 again, so without the limit of two the hook would keep asking for
    // reloads for ever.
    source->onCell = [&](ui::TableView& t, const IndexPath& ip) {
        if (ip.row == 3 && reloads < 2) {
            ++reloads;
            // The source shrinks from 50 rows to 5 while the table is still working through its
            // cells. The delete and the scroll to row 40 are then asked for in the middle of the
            // same callback.
            source->rows = {5};
            t.reloadData();
            t.deleteRows({{0, 0}}, ui::TableViewRowAnimation::Fade);
            t.scrollToRow({0, 40}, ui::TableViewScrollPosition::Top, false);
        }
    };
    table->reloadData();
    root->layoutIfNeeded();
    EXPECT_EQ(reloads, 2);
    // The delete does not take a further row off: the count ends at the source's 5, not 4.
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(visible(), rowsOf(0, 0, 4));
}

TEST_F(TableViewTest, InsertedAndDeletedRowsMoveTheVisibleCellsAndTheSelection) {
    source->rows = {20};
    table->reloadData();
    auto third = table->cellForRowAtIndexPath({0, 2});
    table->selectRow(IndexPath{0, 4}, false, ui::TableViewScrollPosition::None);

    // The source changes before the table is told, and the counts must agree: 20 rows and two
    // inserts make 22.
    source->rows = {22};
    source->asked.clear();
    // Inserted paths are numbered as they stand afterwards. With new rows at 0 and 3, old rows 0
    // and 1 move to 1 and 2, old row 2 to 4 and the selected row 4 to 6.
    table->insertRows({{0, 0}, {0, 3}}, ui::TableViewRowAnimation::Automatic);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), third) << "row 2 became row 4 (one before it, one at 3)";
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 6}));
    table->layoutIfNeeded();
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 0}, {0, 3}})) << "only the new rows are asked for";

    source->rows = {19};
    // Deleted paths are numbered as they stood before. Rows 0 and 1 go, so the cell at 4 returns
    // to 2; row 6 is the selected one.
    table->deleteRows({{0, 0}, {0, 1}, {0, 6}}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), third);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "the selected row went";
    EXPECT_EQ(table->numberOfRowsInSection(0), 19);
}

TEST_F(TableViewTest, UpdatesTheDataSourceDisagreesWithEndInAFullReload) {
    // `newRows` is what the source says by the time `update` runs. Either the counts do not add up
    // or the path names nothing: deleting row 25 fits the drop from 20 to 19, but there is no row
    // 25.
    struct Case {
        const char* what;
        std::vector<int> newRows;
        std::function<void(ui::TableView&)> update;
    } cases[] = {
        {"insert without a new row", {20}, [](ui::TableView& t) { t.insertRows({{0, 1}}, ui::TableViewRowAnimation::Fade); }},
        {"delete past the end", {19}, [](ui::TableView& t) { t.deleteRows({{0, 25}}, ui::TableViewRowAnimation::Fade); }},
        {"insert into a missing section", {21}, [](ui::TableView& t) { t.insertRows({{3, 0}}, ui::TableViewRowAnimation::Fade); }},
        {"reload a missing row", {20}, [](ui::TableView& t) { t.reloadRows({{0, -1}}, ui::TableViewRowAnimation::Fade); }},
        {"reload sections with new counts elsewhere", {20, 9}, [](ui::TableView& t) { t.reloadSections({0}, ui::TableViewRowAnimation::Fade); }},
    };
    for (const auto& c : cases) {
        source->rows = {20};
        table->reloadData();
        // The selection is the probe: an update the table accepts carries it along, as the test
        // above shows, while a full reload drops it.
        table->selectRow(IndexPath{0, 1}, false, ui::TableViewScrollPosition::None);
        source->rows = c.newRows;
        c.update(*table);
        EXPECT_EQ(table->numberOfSections(), static_cast<int>(c.newRows.size())) << c.what;
        EXPECT_EQ(table->numberOfRowsInSection(0), c.newRows[0]) << c.what;
        EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << c.what << ": a full reload clears the selection";
    }
}

TEST_F(TableViewTest, ReloadingRowsAndSectionsAsksForThoseAgain) {
    // Ten rows of 44 take 440 points, so both sections are wholly on screen and each reloaded row
    // is asked for at once.
    source->rows = {5, 5};
    table->reloadData();
    table->layoutIfNeeded();
    source->asked.clear();
    table->reloadRows({{0, 1}}, ui::TableViewRowAnimation::None);
    table->layoutIfNeeded();
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 1}}));
    source->asked.clear();
    // Reloading a section takes up its new count, so only two of the former five rows are asked
    // for and section 0 is left alone.
    source->rows = {5, 2};
    table->reloadSections({1}, ui::TableViewRowAnimation::None);
    table->layoutIfNeeded();
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{1, 0}, {1, 1}}));
}

TEST_F(TableViewTest, ATapSelectsTheRowAndTellsTheDelegateCodeDoesNot) {
    source->rows = {40};
    ASSERT_TRUE(ListDriver::selectRow(*table, {0, 2}));
    // The second tap also deselects row 2, and the delegate hears of both changes.
    ASSERT_TRUE(ListDriver::selectRow(*table, {0, 30}));
    EXPECT_EQ(source->selected, (std::vector<IndexPath>{{0, 2}, {0, 30}}));
    EXPECT_EQ(source->deselected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 30}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 30})->isSelected());

    // Selecting row 31 in code takes the selection from row 30, yet neither log grows: the
    // delegate hears only of what the user does.
    table->selectRow(IndexPath{0, 31}, false, ui::TableViewScrollPosition::None);
    table->deselectRow({0, 31}, false);
    EXPECT_EQ(source->selected.size(), 2u);
    EXPECT_EQ(source->deselected.size(), 1u);

    // With selection off, the same tap must neither reach the delegate nor mark a row.
    table->setAllowsSelection(false);
    ListDriver::selectRow(*table, {0, 32});
    EXPECT_EQ(source->selected.size(), 2u);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, ScrollToRowPlacesTheRowWhereAsked) {
    source->rows = {100};
    table->reloadData();
    // Worked for row 50, which spans 2200 to 2244: Top gives 2200, Middle 2222 - 240 = 1982 and
    // Bottom 2244 - 480 = 1764. Results are held between 0 and 3920, so Top of row 99 stops at
    // 3920 instead of 4356.
    struct Case {
        ui::TableViewScrollPosition position;
        int row;
        double startY, expectedY;
    } cases[] = {
        {ui::TableViewScrollPosition::Top, 50, 0, 50 * 44},
        {ui::TableViewScrollPosition::Middle, 50, 0, 50 * 44 + 22 - 240},
        {ui::TableViewScrollPosition::Bottom, 50, 0, 51 * 44 - 480},
        {ui::TableViewScrollPosition::None, 5, 0, 0},               // already in view
        {ui::TableViewScrollPosition::None, 50, 0, 51 * 44 - 480},  // below: just enough
        {ui::TableViewScrollPosition::None, 5, 3000, 5 * 44},       // above: just enough
        {ui::TableViewScrollPosition::Top, 99, 0, 100 * 44 - 480},  // never past the end
        {ui::TableViewScrollPosition::Bottom, 0, 500, 0},           // nor before the start
    };
    for (const auto& c : cases) {
        // `None` depends on where the table already stands, so each case sets its own start.
        table->setContentOffset({0, c.startY});
        table->scrollToRow({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expectedY) << "row " << c.row << " position " << static_cast<int>(c.position);
    }
}

TEST_F(TableViewTest, ASwipeOffersDeleteAndTheButtonCommitsTheRowItWasShownFor) {
    source->rows = {3, 100};
    source->editable = true;
    // Does what a commit needs, in the order it needs: the source drops the row first, then the
    // table is told. The other way round the counts would disagree and force a full reload.
    source->onCommit = [](ui::TableView& t, const IndexPath& ip) {
        auto& s = static_cast<Source&>(*t.dataSource());
        s.rows[static_cast<std::size_t>(ip.section)]--;
        t.deleteRows({ip}, ui::TableViewRowAnimation::Fade);
    };
    // A row deep in the second section, so a mix-up of section or row would show in the logged
    // path.
    ASSERT_TRUE(ListDriver::swipeToDelete(*table, {1, 57}));
    EXPECT_EQ(source->committed, (std::vector<IndexPath>{{1, 57}}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 99);
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation(), std::nullopt);
    EXPECT_TRUE(source->selected.empty()) << "a swipe is no selection";

    EXPECT_FALSE(ListDriver::swipeRow(*table, {1, 0})) << "the data source refuses row 0";
    source->editable = false;
    EXPECT_FALSE(ListDriver::swipeRow(*table, {0, 1}));
}

// Only a row that offers delete takes a left swipe; elsewhere it reaches a recogniser around the
// table, and with a delete button shown the swipe still only puts the button away.
TEST_F(TableViewTest, ALeftSwipeWhereNoRowCanBeDeletedGoesOnToTheRecognisersAround) {
    source->rows = {10};
    int outerSwipes = 0;
    // Attached to the root, around the table, so it counts only the swipes the table lets through.
    auto outer = ui::make<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++outerSwipes; });
    outer->setDirection(ui::SwipeDirection::Left);
    root->addGestureRecognizer(outer);

    // The order matters: the last case leaves row 3's button showing, and the step after the loop
    // depends on it.
    struct Case {
        const char* what;
        bool editable;
        int row;
        bool deleteShown;
        int outerSwipes;
    } cases[] = {
        {"no row editable", false, 3, false, 1},
        {"the row refused, others editable", true, 0, false, 1},
        {"an editable row", true, 3, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        source->editable = c.editable;
        outerSwipes = 0;
        EXPECT_EQ(ListDriver::swipeRow(*table, {0, c.row}), c.deleteShown);
        EXPECT_EQ(outerSwipes, c.outerSwipes);
    }
    // Row 3 shows its button: a swipe over row 0 hides it and goes nowhere else.
    outerSwipes = 0;
    // Row 0 cannot be deleted, so in the first cases this swipe would have gone outwards; here the
    // open button uses it up.
    EXPECT_FALSE(ListDriver::swipeRow(*table, {0, 0}));
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation(), std::nullopt);
    EXPECT_EQ(outerSwipes, 0);
}

TEST_F(TableViewTest, TheDeleteButtonShowsTheTitleAndGoesOnATapElsewhere) {
    source->rows = {10};
    source->editable = true;
    ASSERT_TRUE(ListDriver::swipeRow(*table, {0, 2}));
    auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell->deleteConfirmationButton());
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation(), (IndexPath{0, 2}));

    // While a button shows, the first tap anywhere else is spent on hiding it, so row 5 is not
    // selected.
    ListDriver::selectRow(*table, {0, 5});
    EXPECT_FALSE(cell->isShowingDeleteConfirmation());
    EXPECT_TRUE(source->selected.empty()) << "the tap only put the button away";
    EXPECT_TRUE(source->committed.empty());
}

TEST_F(TableViewTest, EditingModeOffersTheDeleteControlOnEditableRows) {
    source->rows = {5};
    source->editable = true;
    table->setEditing(true, false);
    table->layoutIfNeeded();
    auto row0 = table->cellForRowAtIndexPath({0, 0});
    auto row1 = table->cellForRowAtIndexPath({0, 1});
    EXPECT_TRUE(row1->isEditing());
    // The delete control is an extra subview of the cell, so the editable row has more of them
    // than the locked row 0.
    EXPECT_LT(row0->subviews().size(), row1->subviews().size()) << "row 0 is not editable";
    ListDriver::selectRow(*table, {0, 1});
    EXPECT_TRUE(source->selected.empty()) << "no selection while editing";
}

TEST_F(TableViewTest, TheSectionIndexJumpsToTheSection) {
    source->rows = {10, 10, 10};
    source->indexTitles = {"A", "B", "C"};
    table->reloadData();
    table->layoutIfNeeded();
    ui::View* index = nullptr;
    // The strip has no accessor used here, so it is found by type among the table's subviews.
    for (auto& v : table->subviews())
        if (dynamic_cast<ui::TableViewIndex*>(v.get())) index = v.get();
    ASSERT_TRUE(index);
    // The middle title sits at the centre of the strip.
    auto& dispatcher = ui::TouchDispatcher::shared();
    // A touch is enough, with no movement. The centre falls on "B", index 1, whose section starts
    // after ten rows of 44, at 440.
    auto touch = dispatcher.touchBegan(*root, index->convertPointTo(index->bounds().center(), nullptr));
    dispatcher.touchEnded(touch);
    EXPECT_EQ(table->contentOffset().y, 440);
    EXPECT_TRUE(source->selected.empty());
    auto cell = table->cellForRowAtIndexPath({1, 0});
    // The content view gets its final frame in the cell's layout, so that has to run before the
    // width is read: 320 - 15 = 305.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView().frame().maxX(), 320 - ui::TableViewIndex::kWidth) << "rows leave the index room";
}

}  // namespace
