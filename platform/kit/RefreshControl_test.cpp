/*
 * Drives the header and the footer through a real scroll view with simulated drags and
 * programmatic refreshes, and checks the action count, the state, the inset and the strip's frame.
 * The action is queued, so each test calls settle() before it counts runs. The list is 603 points
 * high with 2000 points of content, which puts its bottom offset at 1397; the table tests use 60
 * point rows so the footer's position can be read off the row count.
 */
#include "kit/RefreshControl.h"

#include "kit/KitTestFixture.h"
#include "testing/ListDriver.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace kit {
namespace {

class RefreshControlTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::ScrollView> list = ui::make<ui::ScrollView>(ui::Rect{0, 64, 375, 603});
    int refreshes = 0, loads = 0;

    void SetUp() override {
        KitTestFixture::SetUp();
        screen->addSubview(list);
        list->setContentSize({375, 2000});
        list->setAlwaysBounceVertical(true);
    }
    // Runs the queued action first, then moves time on so that the animated change of offset is
    // over before anything is checked.
    void settle() {
        drain();
        advance(1);
    }
};

// Rows of 60 points, as many as `rows` says; remembers the rows tapped.
class ShortList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int rows = 0;
    std::vector<int> selected;
    int numberOfRows(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return 60; }
    void didSelectRow(ui::TableView&, const ui::IndexPath& ip) override { selected.push_back(ip.row); }
};

// Target for the attach() overload that takes a weak owner and a method.
class Owner {
public:
    int calls = 0;
    void reload() { ++calls; }
};

// The second beginRefreshing() finds the state already Refreshing and returns, so one action is
// queued. Ending must undo both the inset and the offset, each by the strip's 54 points.
TEST_F(RefreshControlTest, BeginRefreshingRunsTheActionOnceAndKeepsTheHeaderInSight) {
    auto owner = std::make_shared<Owner>();
    auto header = RefreshHeader::attach(*list, std::weak_ptr<Owner>(owner), &Owner::reload);
    EXPECT_EQ(header->superview(), list.get());
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(owner->calls, 0) << "runs right after, not inside the call";
    settle();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(list->contentInset().top, RefreshControl::kHeight);
    EXPECT_EQ(list->contentOffset().y, -RefreshControl::kHeight);

    header->endRefreshing();
    settle();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    // Drops the only strong reference, as the header holds the owner weakly. The refresh still
    // starts; its action finds nobody to call.
    owner.reset();
    header->beginRefreshing();
    settle();  // a gone owner is skipped
}

TEST_F(RefreshControlTest, PullingPastTheHeaderRefreshesAShortPullDoesNot) {
    auto header = RefreshHeader::attach(*list, [&] { ++refreshes; });
    // A drag of 30 cannot reach the 54 points needed, so the release goes back to Idle.
    ASSERT_TRUE(uitest::ListDriver::drag(*list, {0, 30}, 10, false));
    settle();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(header->state(), RefreshState::Idle);

    ASSERT_TRUE(uitest::ListDriver::drag(*list, {0, 400}, 10, false));
    settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    // Pulling again while it refreshes starts nothing more.
    uitest::ListDriver::drag(*list, {0, 400}, 10, false);
    settle();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(RefreshControlTest, FooterLoadsMoreAtTheEndUntilThereIsNoMore) {
    auto footer = LoadMoreFooter::attach(*list, [&] { ++loads; });
    // Offset 1397 puts the content's end at the bottom of the view, so the upward drag that
    // follows is all pull past the end.
    uitest::ListDriver::scrollTo(*list, {0, 2000 - 603});
    ASSERT_TRUE(uitest::ListDriver::drag(*list, {0, -400}, 10, false));
    settle();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->frame().minY(), 2000);

    // The size changes while the footer is still loading; its frame moves from 2000 to 3000
    // through the content size observer and place().
    list->setContentSize({375, 3000});  // the next page arrived
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_EQ(footer->label().text(), "没有更多了");
    uitest::ListDriver::scrollTo(*list, {0, 3000 - 603});
    // The same pull that loaded before now does nothing, because dragChanged() returns early in
    // NoMoreData.
    uitest::ListDriver::drag(*list, {0, -400}, 10, false);
    settle();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->frame().minY(), 3000) << "follows the content's end";

    footer->resetNoMoreData();
    footer->beginRefreshing();
    settle();
    EXPECT_EQ(loads, 2);
}

