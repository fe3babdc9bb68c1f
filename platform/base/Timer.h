#pragma once
// A one-shot or repeating timer on the main run loop. Invalidate it (or destroy the last
// reference) to stop it; a fired block that invalidates its own timer is fine.
#include <functional>
#include <memory>

#include "base/RunLoop.h"

namespace base {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Fire = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Fire fire);
    ~Timer();

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    void fire();  // fires now, outside the schedule

private:
    Timer(double interval, bool repeats, Fire fire);
    void arm();

    double interval_;
    bool repeats_;
    Fire fire_;
    bool valid_ = true;
    RunLoop::TimerId pending_ = 0;
};

}  // namespace base
