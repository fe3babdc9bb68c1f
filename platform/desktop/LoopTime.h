#pragma once
// The real time the desktop loop reads and sleeps on: the machine's monotonic clock and SDL's
// event wait in a window. A test gives the loop its own, so that a wait lets exactly the time it
// asked for pass and what is drawn per step of time never depends on the machine's speed or load.

namespace desktop {

class LoopTime {
public:
    virtual ~LoopTime() = default;
    // Seconds since a fixed, arbitrary origin; never goes back.
    virtual double now() const;
    // Returns once an event is queued (it stays queued) or `seconds` have passed.
    virtual void waitForEvent(double seconds);
};

}  // namespace desktop
