#include "testing/core/Fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Dispatch.h"

namespace {

class FixtureTest : public uitest::Fixture {};

// A machine many times slower than this one, every look at the screen costing 20 ms: a wait on
// the app's own timers still reaches them, whatever real time it takes.
TEST_F(FixtureTest, AdvanceUntilReachesTheAppsTimersOnASlowMachine) {
    bool fired = false;
    base::dispatch::after(2.0, [&] { fired = true; });
    const bool reached = advanceUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return fired;
        },
        0.2);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(advanceUntil([] { return false; }, 0.01)) << "and it still gives up";
}

}  // namespace
