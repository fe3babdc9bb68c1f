/*
 * Alternates waiting in real time with small steps of the main loop's manual clock. settle() runs
 * queued blocks and polls the server and the app until a quiet spell has gone by in real time.
 * pass() advances the manual clock and settles whenever a step left work behind, and
 * restAnimations() repeats pass() one step at a time. The request count is remembered between
 * looks at the server, so a look reports as arriving only what came since the one before.
 */
#include "Pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "DemoServer.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "http/Session.h"
#include "kit/ImageManager.h"
#include "ui/RunningAnimations.h"

namespace {

using steady = std::chrono::steady_clock;

// Loopback replies come back within milliseconds; without a server of our own, allow for a
// real network.
constexpr double kQuietWithDemoServer = 0.1;
constexpr double kQuietElsewhere = 0.4;

double since(steady::time_point t) { return std::chrono::duration<double>(steady::now() - t).count(); }

}  // namespace

Pacer::Pacer(const DemoServer* server) : server_(server) {
    // Requests counted before this point are taken as seen, so the first look does not mistake
    // them for new activity.
    if (server_) seen_ = server_->requestCount();
}

bool Pacer::serverChanged() {
    if (!server_) return false;
    const unsigned long n = server_->requestCount();
    arriving_ = n != seen_;
    const bool changed = arriving_ || server_->inFlight() > 0;
    seen_ = n;
    return changed;
}

// A quiet spell alone cannot tell a finished load from one whose answer is still on its way to the
// main queue (slow on a loaded machine): the app's own counts can.
bool Pacer::appWaiting() {
    return http::Session::shared().pendingCount() > 0 || kit::ImageManager::shared().runningCount() > 0 ||
           base::dispatch::globalOutstanding() > 0;
}

// Uses the arriving_ flag of the last look instead of looking again. The fallback text covers a
// settle that ran out of time when the work was done but the quiet spell was not yet complete.
std::string Pacer::busyWith(bool ranBlocks) const {
    std::string busy;
    auto add = [&busy](const std::string& what) { busy += (busy.empty() ? "" : ", ") + what; };
    if (server_ && server_->inFlight() > 0) add(std::to_string(server_->inFlight()) + " request(s) in flight");
    if (arriving_) add("requests still arriving");
    if (const auto n = http::Session::shared().pendingCount(); n > 0)
        add(std::to_string(n) + " reply(s) the app waits for");
    if (const auto n = kit::ImageManager::shared().runningCount(); n > 0)
        add(std::to_string(n) + " image load(s)");
    if (const auto n = base::dispatch::globalOutstanding(); n > 0)
        add(std::to_string(n) + " block(s) still running on the worker pool");
    if (ranBlocks || base::RunLoop::main().pendingBlocks() > 0) add("blocks pending on the main queue");
    return busy.empty() ? "the network and the main queue to be quiet" : busy;
}

bool Pacer::settle(double limitSeconds) {
    auto& loop = base::RunLoop::main();
    const double quiet = server_ ? kQuietWithDemoServer : kQuietElsewhere;
    const auto start = steady::now();
    auto lastActivity = start;
    while (true) {
        const bool ran = loop.runPending();
        if (stop_ && stop_()) {
            waitingFor_ = "nothing more: the run was asked to end";
            return false;
        }
        // Activity restarts the quiet spell. When blocks ran, serverChanged() is skipped and seen_
        // keeps its old value, so new requests still show on the next look.
        if (ran || serverChanged() || appWaiting()) lastActivity = steady::now();
        else if (since(lastActivity) >= quiet) return true;
        if (since(start) > limitSeconds || steady::now() > deadline_) {
            waitingFor_ = busyWith(ran);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Pacer::restAnimations(double limitSeconds) {
    // The 1e-9 absorbs rounding in the summed steps: a limit of 0.2 gives four steps of 0.05, not
    // five.
    for (double waited = 0; ui::RunningAnimations::count() > 0 && waited < limitSeconds - 1e-9; waited += kStep)
        if (!pass(kStep)) return false;
    return true;
}

bool Pacer::pass(double seconds) {
    auto& loop = base::RunLoop::main();
    // The last step may be shorter: 0.12 seconds go by as 0.05, 0.05 and 0.02.
    for (double left = seconds; left > 1e-9; left -= kStep) {
        if (stop_ && stop_()) return false;
        loop.advance(std::min(kStep, left));
        if (onTick_) onTick_();
        // A request started in this step gets its answer before the clock moves on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if ((loop.pendingBlocks() > 0 || serverChanged() || appWaiting()) && !settle()) return false;
    }
    return settle();
}