// A screen attaches the footer while its table is still empty, then fills it: the footer must move
// below the rows, not stay on top of the first one and take its taps.
TEST_F(RefreshControlTest, FooterFollowsTheTableFilledOrEmptiedAfterItWasAttached) {
    auto table = ui::make<ui::TableView>(ui::Rect{0, 64, 375, 603}, ui::TableViewStyle::Plain);
    screen->addSubview(table);
    auto source = std::make_shared<ShortList>();
    table->setDataSource(source);
    table->setDelegate(source);
    auto footer = LoadMoreFooter::attach(*table, [&] { ++loads; });
    // An empty table has no content height, so the footer starts at the top, where the first row
    // will appear.
    EXPECT_EQ(footer->frame().minY(), 0);

    source->rows = 2;
    table->reloadData();
    EXPECT_EQ(footer->frame().minY(), 120);
    screen->layoutIfNeeded();
    // Row 0 covers 0 to 60. A footer left at 0 would lie over 54 points of it and could take the
    // tap, so both rows must report their selection.
    EXPECT_TRUE(uitest::ListDriver::selectRow(*table, {0, 0}));
    EXPECT_TRUE(uitest::ListDriver::selectRow(*table, {0, 1}));
    EXPECT_EQ(source->selected, (std::vector<int>{0, 1}));

    source->rows = 1;
    table->reloadData();
    EXPECT_EQ(footer->frame().minY(), 60) << "follows a shrinking list too";
    footer->remove();
    source->rows = 3;
    table->reloadData();
    // Three rows make 180 points, but the observer finds scroll_ cleared and leaves the frame at
    // its last place.
    EXPECT_EQ(footer->frame().minY(), 60) << "a removed footer is left alone";
    settle();
    EXPECT_EQ(loads, 0);
}

TEST_F(RefreshControlTest, RemovedControlsCallNothingAndGiveTheSpaceBack) {
    auto header = RefreshHeader::attach(*list, [&] { ++refreshes; });
    auto footer = LoadMoreFooter::attach(*list, [&] { ++loads; });
    // The action is queued but not yet run when the header is removed, so the queued call must
    // notice the removal itself.
    header->beginRefreshing();
    header->remove();
    footer->remove();
    settle();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(header->superview(), nullptr);
    // Pulls at both ends check the pan targets too, which stay on the recogniser after remove().
    uitest::ListDriver::drag(*list, {0, 400}, 10, false);
    uitest::ListDriver::scrollTo(*list, {0, 2000 - 603});
    uitest::ListDriver::drag(*list, {0, -400}, 10, false);
    settle();
    EXPECT_EQ(refreshes + loads, 0);
}

TEST_F(RefreshControlTest, AttachingAgainReplacesTheOldHeader) {
    int oldRuns = 0;
    auto old = RefreshHeader::attach(*list, [&] { ++oldRuns; });
    // The old header has taken its inset and queued its action by the time it is replaced.
    // Attaching the new one must return the 54 points and void that action, or the inset would
    // come to 108.
    old->beginRefreshing();
    auto header = RefreshHeader::attach(*list, [&] { ++refreshes; });
    header->beginRefreshing();
    settle();
    EXPECT_EQ(oldRuns, 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(list->contentInset().top, RefreshControl::kHeight) << "the space is taken once";
    uitest::ListDriver::drag(*list, {0, 400}, 10, false);
    settle();
    EXPECT_EQ(oldRuns, 0);
}

}  // namespace
}  // namespace kit
