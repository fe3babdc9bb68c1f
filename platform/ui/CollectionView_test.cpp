#include "ui/CollectionView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testing/ListDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

using ui::IndexPath;
using ui::Rect;
using uitest::ListDriver;

struct LabelledCell : ui::CollectionViewCell {
    LabelledCell() {
        label = ui::make<ui::Label>();
        contentView().addSubview(label);
    }
    std::shared_ptr<ui::Label> label;
};

struct Items : ui::CollectionViewDataSource, ui::CollectionViewDelegate {
    std::vector<int> items{20};
    std::map<IndexPath, ui::Size> sizes;
    std::vector<IndexPath> asked, selected, deselected;
    std::function<void(ui::CollectionView&, const IndexPath&)> onCell;
    int numberOfSections(ui::CollectionView&) override { return static_cast<int>(items.size()); }
    int numberOfItems(ui::CollectionView&, int s) override { return items.at(static_cast<std::size_t>(s)); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const IndexPath& ip) override {
        asked.push_back(ip);
        if (onCell) onCell(view, ip);
        auto cell = view.dequeueReusableCell("item", ip);
        if (auto* labelled = dynamic_cast<LabelledCell*>(cell.get()))
            labelled->label->setText("item " + std::to_string(ip.item()));
        return cell;
    }
    std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const IndexPath& ip) override {
        if (auto s = sizes.find(ip); s != sizes.end()) return s->second;
        return std::nullopt;
    }
    void didSelectItem(ui::CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
    void didDeselectItem(ui::CollectionView&, const IndexPath& ip) override { deselected.push_back(ip); }
};

class CollectionViewTest : public uitest::Fixture {
protected:
    std::shared_ptr<ui::CollectionView> makeView(Rect frame, std::shared_ptr<ui::CollectionViewFlowLayout> layout) {
        auto view = ui::make<ui::CollectionView>(frame, std::move(layout));
        view->registerClass<LabelledCell>("item");
        view->setDataSource(items);
        view->setDelegate(items);
        root->addSubview(view);
        return view;
    }
    std::shared_ptr<ui::View> root = ui::make<ui::View>(Rect{0, 0, 320, 480});
    std::shared_ptr<Items> items = std::make_shared<Items>();
};

TEST_F(CollectionViewTest, FullLinesReachBothInsetsAndTheLastStaysOnTheirColumns) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    const double side = (320.0 - 45) / 4;
    layout->setItemSize({side, side});
    layout->setMinimumLineSpacing(5);
    layout->setMinimumInteritemSpacing(5);
    layout->setSectionInset({0, 5, 0, 5});
    items->items = {6};
    auto view = makeView({0, 0, 320, 480}, layout);

    const double gap = (310 - 4 * side) / 3;
    EXPECT_EQ(view->frameForItem({0, 0}), (Rect{5, 0, side, side}));
    EXPECT_DOUBLE_EQ(view->frameForItem({0, 1}).x(), 5 + side + gap);
    EXPECT_DOUBLE_EQ(view->frameForItem({0, 3}).maxX(), 315);
    EXPECT_EQ(view->frameForItem({0, 4}), (Rect{5, side + 5, side, side}));
    EXPECT_DOUBLE_EQ(view->frameForItem({0, 5}).x(), view->frameForItem({0, 1}).x());
    EXPECT_EQ(view->frameForItem({0, 6}), Rect{});
    // A section of one short line has no full line to follow: the minimum spacing.
    items->items = {2};
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->frameForItem({0, 1}), (Rect{5 + side + 5, 0, side, side}));
    items->items = {6};
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->contentSize().height, 2 * side + 5);
}

TEST_F(CollectionViewTest, DelegateSizesOverrideTheLayoutAndLinesCentreTheirItems) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize({100, 40});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    items->items = {3};
    items->sizes = {{{0, 1}, {100, 80}}, {{0, 2}, {400, 20}}};
    auto view = makeView({0, 0, 320, 480}, layout);
    EXPECT_EQ(view->frameForItem({0, 0}), (Rect{0, 20, 100, 40}));
    EXPECT_EQ(view->frameForItem({0, 1}), (Rect{220, 0, 100, 80})) << "a full line reaches the far inset";
    // Wider than the view: alone on its line.
    EXPECT_EQ(view->frameForItem({0, 2}), (Rect{0, 80, 400, 20}));
}

TEST_F(CollectionViewTest, TheItemsInARectAreThoseWhoseFramesMeetIt) {
    // Mixed sizes over three sections, both directions: the lines' bisection finds what a look at
    // every frame finds.
    for (auto direction : {ui::CollectionViewScrollDirection::Vertical, ui::CollectionViewScrollDirection::Horizontal}) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->setItemSize({50, 30});
        layout->setScrollDirection(direction);
        layout->setSectionInset({5, 7, 5, 7});
        items->items = {17, 0, 23};
        items->sizes = {{{0, 3}, {90, 70}}, {{0, 4}, {20, 10}}, {{2, 0}, {300, 15}}, {{2, 9}, {40, 90}}};
        auto view = makeView({0, 0, 320, 480}, layout);
        view->layoutIfNeeded();
        for (const Rect rect : {Rect{0, 0, 320, 480}, Rect{0, 57, 320, 33}, Rect{100, 130, 15, 15}, Rect{0, 1000, 320, 480},
                                Rect{-50, -50, 40, 40}, Rect{0, 40, 320, 0}}) {
            std::vector<IndexPath> expected;
            for (int s = 0; s < 3; ++s)
                for (int i = 0; i < items->items[static_cast<std::size_t>(s)]; ++i)
                    if (view->frameForItem({s, i}).intersects(rect)) expected.push_back({s, i});
            EXPECT_EQ(layout->itemsInRect(rect), expected) << rect.minX() << "," << rect.minY();
        }
        view->removeFromSuperview();
    }
}

