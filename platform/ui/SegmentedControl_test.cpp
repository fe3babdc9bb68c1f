/*
 * Sends simulated taps to a control with three segments and checks its selection and its events.
 * The fixture stores the selected index at each ValueChanged, so the list shows both how many
 * events came and what a handler saw. Changes made in code are checked against the same list or by
 * reading the control back.
 */
#include "ui/SegmentedControl.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Make.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

class SegmentedControlTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        segments->setFrame({0, 0, 300, 30});
        root->addSubview(segments);
        segments->addTarget([this](Control& c) { events.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); },
                            ControlEvents::ValueChanged);
    }
    // The control is 300 wide, so i * 100 + 50 is the middle of segment i: segment 2 is tapped at
    // x = 250. The dispatcher is shared, so it is reset before each tap.
    void tapSegment(int i) {
        auto& touches = TouchDispatcher::shared();
        touches.reset();
        touches.touchEnded(touches.touchBegan(*root, {i * 100.0 + 50, 15}));
    }
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 320, 100});
    std::shared_ptr<SegmentedControl> segments = make<SegmentedControl>(std::vector<std::string>{"fields", "teams", "players"});
    std::vector<int> events;
};

TEST_F(SegmentedControlTest, TapsSelectAndReport) {
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    tapSegment(2);
    tapSegment(2);  // already selected: nothing new
    tapSegment(0);
    EXPECT_EQ(events, (std::vector<int>{2, 0}));
    segments->setSelectedSegmentIndex(1);
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment) << "out of range selects nothing";
    EXPECT_EQ(events.size(), 2u) << "code is silent";
}

TEST_F(SegmentedControlTest, MomentaryAndDisabledSegments) {
    segments->setMomentary(true);
    tapSegment(1);
    tapSegment(1);
    // Two taps on one segment give two events, both with -1 because a momentary control selects
    // nothing.
    EXPECT_EQ(events, (std::vector<int>{-1, -1}));
    segments->setEnabledForSegmentAtIndex(false, 0);
    tapSegment(0);
    EXPECT_EQ(events.size(), 2u);
    // Segment 1 is itself still enabled, so this shows that disabling the whole control is enough
    // to stop its events.
    segments->setEnabled(false);
    tapSegment(1);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SegmentedControlTest, EditingSegmentsKeepsTheSelectionOnItsSegment) {
    segments->setSelectedSegmentIndex(1);
    // Clamped to 0, which pushes the selected segment from 1 to 2.
    segments->insertSegmentWithTitle("first", -5);
    EXPECT_EQ(segments->titleForSegmentAtIndex(0), "first");
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    segments->removeSegmentAtIndex(2);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    segments->removeSegmentAtIndex(9);
    EXPECT_EQ(segments->numberOfSegments(), 3);
    EXPECT_EQ(segments->titleForSegmentAtIndex(3), "");
}

}  // namespace
}  // namespace ui
