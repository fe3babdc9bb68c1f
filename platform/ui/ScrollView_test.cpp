/*
 * Drives a scroll view with offsets set in code, simulated drags and wheel turns, and checks both
 * the resting offset and the order of delegate calls. The fixture puts a 320 by 480 view over
 * content 2000 points tall, and a Recorder notes the delegate calls with the offset at that
 * moment. Since the view jumps to its final offset at once and reports the end later, several
 * tests look at it before and after advancing the clock by the durations ScrollView declares.
 */
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/ListDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"

namespace {

using ui::Point;
using uitest::ListDriver;

// Writes down every call, with the offset at that moment.
struct Recorder : ui::ScrollViewDelegate {
    std::vector<std::string> calls;
    std::vector<Point> offsets;
    void note(ui::ScrollView& v, std::string what) {
        calls.push_back(std::move(what));
        offsets.push_back(v.contentOffset());
    }
    void scrollViewDidScroll(ui::ScrollView& v) override { note(v, "scroll"); }
    void scrollViewWillBeginDragging(ui::ScrollView& v) override { note(v, "beginDrag"); }
    void scrollViewDidEndDragging(ui::ScrollView& v, bool decelerate) override {
        note(v, decelerate ? "endDrag+decelerate" : "endDrag");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView& v) override { note(v, "beginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView& v) override { note(v, "endDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& v) override { note(v, "endAnimation"); }
    // The calls with the repeated scrolls of a drag folded into one.
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        // Drops a scroll only when it follows another: scroll, scroll, endDrag, scroll becomes
        // scroll, endDrag, scroll, and repeats of other calls stay visible.
        for (const auto& c : calls)
            if (out.empty() || out.back() != c || c != "scroll") out.push_back(c);
        return out;
    }
};

class ScrollViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        root = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
        scroll = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        // The view keeps the delegate weakly, so the fixture's recorder member is what holds it
        // alive.
        scroll->setDelegate(recorder);
        root->addSubview(scroll);
    }
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, SettingTheOffsetReportsOnceAndAnEqualOffsetNotAtAll) {
    scroll->setContentOffset({0, 120});
    scroll->setContentOffset({0, 120});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll"}));
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 120}));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetIsFinalAtOnceAndEndsAfterItsDuration) {
    scroll->setContentOffset({0, 300}, true);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll"}));
    // Half of 0.3 seconds is too early for the end; the next advance brings the clock to 0.45,
    // past it.
    advance(ui::ScrollView::kScrollAnimationDuration / 2);
    EXPECT_EQ(recorder->calls.size(), 1u);
    advance(ui::ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll", "endAnimation"}));
}

TEST_F(ScrollViewTest, ADragThatStopsBeforeLiftingDoesNotDecelerate) {
    ASSERT_TRUE(ListDriver::drag(*scroll, {0, -100}, 10, false));
    // A finger moving up 100 puts the content at 100, well inside 0 to 1520; with no release speed
    // the resting offset equals it, so endDrag reports no deceleration.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    EXPECT_EQ(recorder->folded(), (std::vector<std::string>{"beginDrag", "scroll", "endDrag"}));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, AFlingGlidesOnAndReportsTheEndOfDecelerationOnTheClock) {
    ASSERT_TRUE(ListDriver::drag(*scroll, {0, -100}, 10, true));
    EXPECT_EQ(recorder->folded(),
              (std::vector<std::string>{"beginDrag", "scroll", "endDrag+decelerate", "beginDecelerating", "scroll"}));
    // The release speed adds half a second's travel to the dragged 100 points, bounded by the
    // maximum of 1520.
    EXPECT_GT(scroll->contentOffset().y, 100);
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_TRUE(scroll->isDecelerating());
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(recorder->calls.back(), "endDecelerating");
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, PagingComesToRestOnAPage) {
    struct Case {
        double startPage, fingerDx;
        bool fling;
        double restingPage;
    };
    // With three pages the maximum is 640. From page 0, 100 / 320 = 0.31 rounds to 0 and 200 / 320
    // = 0.63 to 1; flung, 60 gives ceil(0.19) = 1. From page 1, 260 / 320 = 0.81 floors to 0. From
    // page 2 the drag reaches 690, past the edge; ceil gives page 3 and the clamp brings 960 back
    // to 640.
    const Case cases[] = {
        {0, -100, false, 0},  // less than half a page: back
        {0, -200, false, 1},  // more than half: on
        {0, -60, true, 1},    // a quick flick turns the page however short
        {1, 60, true, 0},
        {2, -100, true, 2},   // nothing after the last page
    };
    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 3, 480});
    for (const auto& c : cases) {
        scroll->setContentOffset({c.startPage * 320, 0});
        // Placing the start page may itself report a scroll, which must not count as the drag's.
        recorder->calls.clear();
        ListDriver::drag(*scroll, {c.fingerDx, 0}, 6, c.fling);
        advance(ui::ScrollView::kDecelerationDuration);
        EXPECT_EQ(scroll->contentOffset(), (Point{c.restingPage * 320, 0}))
            << "from page " << c.startPage << " by " << c.fingerDx << (c.fling ? " flung" : "");
        if (c.restingPage * 320 != scroll->contentOffset().x) continue;
        const bool moved = recorder->calls.size() > 0;
        if (moved && recorder->calls.back() != "endDrag") {
            EXPECT_EQ(recorder->calls.back(), "endDecelerating");
        }
    }
}

