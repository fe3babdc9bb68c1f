#include "Pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "DemoServer.h"
#include "base/RunLoop.h"
#include "http/Session.h"
#include "kit/ImageManager.h"

namespace {

using steady = std::chrono::steady_clock;

// Loopback replies come back within milliseconds; without a server of our own, allow for a
// real network.
constexpr double kQuietWithDemoServer = 0.1;
constexpr double kQuietElsewhere = 0.4;

double since(steady::time_point t) { return std::chrono::duration<double>(steady::now() - t).count(); }

}  // namespace

Pacer::Pacer(const DemoServer* server) : server_(server) {
    if (server_) seen_ = server_->requestCount();
}

bool Pacer::serverChanged() {
    if (!server_) return false;
    const unsigned long n = server_->requestCount();
    const bool changed = n != seen_ || server_->inFlight() > 0;
    seen_ = n;
    return changed;
}

// A quiet spell alone cannot tell a finished load from one whose answer is still on its way to the
// main queue (slow on a loaded machine): the app's own counts can.
bool Pacer::appWaiting() {
    return http::Session::shared().pendingCount() > 0 || kit::ImageManager::shared().runningCount() > 0;
}

bool Pacer::settle(double limitSeconds) {
    auto& loop = base::RunLoop::main();
    const double quiet = server_ ? kQuietWithDemoServer : kQuietElsewhere;
    const auto start = steady::now();
    auto lastActivity = start;
    while (true) {
        const bool ran = loop.runPending();
        if (ran || serverChanged() || appWaiting()) lastActivity = steady::now();
        else if (since(lastActivity) >= quiet) return true;
        if (since(start) > limitSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Pacer::pass(double seconds) {
    auto& loop = base::RunLoop::main();
    bool ok = true;
    for (double left = seconds; left > 1e-9; left -= kStep) {
        loop.advance(std::min(kStep, left));
        // A request started in this step gets its answer before the clock moves on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (loop.pendingBlocks() > 0 || serverChanged() || appWaiting()) ok = settle() && ok;
    }
    return settle() && ok;
}
