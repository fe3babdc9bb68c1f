#include "testing/core/Fixture.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "base/WallClock.h"

namespace uitest {

namespace fs = std::filesystem;

namespace {

fs::path makeTempHome() {
    std::string pattern = (fs::temp_directory_path() / "kivora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test sandbox");
    return pattern;
}

}  // namespace

base::Date Fixture::pinnedNow() { return base::Calendar("Asia/Shanghai").date(2026, 12, 16, 10).value(); }

void Fixture::SetUp() {
    home_ = makeTempHome();
    setenv("KIVORA_HOME", home_.c_str(), 1);
    base::Sandbox::setHome(home_);
    base::DeviceSettings::resetToDefaults();
    base::setNow(pinnedNow());
    clock_ = std::make_shared<base::ManualClock>();
    base::RunLoop::main().bindToCurrentThread();
    base::RunLoop::main().reset();
    base::RunLoop::main().setClock(clock_);
}

void Fixture::TearDown() {
    // Work a test started on the pool (an area write after a launch, say) finishes inside this
    // test's sandbox, never in a removed one or the next test's.
    base::dispatch::waitForGlobalIdle();
    auto& loop = base::RunLoop::main();
    loop.runPending();
    if (std::size_t timers = loop.pendingTimers(), blocks = loop.pendingBlocks(); timers || blocks) {
        std::cerr << "[fixture] left pending: " << timers << " timer(s), " << blocks << " block(s)\n";
        RecordProperty("pendingTimers", static_cast<int>(timers));
    }
    loop.reset();
    loop.setClock(nullptr);
    base::setNow(std::nullopt);
    std::error_code ec;
    fs::remove_all(home_, ec);
}

void Fixture::advance(double seconds) { base::RunLoop::main().advance(seconds); }

bool Fixture::runUntil(const std::function<bool()>& predicate, double timeout) {
    return base::RunLoop::main().runUntil(predicate, timeout);
}

void Fixture::drain() { base::RunLoop::main().runPending(); }

namespace {

// Replies from other threads get `timeout` real seconds; waits on the app's own timers (overlays
// that fade out, messages shown for a while) get the clock seconds an idle machine steps through
// in that time, so they hold on a machine of any speed or load.
constexpr double kAdvanceStep = 0.05;
constexpr double kClockSecondsPerRealSecond = 25;

}  // namespace

bool Fixture::advanceUntil(const std::function<bool()>& predicate, double timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    const double clockBudget = timeout * kClockSecondsPerRealSecond;
    for (double stepped = 0;; stepped += kAdvanceStep) {
        advance(kAdvanceStep);
        if (predicate()) return true;
        if (stepped >= clockBudget && std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace uitest
