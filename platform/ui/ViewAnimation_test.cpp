/*
 * Checks that a block animation sets its values during the call and that only its completion waits
 * for the clock. The tests look at the result straight after the call, then move the fixture's
 * clock to the due time, in places stopping 0.01 s short to show that nothing fires early.
 */
#include "ui/View.h"

#include "testing/core/Fixture.h"
#include "ui/Make.h"

namespace ui {
namespace {

class ViewAnimationTest : public uitest::Fixture {};

TEST_F(ViewAnimationTest, ValuesChangeAtOnceAndTheCompletionWaitsForTheClock) {
    auto drawer = make<View>(Rect{-375, 0, 375, 667});
    std::vector<bool> done;
    View::animate(0.4, [&] {
        EXPECT_TRUE(View::isInAnimationBlock());
        drawer->setCenter({187.5, 333.5});
    }, [&](bool finished) { done.push_back(finished); });
    EXPECT_FALSE(View::isInAnimationBlock());
    // The new centre is half of 375 by 667, so the origin's x goes from -375 to 187.5 - 375 / 2 =
    // 0.
    EXPECT_EQ(drawer->frame().origin, (Point{0, 0}));
    drain();
    advance(0.39);
    EXPECT_TRUE(done.empty());
    advance(0.01);
    EXPECT_EQ(done, std::vector<bool>{true});
}

TEST_F(ViewAnimationTest, DelayAddsToTheDurationAndInstantAnimationsStillCompleteLater) {
    std::vector<std::string> order;
    View::animate(0.5, 1.0, AnimationOptions::CurveEaseOut, [] {}, [&](bool) { order.push_back("delayed"); });
    View::animate(0, [] {}, [&](bool) { order.push_back("instant"); });
    EXPECT_TRUE(order.empty());  // never inside the caller
    // Zero delay plus zero duration is queued on the main run loop without a timer, so draining it
    // is enough.
    drain();
    EXPECT_EQ(order, std::vector<std::string>{"instant"});
    advance(1.49);
    EXPECT_EQ(order.size(), 1u);
    advance(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"instant", "delayed"}));
}

TEST_F(ViewAnimationTest, ACompletionMayStartTheNextAnimation) {
    auto label = make<View>();
    label->setAlpha(0);
    bool hidden = false;
    View::animate(0.5, [&] { label->setAlpha(1); }, [&](bool) {
        View::animate(0.5, 1.0, AnimationOptions::None, [&] { label->setAlpha(0); }, [&](bool) { hidden = true; });
    });
    EXPECT_EQ(label->alpha(), 1);
    advance(0.5);
    EXPECT_EQ(label->alpha(), 0);
    // The second block starts at 0.5 and is due 1.0 + 0.5 later, at 2.0; this stops at 1.99.
    advance(1.49);
    EXPECT_FALSE(hidden);
    advance(0.01);
    EXPECT_TRUE(hidden);
}

TEST_F(ViewAnimationTest, TransitionsAndChangesWithoutAnimationApplyAtOnce) {
    auto window = make<View>();
    auto oldRoot = make<View>(), newRoot = make<View>();
    window->addSubview(oldRoot);
    bool done = false;
    View::transitionWithView(*window, 0.25, AnimationOptions::TransitionCrossDissolve, [&] {
        oldRoot->removeFromSuperview();
        window->addSubview(newRoot);
        // The block depth is zeroed for the inner changes and then restored, so the outer block is
        // in force again afterwards.
        View::performWithoutAnimation([&] { EXPECT_FALSE(View::isInAnimationBlock()); });
        EXPECT_TRUE(View::isInAnimationBlock());
    }, [&](bool) { done = true; });
    EXPECT_EQ(window->subviews().front(), newRoot);
    advance(0.25);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace ui
