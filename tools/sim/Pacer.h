#pragma once
// Moves the app's time forward in a way the simulator can repeat: the main loop runs on a manual
// clock, and before time moves on, whatever the network is doing is let finish in real time: the
// server's side (requests being answered) and the app's (requests and image loads it started
// whose answer has not come back to the main queue yet, through a disk read, a connection still
// being made or a decode on a worker, and work it gave the worker pool, such as a save under an
// overlay).
#include <chrono>
#include <functional>
#include <string>

class DemoServer;

class Pacer {
public:
    // `server` may be null (a server elsewhere): then only a quiet spell shows the network is done.
    explicit Pacer(const DemoServer* server);

    // Runs the main queue until nothing happened for a short quiet spell: no block ran, no request
    // was being answered or newly answered, and the app waits for no reply, image or pool work. False when
    // that took more than `limitSeconds`, or the deadline came first.
    bool settle() { return settle(settleLimit_); }
    bool settle(double limitSeconds);
    // Lets `seconds` pass on the manual clock in small steps, settling whenever the server got busy.
    // False as soon as a settle timed out.
    bool pass(double seconds);

    // Lets time pass while animations or transitions run (ui::RunningAnimations), for
    // `limitSeconds` at most. False as soon as a settle timed out.
    bool restAnimations(double limitSeconds);

    // The server answers a request or the app waits for a reply, an image or pool work.
    bool busy() { return serverChanged() || appWaiting(); }

    // No settle waits beyond this point in real time.
    void setDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
    // How long a settle may wait in real time; a heavy mangled run on a busy machine needs more.
    void setSettleLimit(double seconds) { settleLimit_ = seconds; }
    double settleLimit() const { return settleLimit_; }
    // Asked on every look at the app: true ends a settle or a pass at once (false), the main
    // queue run once more.
    void setStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }
    // Called each time the clock moved a step, to watch what the screen shows on the way.
    void setOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    // What the last settle that gave up was still waiting for.
    const std::string& waitingFor() const { return waitingFor_; }

    static constexpr double kSettleLimit = 20;

    static constexpr double kStep = 0.05;

private:
    bool serverChanged();
    static bool appWaiting();
    std::string busyWith(bool ranBlocks) const;

    const DemoServer* server_;
    double settleLimit_ = kSettleLimit;
    unsigned long seen_ = 0;
    bool arriving_ = false;  // the last look found new requests answered
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    std::string waitingFor_;
    std::function<void()> onTick_;
    std::function<bool()> stop_;
};