TEST_F(CollectionViewTest, AHorizontalPagedGridShowsAndReusesTheCellsOfThePageOnly) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize({80, 50});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    items->items = {20};
    auto view = makeView({0, 0, 320, 100}, layout);
    view->setPagingEnabled(true);
    root->layoutIfNeeded();

    // Two to a column, columns from left to right.
    EXPECT_EQ(view->frameForItem({0, 1}), (Rect{0, 50, 80, 50}));
    EXPECT_EQ(view->frameForItem({0, 2}), (Rect{80, 0, 80, 50}));
    EXPECT_EQ(view->contentSize(), (ui::Size{800, 100}));
    std::vector<IndexPath> firstPage;
    for (int i = 0; i < 8; ++i) firstPage.push_back({0, i});
    EXPECT_EQ(view->indexPathsForVisibleItems(), firstPage);
    std::set<ui::CollectionViewCell*> cells;
    for (auto& c : view->visibleCells()) cells.insert(c.get());

    ASSERT_TRUE(ListDriver::drag(*view, {-200, 0}, 5, false));
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(view->contentOffset().x, 320);
    for (auto& c : view->visibleCells()) EXPECT_TRUE(cells.count(c.get())) << "a cell of the first page, reused";
    EXPECT_EQ(view->indexPathsForVisibleItems().front(), (IndexPath{0, 8}));
    EXPECT_TRUE(ListDriver::findCell(*view, "item 9"));
}

TEST_F(CollectionViewTest, ItemsThatNeverReuseTheirCellsDoNotMakeTheViewHoardThem) {
    // A data source that makes a new cell per item, under one identifier it never dequeues or a
    // new identifier each time: the cells that scroll away are let go, not queued.
    struct Fresh : ui::CollectionViewDataSource {
        bool oneIdentifier = false;
        std::vector<std::weak_ptr<ui::CollectionViewCell>> made;
        int numberOfItems(ui::CollectionView&, int) override { return 2000; }
        std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const IndexPath& ip) override {
            auto cell = ui::make<ui::CollectionViewCell>();
            cell->setReuseIdentifier(oneIdentifier ? std::string("card") : "item" + std::to_string(ip.item()));
            made.push_back(cell);
            return cell;
        }
    };
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize({80, 40});
    auto view = makeView({0, 0, 320, 480}, layout);
    for (const bool oneIdentifier : {false, true}) {
        auto fresh = std::make_shared<Fresh>();
        fresh->oneIdentifier = oneIdentifier;
        view->setDataSource(fresh);
        view->reloadData();
        view->layoutIfNeeded();
        for (double y = 0; y < view->contentSize().height - 480; y += 200) {
            view->setContentOffset({0, y});
            view->layoutIfNeeded();
        }
        std::size_t alive = 0;
        for (auto& w : fresh->made) alive += !w.expired();
        EXPECT_GT(fresh->made.size(), 1000u) << oneIdentifier;
        EXPECT_LE(alive, view->visibleCells().size()) << oneIdentifier;
    }
    // An owner that dequeues still gets its cells back.
    view->setDataSource(items);
    items->items = {200};
    view->reloadData();
    view->setContentOffset({0, 0});
    view->layoutIfNeeded();
    std::set<ui::CollectionViewCell*> first;
    for (auto& c : view->visibleCells()) first.insert(c.get());
    view->setContentOffset({0, 2000});
    view->layoutIfNeeded();
    for (auto& c : view->visibleCells()) EXPECT_TRUE(first.count(c.get())) << "reused";
}

TEST_F(CollectionViewTest, ATapSelectsAnItemAndTellsTheDelegate) {
    auto view = makeView({0, 0, 320, 480}, nullptr);
    ASSERT_TRUE(ListDriver::selectItem(*view, {0, 3}));
    ASSERT_TRUE(ListDriver::selectItem(*view, {0, 5}));
    EXPECT_EQ(items->selected, (std::vector<IndexPath>{{0, 3}, {0, 5}}));
    EXPECT_EQ(items->deselected, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 5})->isSelected());
    view->selectItem(IndexPath{0, 6});
    EXPECT_EQ(items->selected.size(), 2u) << "code does not tell the delegate";
    view->setAllowsSelection(false);
    ListDriver::selectItem(*view, {0, 7});
    EXPECT_EQ(items->selected.size(), 2u);
}

TEST_F(CollectionViewTest, BadCountsUnregisteredCellsAndReloadsInsideCallbacksAreSafe) {
    auto view = makeView({0, 0, 320, 480}, nullptr);
    items->items = {-3, 2};
    view->reloadData();
    EXPECT_EQ(view->numberOfItemsInSection(0), 0);
    EXPECT_EQ(view->numberOfItemsInSection(1), 2);
    EXPECT_EQ(view->numberOfItemsInSection(-1), 0);
    EXPECT_EQ(view->cellForItemAtIndexPath({4, 4}), nullptr);

    auto plain = view->dequeueReusableCell("never registered", {0, 0});
    EXPECT_TRUE(plain);
    int reloads = 0;
    items->items = {10};
    items->onCell = [&](ui::CollectionView& v, const IndexPath&) {
        if (reloads < 2) {
            ++reloads;
            items->items = {4};
            v.reloadData();
        }
    };
    view->reloadData();
    root->layoutIfNeeded();
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 4u);
}

}  // namespace
