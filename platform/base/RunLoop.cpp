#include "base/RunLoop.h"

#include <chrono>
#include <limits>

namespace base {

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()), mainThread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // never destroyed: background threads may still post
    return *loop;
}

bool RunLoop::isMainThread() {
    RunLoop& loop = main();
    std::lock_guard lock(loop.mutex_);
    return loop.mainThread_ == std::this_thread::get_id();
}

void RunLoop::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : std::make_shared<RealClock>();
}

const Clock& RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return *clock_;
}

void RunLoop::post(Block block) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(block));
    }
    wake_.notify_all();
    wakeFromOtherThread();
}

RunLoop::TimerId RunLoop::schedule(double delaySeconds, Block block) {
    TimerId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        double at = clock_->now() + (delaySeconds > 0 ? delaySeconds : 0);
        timers_.emplace(std::make_pair(at, id), std::move(block));
        timerTimes_[id] = at;
    }
    wake_.notify_all();
    wakeFromOtherThread();
    return id;
}

void RunLoop::cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = timerTimes_.find(id);
    if (it == timerTimes_.end()) return;
    timers_.erase({it->second, id});
    timerTimes_.erase(it);
}

bool RunLoop::runPosted() {
    std::deque<Block> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(posted_);
    }
    for (auto& block : batch) block();
    return !batch.empty();
}

bool RunLoop::runOneDueTimer(double now) {
    Block block;
    {
        std::lock_guard lock(mutex_);
        if (timers_.empty() || timers_.begin()->first.first > now) return false;
        auto it = timers_.begin();
        block = std::move(it->second);
        timerTimes_.erase(it->first.second);
        timers_.erase(it);
    }
    block();
    return true;
}

double RunLoop::nextFireTime() const {
    std::lock_guard lock(mutex_);
    return timers_.empty() ? std::numeric_limits<double>::infinity() : timers_.begin()->first.first;
}

void RunLoop::setWakeHandler(Block handler) {
    std::lock_guard lock(mutex_);
    wakeHandler_ = handler ? std::make_shared<const Block>(std::move(handler)) : nullptr;
}

// The main thread looks for work before it sleeps, so only other threads need to wake it.
void RunLoop::wakeFromOtherThread() {
    std::shared_ptr<const Block> handler;
    {
        std::lock_guard lock(mutex_);
        if (mainThread_ == std::this_thread::get_id()) return;
        handler = wakeHandler_;
    }
    if (handler) (*handler)();
}

double RunLoop::secondsUntilNextTimer() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::numeric_limits<double>::infinity();
    const double wait = timers_.begin()->first.first - clock_->now();
    return wait > 0 ? wait : 0;
}

bool RunLoop::runPending() {
    bool ran = runPosted();
    double now = clock().now();
    // Timers due now, but not those a fired timer schedules for "now" again (no endless loop).
    std::size_t budget = pendingTimers();
    while (budget-- > 0 && runOneDueTimer(now)) {
        ran = true;
        ran |= runPosted();
    }
    return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds) {
    using steady = std::chrono::steady_clock;
    auto deadline = steady::now() + std::chrono::duration_cast<steady::duration>(
                                        std::chrono::duration<double>(realTimeoutSeconds));
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    while (true) {
        runPending();
        if (predicate && predicate()) return true;
        std::unique_lock lock(mutex_);
        if (stopping_) {
            stopping_ = false;
            return predicate ? predicate() : true;
        }
        auto now = steady::now();
        if (now >= deadline) return predicate ? predicate() : false;
        auto wakeAt = deadline;
        if (!clock_->isManual() && !timers_.empty()) {
            double wait = timers_.begin()->first.first - clock_->now();
            auto timerAt = now + std::chrono::duration_cast<steady::duration>(
                                     std::chrono::duration<double>(wait > 0 ? wait : 0));
            if (timerAt < wakeAt) wakeAt = timerAt;
        }
        if (posted_.empty() && !stopping_) wake_.wait_until(lock, wakeAt);
    }
}

void RunLoop::run() {
    runUntil(nullptr, std::numeric_limits<double>::max() / 1e12);
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void RunLoop::advance(double seconds) {
    std::shared_ptr<Clock> clock;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    auto* manual = dynamic_cast<ManualClock*>(clock.get());
    if (!manual) return;
    double target = manual->now() + (seconds > 0 ? seconds : 0);
    runPosted();
    while (true) {
        double next = nextFireTime();
        if (next > target) break;
        if (next > manual->now()) manual->set(next);
        runOneDueTimer(next);
        runPosted();
    }
    manual->set(target);
    runPosted();
}

std::size_t RunLoop::pendingTimers() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

std::size_t RunLoop::pendingBlocks() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

void RunLoop::reset() {
    // Destroy the dropped blocks outside the lock: their captures may post again.
    std::deque<Block> posted;
    std::map<std::pair<double, TimerId>, Block> timers;
    {
        std::lock_guard lock(mutex_);
        posted.swap(posted_);
        timers.swap(timers_);
        timerTimes_.clear();
        stopping_ = false;
        wakeHandler_.reset();
    }
}

}  // namespace base
