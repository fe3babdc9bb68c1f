#include "Pacer.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/RunLoop.h"
#include "testing/core/Fixture.h"
#include "ui/RunningAnimations.h"
#include "ui/View.h"

namespace {

class PacerTest : public uitest::Fixture {
protected:
    double now() { return base::RunLoop::main().now(); }
    Pacer pacer{nullptr};
};

TEST_F(PacerTest, RestingLetsAnimationsAndWhatTheirCompletionsStartEnd) {
    // A slide whose completion starts a second one, as a panel that first goes down and then up.
    bool secondEnded = false;
    ui::View::animate(0.1, [] {}, [&](bool) { ui::View::animate(0.1, [] {}, [&](bool) { secondEnded = true; }); });
    const double start = now();
    ASSERT_TRUE(pacer.restAnimations(5));
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(ui::RunningAnimations::count(), 0);
    EXPECT_LT(now() - start, 0.2 + 2 * Pacer::kStep) << "no longer than the animations take";

    // Nothing running: no time passes.
    const double rested = now();
    ASSERT_TRUE(pacer.restAnimations(5));
    EXPECT_EQ(now(), rested);
}

TEST_F(PacerTest, AnAnimationThatNeverEndsIsWaitedForOnlyUpToTheLimit) {
    bool stop = false;
    std::function<void()> spin = [&] {
        ui::View::animate(0.05, [] {}, [&](bool) {
            if (!stop) spin();
        });
    };
    spin();
    const double start = now();
    ASSERT_TRUE(pacer.restAnimations(0.2));
    EXPECT_GT(ui::RunningAnimations::count(), 0);
    EXPECT_NEAR(now() - start, 0.2, Pacer::kStep + 1e-9);
    stop = true;
    advance(1);
}

// Asked to stop, a pass lets no more time go by and a settle waits for nothing more (work posted
// to the main queue still runs once): a run ends at once, not at the settle's limit.
TEST_F(PacerTest, AStopEndsPassesAndSettlesAtOnce) {
    bool stopping = false;
    int looks = 0;
    pacer.setStopCheck([&] { return ++looks, stopping; });
    const double start = now();
    ASSERT_TRUE(pacer.pass(0.2));
    EXPECT_NEAR(now() - start, 0.2, 1e-9);
    EXPECT_GT(looks, 0) << "looked while passing";

    stopping = true;
    bool ran = false;
    base::RunLoop::main().post([&] { ran = true; });
    EXPECT_FALSE(pacer.settle(60));
    EXPECT_TRUE(ran);
    EXPECT_NE(pacer.waitingFor().find("asked to end"), std::string::npos) << pacer.waitingFor();
    const double stopped = now();
    EXPECT_FALSE(pacer.pass(100));
    EXPECT_EQ(now(), stopped) << "no time passes once stopped";
}

}  // namespace