TEST_F(ScrollViewTest, PastTheEdgeItBouncesBackOrStopsWithoutBouncing) {
    ASSERT_TRUE(ListDriver::drag(*scroll, {0, 80}, 8, false));
    double highest = 0;
    for (const Point& p : recorder->offsets) highest = std::min(highest, p.y);
    // The finger asks for -80 and rubberBand halves the overshoot; min finds the furthest pull
    // because offsets past the top are negative.
    EXPECT_EQ(highest, -40) << "pulled past the top at half the finger's pace";
    EXPECT_EQ(recorder->folded().back(), "scroll") << "back at the top at once, its end still to come";
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(recorder->calls.back(), "endDecelerating");

    scroll->setBounces(false);
    recorder->offsets.clear();
    ListDriver::drag(*scroll, {0, 80}, 8, false);
    for (const Point& p : recorder->offsets) EXPECT_EQ(p.y, 0);
}

TEST_F(ScrollViewTest, NoDragWhenScrollingIsOffOrTheContentFits) {
    scroll->setScrollEnabled(false);
    EXPECT_FALSE(ListDriver::drag(*scroll, {0, -100}));
    scroll->setScrollEnabled(true);
    scroll->setContentSize({320, 300});
    // 300 points in a 480-point view make both ends of the vertical range 0, so neither axis
    // scrolls.
    EXPECT_FALSE(ListDriver::drag(*scroll, {0, -100}));
    EXPECT_TRUE(recorder->calls.empty());
    scroll->setAlwaysBounceVertical(true);
    // The range stays 0 to 0, so all of the drag is overshoot: the content goes to 50 and comes
    // back.
    EXPECT_TRUE(ListDriver::drag(*scroll, {0, -100}, 10, false));
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "bounced back to the only resting place";
}

// The wheel moves the content as a slow finger would: one drag while the turns keep coming, held
// back past an edge, then at rest (back inside, on a page) once they stop.
TEST_F(ScrollViewTest, TheWheelDragsUntilItStopsThenTheContentComesToRest) {
    scroll->scrollByWheel({0, 40});
    scroll->scrollByWheel({0, 40});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 80}));
    EXPECT_TRUE(scroll->isDragging());
    advance(ui::ScrollView::kWheelRestDelay / 2);
    scroll->scrollByWheel({0, 40});
    // This brings the time since the second turn to a full 0.15 seconds; the drag lasts only
    // because the third turn restarted the wait.
    advance(ui::ScrollView::kWheelRestDelay / 2);
    EXPECT_TRUE(scroll->isDragging()) << "a new turn keeps the wheel's drag going";
    advance(ui::ScrollView::kWheelRestDelay);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 120}));
    EXPECT_EQ(recorder->folded(), (std::vector<std::string>{"beginDrag", "scroll", "endDrag"}));

    scroll->setContentOffset({0, 0});
    scroll->scrollByWheel({0, -60});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -30})) << "past the top at half the pace";
    advance(ui::ScrollView::kWheelRestDelay + ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));

    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 3, 480});
    scroll->setContentOffset({0, 0});
    scroll->scrollByWheel({200, 0});
    advance(ui::ScrollView::kWheelRestDelay + ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0})) << "more than half a page turns it";

    scroll->setScrollEnabled(false);
    scroll->scrollByWheel({200, 0});
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
}

TEST_F(ScrollViewTest, InsetsWidenTheRestingRange) {
    scroll->setContentInset({64, 0, 49, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -64}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 2000 + 49 - 480}));
    scroll->setContentOffset({0, -64});
    // From -64 the finger asks for -104 and gets -84, half of the 40 points, before the content
    // returns to the inset edge.
    ListDriver::drag(*scroll, {0, 40}, 4, false);
    advance(ui::ScrollView::kDecelerationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -64}));
}

TEST_F(ScrollViewTest, AGoneDelegateOrAGoneViewIsSafe) {
    scroll->setContentOffset({0, 50}, true);
    // Destroys the recorder while the animation's end is pending; the view's weak reference then
    // locks to null and the end reaches nobody.
    recorder.reset();
    advance(1);
    scroll->setContentOffset({0, 100}, true);
    scroll->removeFromSuperview();
    // The parent and the fixture must both let go before the view is destroyed, with its timer
    // still pending. The test has no expectations; it passes by running to its end.
    scroll.reset();
    advance(1);
}

}  // namespace
