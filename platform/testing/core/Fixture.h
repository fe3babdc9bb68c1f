#pragma once
// The base of tests that touch the platform: a fresh sandbox, a manual clock on the main run loop,
// the device zone and locale pinned to Asia/Shanghai and zh_CN, and the wall clock (base::now())
// fixed to pinnedNow() until the test sets another date through base::setNow. Timers or blocks
// still queued at the end are reported, then dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "base/Clock.h"
#include "base/Value.h"

namespace uitest {

class Fixture : public ::testing::Test {
public:
    // 2026-12-16 10:00:00 in the pinned zone (Asia/Shanghai).
    static base::Date pinnedNow();

protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the manual clock, firing due timers in order.
    void advance(double seconds);
    // Runs the main queue until `predicate` holds or `timeout` real seconds pass. The default is
    // long enough for a loopback reply on a loaded machine; a wait that holds ends at once.
    bool runUntil(const std::function<bool()>& predicate, double timeout = 20.0);
    // Runs what is queued on the main queue now.
    void drain();
    // Moves the clock in small steps while real time passes until `predicate` holds; gives up once
    // `timeout` real seconds and as many clock seconds as an idle machine steps in them are spent.
    bool advanceUntil(const std::function<bool()>& predicate, double timeout = 5.0);

    const std::filesystem::path& home() const { return home_; }
    base::ManualClock& clock() { return *clock_; }

private:
    std::filesystem::path home_;
    std::shared_ptr<base::ManualClock> clock_;
};

}  // namespace uitest
