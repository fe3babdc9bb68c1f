/*
 * Takes an application from launch to exit on the calling thread, which becomes the main run
 * loop's thread. The signal handler does no more than set an atomic flag; the loop looks at it
 * between turns and calls terminate() itself, so delegate code never runs inside a handler. Once
 * the loop ends, queued work still runs before the delegate is detached.
 */
#include "ui/ApplicationMain.h"

#include <atomic>
#include <csignal>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "ui/Application.h"

namespace ui {

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void requestStop(int) { gStopRequested.store(true); }

// How often the loop looks at the stop flag while it waits for work.
constexpr double kStopPollSeconds = 0.1;

class SignalGuard {
public:
    SignalGuard() {
        gStopRequested.store(false);
        struct sigaction action {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~SignalGuard() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        gStopRequested.store(false);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace

int applicationMain(const ApplicationDelegateFactory& makeDelegate, const base::Dictionary& launchOptions) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    // The application holds its delegate weakly, so this local has to outlive the loop and the
    // final runPending().
    std::shared_ptr<ApplicationDelegate> delegate = makeDelegate ? makeDelegate() : nullptr;
    if (!delegate) {
        base::log::error("ui::applicationMain: no application delegate");
        return 1;
    }
    // Installed before launch(), so a signal that arrives while launching is kept in the flag; the
    // early return above leaves the handlers untouched.
    SignalGuard signals;
    Application& app = Application::shared();
    app.setDelegate(delegate);
    app.launch(launchOptions);
    while (!app.isTerminating()) {
        loop.runUntil([&] { return app.isTerminating() || gStopRequested.load(); }, kStopPollSeconds);
        if (gStopRequested.load()) app.terminate();
    }
    // What the last turn queued (a completion, a save) still runs.
    loop.runPending();
    app.setDelegate({});
    return 0;
}

}  // namespace ui
