#pragma once
// The main run loop: blocks posted from any thread, and timers ordered by fire time on the
// loop's clock. Only the main thread runs it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/Clock.h"

namespace base {

class RunLoop {
public:
    using Block = std::function<void()>;
    using TimerId = std::uint64_t;

    // The loop of the main thread; the first thread to ask for it (or to bind it) is the main thread.
    static RunLoop& main();
    static bool isMainThread();
    // Makes the calling thread the main thread (the test main and the application entry do this).
    void bindToCurrentThread();

    void setClock(std::shared_ptr<Clock> clock);
    const Clock& clock() const;
    double now() const { return clock().now(); }

    // Thread-safe.
    void post(Block block);
    TimerId schedule(double delaySeconds, Block block);
    void cancel(TimerId id);

    // Runs what is due now: posted blocks, then timers whose time has come. Returns whether it ran any.
    bool runPending();
    // Runs until stop() or until `predicate` holds; with a real clock waits for work, with a
    // manual clock only runs what is due (time moves only with advance()). Returns the predicate.
    bool runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds = 5.0);
    void run();
    void stop();

    // Manual clock only: moves time forward, firing each due timer at its own time, in order.
    void advance(double seconds);

    // Called after a block is posted or a timer scheduled from another thread, on that thread: a
    // main loop that sleeps on something else (a window system's events) wakes up to run it.
    void setWakeHandler(Block handler);
    // Seconds on the loop's clock until the next timer is due (0 when one is due now); infinity
    // when none is scheduled.
    double secondsUntilNextTimer() const;

    std::size_t pendingTimers() const;
    std::size_t pendingBlocks() const;
    // Drops every queued block and timer (between tests).
    void reset();

private:
    RunLoop();
    struct TimerEntry {
        double fireAt;
        Block block;
    };
    bool runPosted();
    bool runOneDueTimer(double now);
    double nextFireTime() const;
    void wakeFromOtherThread();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Block> posted_;
    // Keyed by (fire time, sequence) so equal times fire in scheduling order.
    std::map<std::pair<double, TimerId>, Block> timers_;
    std::map<TimerId, double> timerTimes_;
    TimerId nextId_ = 1;
    bool stopping_ = false;
    std::shared_ptr<Clock> clock_;
    std::thread::id mainThread_;
    std::shared_ptr<const Block> wakeHandler_;
};

}  // namespace base
