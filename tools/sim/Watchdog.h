#pragma once
// The last resort against a run that never ends: when it is not cancelled (destroyed) within
// its time, it calls `onExpiry` from its own thread, which is expected to end the process.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog {
public:
    Watchdog(double seconds, std::function<void()> onExpiry);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool done_ = false;
    std::thread thread_;
};
