/*
 * Checks that the fixture's fixed date also reaches another thread, and that a test can move or
 * lift it.
 */
#include "base/WallClock.h"

#include <gtest/gtest.h>

#include <future>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "testing/core/Fixture.h"

namespace {

class WallClockTest : public uitest::Fixture {};

TEST_F(WallClockTest, TheFixtureFixesADateInTheDeviceZoneThatEveryThreadReads) {
    EXPECT_EQ(base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(base::now()), "2026-12-16 10:00:00");
    // The async policy forces a new thread; the default one could run the lambda on this thread.
    EXPECT_EQ(std::async(std::launch::async, [] { return base::now(); }).get(), pinnedNow());
}

TEST_F(WallClockTest, ATestMovesItAndUnsettingReturnsToTheSystemClock) {
    const base::Date later = base::Calendar().date(2030, 1, 2, 3).value();
    base::setNow(later);
    EXPECT_EQ(base::now(), later);
    EXPECT_EQ(base::now(), later) << "a fixed date does not run on";

    base::setNow(std::nullopt);
    // System clock readings on both sides bracket now(), so no exact instant is needed.
    const auto before = std::chrono::system_clock::now();
    const base::Date read = base::now();
    EXPECT_LE(before, read);
    EXPECT_LE(read, std::chrono::system_clock::now());
}

}  // namespace
