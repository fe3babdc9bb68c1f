/*
 * Checks both ends of the timer: zero seconds must fire, and an hour cancelled at once must not.
 */
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

TEST(Watchdog, FiresWhenNotCancelledInTimeAndNeverOnceCancelled) {
    std::mutex mutex;
    std::condition_variable changed;
    bool fired = false;
    {
        const Watchdog due(0, [&] {
            std::lock_guard lock(mutex);
            fired = true;
            changed.notify_all();
        });
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return fired; });
    }
    bool late = false;
    { const Watchdog cancelled(3600, [&] { late = true; }); }
    // The destructor has joined the thread, so late is read without a lock.
    EXPECT_FALSE(late);
}

}  // namespace
