#pragma once
// The time the main run loop reads: the real monotonic clock in the program, a manual clock in
// tests, so delays and animations are driven by advance() rather than by sleeping.
#include <atomic>
#include <memory>

namespace base {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin.
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }
};

class RealClock : public Clock {
public:
    double now() const override;
};

class ManualClock : public Clock {
public:
    double now() const override { return now_.load(); }
    bool isManual() const override { return true; }
    void set(double seconds) { now_.store(seconds); }

private:
    std::atomic<double> now_{1000.0};
};

}  // namespace base
