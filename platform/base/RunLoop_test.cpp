#include <gtest/gtest.h>

#include <future>
#include <limits>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/Timer.h"
#include "testing/core/Fixture.h"

namespace {

class RunLoopTest : public uitest::Fixture {};

TEST_F(RunLoopTest, AfterBlocksFireInTimeOrderOnlyWhenTheClockAdvances) {
    std::vector<std::string> fired;
    base::dispatch::after(1.5, [&] { fired.push_back("b"); });
    base::dispatch::after(0.5, [&] { fired.push_back("a"); });
    base::dispatch::after(1.5, [&] { fired.push_back("c"); });  // same time: scheduling order
    drain();
    EXPECT_TRUE(fired.empty());
    advance(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    advance(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RunLoopTest, TimerScheduledInsideATimerSeesTheTimeItFiredAt) {
    std::vector<double> times;
    base::dispatch::after(1.0, [&] {
        times.push_back(clock().now());
        base::dispatch::after(1.0, [&] { times.push_back(clock().now()); });
    });
    double start = clock().now();
    advance(5.0);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0] - start, 1.0);
    EXPECT_DOUBLE_EQ(times[1] - start, 2.0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
    int count = 0;
    auto timer = base::Timer::scheduled(1.0, true, [&](base::Timer& t) {
        if (++count == 3) t.invalidate();
    });
    advance(10.0);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(timer->isValid());

    int once = 0;
    auto single = base::Timer::scheduled(2.0, false, [&](base::Timer&) { ++once; });
    advance(10.0);
    EXPECT_EQ(once, 1);
    auto dropped = base::Timer::scheduled(1.0, true, [&](base::Timer&) { ++once; });
    dropped.reset();  // the last reference gone: never fires
    advance(5.0);
    EXPECT_EQ(once, 1);
}

TEST_F(RunLoopTest, BackgroundWorkReachesTheMainQueue) {
    std::atomic<bool> ranOnWorker{false};
    bool ranOnMain = false;
    base::dispatch::global([&] {
        ranOnWorker = !base::RunLoop::isMainThread();
        base::dispatch::main([&] { ranOnMain = base::RunLoop::isMainThread(); });
    });
    EXPECT_TRUE(runUntil([&] { return ranOnMain; }));
    EXPECT_TRUE(ranOnWorker);
}

TEST_F(RunLoopTest, ThePoolCountsABlockUntilItHasFinished) {
    base::dispatch::waitForGlobalIdle();
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::atomic<bool> started{false};
    base::dispatch::global([&, gate] {
        started = true;
        gate.wait();
    });
    EXPECT_EQ(base::dispatch::globalOutstanding(), 1u);
    while (!started) std::this_thread::yield();
    EXPECT_EQ(base::dispatch::globalOutstanding(), 1u);  // running counts as well as queued
    release.set_value();
    base::dispatch::waitForGlobalIdle();
    EXPECT_EQ(base::dispatch::globalOutstanding(), 0u);
}

TEST_F(RunLoopTest, SerialQueueRunsInOrderAndSyncFromInsideDoesNotDeadlock) {
    base::dispatch::SerialQueue queue("test.serial");
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) queue.async([&, i] { order.push_back(i); });
    queue.sync([&] { queue.sync([&] { order.push_back(100); }); });
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(RunLoopTest, OnceRunsOneTimeAcrossThreads) {
    base::OnceFlag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { base::once(flag, [&] { ++runs; }); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs, 1);
}

// A window's loop sleeps on its event queue: work from other threads must wake it, the main
// thread's own posts need not, and it sleeps exactly until the next timer.
TEST_F(RunLoopTest, WakeHandlerHearsOfWorkFromOtherThreadsOnly) {
    auto& loop = base::RunLoop::main();
    std::atomic<int> wakes{0};
    loop.setWakeHandler([&] { ++wakes; });
    loop.post([] {});
    loop.schedule(1, [] {});
    EXPECT_EQ(wakes, 0);
    std::thread([&] { loop.post([] {}); }).join();
    std::thread([&] { loop.schedule(0.5, [] {}); }).join();
    EXPECT_EQ(wakes, 2);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextTimer(), 0.5);
    advance(0.75);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextTimer(), 0.25);
    loop.setWakeHandler({});
    std::thread([&] { loop.post([] {}); }).join();
    EXPECT_EQ(wakes, 2);
    advance(1);
    EXPECT_EQ(loop.secondsUntilNextTimer(), std::numeric_limits<double>::infinity());
}

TEST(RunLoopRealClock, RunUntilWaitsForRealTimers) {
    auto& loop = base::RunLoop::main();
    loop.setClock(nullptr);
    bool fired = false;
    base::dispatch::after(0.05, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 2.0));
}

}  // namespace
