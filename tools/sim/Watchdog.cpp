/*
 * One thread sleeps until the deadline or until the destructor sets done_, wakes and joins it.
 */
#include "Watchdog.h"

#include <chrono>

Watchdog::Watchdog(double seconds, std::function<void()> onExpiry) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    thread_ = std::thread([this, until, onExpiry = std::move(onExpiry)] {
        std::unique_lock lock(mutex_);
        // False only when the deadline passes with done_ unset; onExpiry then runs holding mutex_.
        if (!cancelled_.wait_until(lock, until, [this] { return done_; })) onExpiry();
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    cancelled_.notify_all();
    thread_.join();
}
