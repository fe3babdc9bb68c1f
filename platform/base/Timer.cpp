/*
 * Waits on the main run loop with one pending entry at a time; a repeating timer arms the next
 * wait each time one elapses. The scheduled block holds only a weak reference, so a wait does not
 * keep the timer alive.
 */
#include "base/Timer.h"

namespace base {

Timer::Timer(double interval, bool repeats, Fire fire)
    : interval_(interval > 0.0001 ? interval : 0.0001), repeats_(repeats), fire_(std::move(fire)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Fire fire) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(fire)));
    timer->arm();
    return timer;
}

Timer::~Timer() {
    if (pending_) RunLoop::main().cancel(pending_);
}

void Timer::arm() {
    std::weak_ptr<Timer> weak = weak_from_this();
    pending_ = RunLoop::main().schedule(interval_, [weak] {
        auto self = weak.lock();
        if (!self || !self->valid_) return;
        self->pending_ = 0;
        // The next wait is armed before the block runs, so an invalidate() inside the block finds
        // pending_ set and cancels it.
        if (self->repeats_) self->arm();
        else self->valid_ = false;
        self->fire();
    });
}

void Timer::fire() {
    if (fire_) {
        auto keep = shared_from_this();
        auto fn = fire_;  // the block may invalidate the timer and drop fire_
        fn(*this);
    }
}

void Timer::invalidate() {
    valid_ = false;
    if (pending_) {
        RunLoop::main().cancel(pending_);
        pending_ = 0;
    }
    fire_ = nullptr;
}

}  // namespace base
