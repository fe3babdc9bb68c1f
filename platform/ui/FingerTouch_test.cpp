/*
 * Drives real strokes through the shared dispatcher into a small view tree. The pad logs the touch
 * callbacks that reach it, and the tests compare that log, the dispatcher's active touches and a
 * recogniser's count with what each stroke should cause.
 */
#include "ui/FingerTouch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/core/Fixture.h"
#include "ui/Event.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace ui {
namespace {

class Pad : public View {
public:
    using View::View;
    void touchesBegan(const Touches&, const Event&) override { log.push_back("began"); }
    void touchesMoved(const Touches&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const Touches&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const Touches&, const Event&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

class FingerTouchTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The dispatcher is shared by the whole process, so a touch left by an earlier test would
        // show up in the active touches here.
        TouchDispatcher::shared().reset();
        root = make<View>(Rect{0, 0, 375, 667});
        // Covers 100 to 200 both ways, so a touch at (150, 150) lands on it and stays on it after
        // a move to 160.
        pad = make<Pad>(Rect{100, 100, 100, 100});
        root->addSubview(pad);
    }
    std::shared_ptr<View> root;
    std::shared_ptr<Pad> pad;
};

TEST_F(FingerTouchTest, AStrokeReachesTheHitViewAndLeavesNoTouchBehind) {
    FingerTouch finger;
    EXPECT_FALSE(finger.down(*root, {500, 900})) << "nothing off the screen takes a touch";
    EXPECT_TRUE(TouchDispatcher::shared().activeTouches().empty());
    ASSERT_TRUE(finger.down(*root, {150, 150}));
    finger.moveTo({160, 150});
    finger.up();
    // The second lift has no touch to end; the log below still holds a single "ended".
    finger.up();
    EXPECT_FALSE(finger.isDown());
    EXPECT_EQ(pad->log, (std::vector<std::string>{"began", "moved", "ended"}));
    ASSERT_TRUE(finger.down(*root, {150, 150}));
    finger.cancel();
    EXPECT_EQ(pad->log.back(), "cancelled");
    {
        // Leaving the block destroys the finger while it is down, and its destructor cancels the
        // touch.
        FingerTouch gone;
        gone.down(*root, {150, 150});
    }
    EXPECT_EQ(pad->log.back(), "cancelled") << "a finger that goes away is taken off the glass";
    EXPECT_TRUE(TouchDispatcher::shared().activeTouches().empty());
}

TEST_F(FingerTouchTest, AFingerHeldStillOnTheAppsClockIsALongPress) {
    int pressed = 0;
    auto press = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) {
        // The action also runs for later states of the same press, so counting Began alone gives
        // one per press.
        if (g.state() == GestureState::Began) ++pressed;
    });
    pad->addGestureRecognizer(press);
    FingerTouch finger;
    ASSERT_TRUE(finger.down(*root, {150, 150}));
    advance(1.0);
    finger.up();
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace ui
