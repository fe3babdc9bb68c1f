#pragma once
// Boots the application headless against a server, runs a script of steps on it as a finger and
// an eye would, writes screenshots, and reports each step with the requests the server received.
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MangleChecks.h"
#include "Script.h"
#include "SimOptions.h"
#include "testing/LayoutAllowList.h"
#include "testing/LayoutCheck.h"

class DemoServer;
namespace base {
class SandboxLock;
}
namespace desktop {
class DesktopWindow;
class EndSignals;
}
class OSAppDelegate;
class Pacer;
class ReplyMangler;
class ScreenWatch;

class Simulator {
public:
    static constexpr int kPassed = 0;
    static constexpr int kStepFailed = 1;
    static constexpr int kBadInput = 2;
    static constexpr int kCannotStart = 3;
    static constexpr int kTimedOut = 4;  // the run went past its time limit
    static constexpr int kSilentFailure = 5;  // with --mangle: a screen showed a failed load as empty
    static constexpr int kClosedEarly = 6;    // with --window: the window was closed before the script's end
    // With --window, a run ended by SIGINT or SIGTERM before the script's end exits with
    // kSignalBase + the signal's number, as a shell reports a command a signal ended.
    static constexpr int kSignalBase = 128;

    Simulator(SimOptions options, std::ostream& out);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The whole run; one of the codes above.
    int run();

    // What a step lets pass after it, so the transition or animation it started has ended.
    static constexpr double kAfterStep = 0.6;
    // How long shutting down may take after the time limit before the watchdog ends the process.
    static constexpr double kShutDownGrace = 30;
    // The longest a shot waits for animations to end, on the app's clock.
    static constexpr double kLongestAnimation = 5;

private:
    bool prepareDevice();
    bool startServer();
    // `settle`: lets the launch's requests and transitions end, as before a script's first step.
    void boot(bool settle = true);
    void shutDown();
    // With --window: the app in a desktop window until it is closed; with `play` false (the run
    // was ended early), only the window's closing steps.
    int showWindow(bool play = true);
    // With --window: a signal came or the window was closed, while the script plays too (looked
    // at every kEndLookInterval of real time at most).
    bool endAsked();
    // The exit status of a run ended early.
    int endedEarlyStatus() const;
    static constexpr double kEndLookInterval = 0.05;
    // With --window, while the script plays: the screen as it is now, on the window.
    void showStep();
    void noteFirstFrame();

    // Empty when the step passed, else why not.
    std::string perform(const Step& step);
    // Before a picture: lets the transitions and animations under way end (a screen sliding in
    // after a reply, a panel coming up), for kLongestAnimation at most. False when the app did
    // not settle meanwhile.
    bool letAnimationsEnd();
    std::string shot(const std::string& name);
    std::string openMessageCentre();
    // Later in a script: another member signs in on the running app, which starts over.
    std::string switchUser(const std::string& phone, const std::string& password);
    std::string openScreen(const std::vector<std::string>& words);
    void printNewRequests();
    // The shots of the script as one picture, at --contact-sheet; empty when written, else why not.
    std::string writeContactSheet();
    // Lists the layout findings of every shot, against the reviewed list, on the console and in
    // the shots' folder.
    void reportLayout();
    // Why a step's wait gave up, naming what it waited for.
    // Why the step did not settle (and notes that one did not).
    std::string unsettled();
    bool pastDeadline() const;
    unsigned long mangledSoFar() const;
    // Keeps what is stored now as the state before the run, unless the last one was kept already.
    void keepStoredBefore(bool last = false);

    SimOptions options_;
    std::ostream& out_;
    std::vector<Step> steps_;
    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<Pacer> pacer_;
    std::shared_ptr<OSAppDelegate> app_;
    std::filesystem::path home_;
    bool ownHome_ = false;
    std::size_t printed_ = 0;
    std::size_t sharesPrinted_ = 0;  // the share stand-in's records shown so far
    std::vector<std::string> written_;  // screenshots of this run
    std::string scriptName_;            // the script's file name without extension: the shots' prefix
    uitest::LayoutAllowList layoutAllowed_;
    std::vector<std::pair<std::string, std::vector<uitest::LayoutFinding>>> layout_;  // per shot
    std::chrono::steady_clock::time_point deadline_;
    MangleChecks mangleChecks_;
    std::unique_ptr<ReplyMangler> mangler_;
    std::unique_ptr<ScreenWatch> watch_;
    std::vector<std::string> silentFailures_;
    bool unsettledStep_ = false;
    std::unique_ptr<base::SandboxLock> lock_;
    std::unique_ptr<desktop::EndSignals> endSignals_;
    std::unique_ptr<desktop::DesktopWindow> window_;
    bool endAsked_ = false;
    std::chrono::steady_clock::time_point endLooked_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point launched_;
    double firstFrameMs_ = -1;
    double firstFrameSinceStartMs_ = -1;
    // Before the app starts, then, with --mangle, as the first reply is mangled (on a server thread).
    std::mutex beforeMutex_;
    nlohmann::json storedBefore_;
    bool beforeTaken_ = false;
};
