/*
 * Plays one run of the app from options to exit status. run() reads the script and its check
 * lists, prepares the sandbox and device, opens a window if asked, starts or names the server, and
 * performs the steps in order, launching the app just before the first step that is not set-up.
 * The Pacer moves time and waits for the app to settle, while Finger acts on the screen. Helpers
 * report failure as a string, empty for success. Environment and device settings must be in place
 * before boot(), and shutDown() must come before the final reports.
 */
#include "Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "ContactSheet.h"
#include "DemoServer.h"
#include "Finger.h"
#include "Pacer.h"
#include "ReplyMangler.h"
#include "ScreenTable.h"
#include "ScreenWatch.h"
#include "SignIn.h"
#include "StoredState.h"
#include "Watchdog.h"
#include "WindowStatus.h"
#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "base/SandboxLock.h"
#include "base/WallClock.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopLoop.h"
#include "desktop/DesktopWindow.h"
#include "desktop/EndSignals.h"
#include "http/Client.h"
#include "kit/DeviceData.h"
#include "kit/Push.h"
#include "kit/Services.h"
#include "kit/StandInLocationManager.h"
#include "kit/StandInShare.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/RequestTimeouts.h"
#include "testing/NavigationDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/RunningAnimations.h"
#include "ui/Screen.h"
#include "ui/ScreenPicture.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace fs = std::filesystem;

namespace {

// Parameters every request carries; the console leaves them out so the operation's own show.
const std::set<std::string> defaultParameters = {"api", "deviceId", "lat", "lon", "login_token",
                                                 "uuid", "referer", "version"};

std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

}  // namespace

Simulator::Simulator(SimOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// Defaulted here, where the headers of the owned objects are included: destroying a unique_ptr
// needs the complete type.
Simulator::~Simulator() = default;

// The returns before prepareDevice() have no sandbox to give back. Once that has succeeded, every
// way out goes through shutDown(), so a new early return below it needs the same call.
int Simulator::run() {
    if (options_.help) {
        out_ << simUsage();
        return kPassed;
    }
    if (!options_.script.empty()) {
        std::ifstream in(options_.script, std::ios::binary);
        if (!in) {
            std::cerr << "kivora-sim: cannot read " << options_.script << "\n";
            return kBadInput;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!parseScript(text.str(), steps_, error)) {
            std::cerr << "kivora-sim: " << options_.script << ": " << error << "\n";
            return kBadInput;
        }
        // "scripts/open-screens.txt" becomes "open-screens". The name selects the script's mangle
        // checks and prefixes its shots in the layout report; it stays empty when no script was
        // given.
        scriptName_ = fs::path(options_.script).stem().string();
    }
    if (!options_.mangle.empty() && !scriptName_.empty()) {
        std::string error;
        if (!mangleChecks_.load(kMangleChecksFile, scriptName_, error)) {
            std::cerr << "kivora-sim: " << error << "\n";
            return kBadInput;
        }
    }
    {
        // Loaded even without a script, since a bad list should stop the run before a sandbox is
        // made.
        const std::string allowed = options_.layoutAllowed.empty()
                                        ? std::string(KIVORA_SOURCE_DIR "/tools/sim/layout-allowed.txt")
                                        : options_.layoutAllowed;
        std::string error;
        if (!layoutAllowed_.load(allowed, error)) {
            std::cerr << "kivora-sim: " << error << "\n";
            return kBadInput;
        }
    }
    // Steps stop waiting at the deadline; should the run still not end, the watchdog ends it.
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(options_.timeLimit));
    // The watchdog's callback captures this copy, so it reads nothing from the Simulator when it
    // fires.
    const double limit = options_.timeLimit;
    // A window stays as long as it is used, unless a limit was asked for.
    std::optional<Watchdog> watchdog;
    // The grace on top of the limit gives a step that hits the deadline time to be reported and
    // the run time to shut down in order. With a limit of 45.5, steps fail from 45.5 s on, and the
    // process is stopped only kShutDownGrace later. As a local of run(), the watchdog covers the
    // shutdown and the reports too.
    if (!options_.window || options_.timeLimitGiven)
        watchdog.emplace(limit + kShutDownGrace, [limit] {
            std::cerr << "kivora-sim: the run did not end within its time limit of " << limit << " s; stopped\n"
                      << std::flush;
            std::_Exit(kTimedOut);
        });
    else
        deadline_ = std::chrono::steady_clock::time_point::max();
    if (!prepareDevice()) return kCannotStart;
    if (options_.window) {
        // Ctrl-C and a polite kill close the window as its close button does, while the script
        // plays too.
        endSignals_ = std::make_unique<desktop::EndSignals>();
        // SDL picks its video driver from this variable when video starts, so it has to be set
        // before the window is opened.
        if (options_.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Open before the app launches, so its first frame shows as soon as it is drawn; the
        // window comes on the desktop with that frame.
        window_ = std::make_unique<desktop::DesktopWindow>();
        std::string error;
        if (!window_->open(options_.windowScale, "Kivora", error)) {
            std::cerr << "kivora-sim: " << error << (options_.offscreen ? "" : " (--offscreen runs the window on none)")
                      << "\n";
            // Dropped first, so that shutDown() does not try to hide a window that never opened.
            window_.reset();
            shutDown();
            return kCannotStart;
        }
        // A request the main thread waits in keeps the window from closing no longer than it
        // takes to notice the close or the signal.
        http::setWaitCheck([this] { return desktop::EndSignals::received() != 0 || (window_ && window_->closeWaiting()); });
    }
    // Comes after the window, because startServer() gives the Pacer its stop check only when
    // window_ is set.
    if (!startServer()) {
        shutDown();  // the sandbox made for this run goes
        return kCannotStart;
    }

    int result = kPassed;
    bool booted = false;
    for (std::size_t i = 0; i < steps_.size() && !endAsked(); ++i) {
        const Step& step = steps_[i];
        // Set-up steps ahead of the first other step run without an app and shape what it starts
        // with. Once booted is true the same kinds of step act on the running app; perform() tells
        // the two cases apart by app_.
        if (!isSetupStep(step) && !booted) {
            // Has to come before boot(), or the snapshot would already hold what the app writes
            // while it launches.
            keepStoredBefore();
            boot();
            booted = true;
        }
        // Looked at after the launch, which may itself have used up the time, so that no step
        // begins past the limit.
        if (pastDeadline()) {
            out_ << "step " << i + 1 << " (line " << step.line << "): " << step.source << "\n    FAILED: the run's time limit of "
                 << options_.timeLimit << " s is over\n";
            result = kTimedOut;
            break;
        }
        std::string shown = step.source;
        if (step.kind == Step::Kind::User) shown = "user " + step.args[0] + " ***";  // never the password
        out_ << "step " << i + 1 << " (line " << step.line << "): " << shown << "\n" << std::flush;
        const std::string why = perform(step);
        // Printed before the verdict, so a step that failed still shows the requests it caused.
        printNewRequests();
        // A close or a signal cuts the Pacer's waits short, so a reason given by this step may
        // only reflect that; it is not reported as a failure.
        if (endAsked()) break;
        if (!why.empty()) {
            out_ << "    FAILED: " << why << "\n";
            // Nothing sets result back to kPassed later, so with --keep-going one failed step
            // still decides the status even if all the steps after it succeed.
            result = pastDeadline() ? kTimedOut : kStepFailed;
            // What the app still waits for would be waited for again at the next step.
            if (!options_.keepGoing || result == kTimedOut || unsettledStep_) break;
            continue;
        }
        out_ << "    ok\n" << std::flush;
        showStep();
    }
    if (endAsked()) {
        out_ << "ended before the script's end: "
             << (desktop::EndSignals::received() != 0 ? "a signal asked to" : "the window was closed") << "\n";
        // Only the closing steps of the window are wanted here; its return value is ignored,
        // because the status comes from how the run was ended.
        showWindow(false);
        result = endedEarlyStatus();
    } else {
        // From here a close or a signal is the window loop's to take.
        if (pacer_) pacer_->setStopCheck({});
        if (!booted && result == kPassed) {
            keepStoredBefore();
            boot(!window_);
        }
        if (window_ && result == kPassed) result = showWindow();
    }
    shutDown();
    // Told only after shutDown() has stopped the server, so the count covers replies sent while
    // the app was closing as well.
    if (mangler_) {
        out_ << "mangled " << mangler_->count() << " replies (" << mangler_->option() << ")\n";
        for (const auto& why : silentFailures_) out_ << "silent failure: " << why << "\n";
        // A silent failure outranks a pass and a failed step, but a time limit or an early end
        // keeps its own status, as the script was then not played through.
        if (!silentFailures_.empty() && (result == kPassed || result == kStepFailed)) result = kSilentFailure;
    }
    reportLayout();
    if (result == kPassed && !options_.contactSheet.empty()) {
        if (const std::string why = writeContactSheet(); !why.empty()) {
            out_ << "contact sheet: " << why << "\n";
            result = kCannotStart;
        }
    }
    if (!written_.empty()) {
        out_ << "screenshots:\n";
        for (const auto& file : written_) out_ << "  " << file << "\n";
    }
    // A screen asked for a picture the bundle lacks: it shows nothing where the picture goes.
    for (const std::string& name : ui::Image::missingNames())
        out_ << "missing bundled image \"" << name << "\": add its row to tools/icons/images.txt and run "
             << "build/tools/kivora-icons\n";
    // Without a script the app is launched and the line reads "all 0 steps passed".
    if (result == kPassed) out_ << "all " << steps_.size() << " steps passed\n";
    return result;
}

// Reads the script's text again, because shotsOf() works on the text and not on the parsed steps,
// and draws from the pictures already in the shots folder. It therefore has to run after the last
// shot. Returns an empty string on success.
std::string Simulator::writeContactSheet() {
    std::ifstream in(options_.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto sheet = ContactSheet::draw(ContactSheet::shotsOf(text.str()), options_.shots, error);
    if (!sheet) return error;
    const auto png = sheet->pngData();
    std::ofstream out(options_.contactSheet, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) return "cannot write " + options_.contactSheet;
    // First in the list: the whole run at a glance.
    written_.insert(written_.begin(), options_.contactSheet);
    return {};
}

// Works in a fixed order: the folder, the lock on it, the device's settings, then the clock.
// Nothing is set in the environment or the device until the lock is held, so a run refused for a
// sandbox in use leaves those alone.
bool Simulator::prepareDevice() {
    std::error_code ec;
    if (options_.home.empty()) {
        // mkdtemp needs the six X at the end and overwrites them in place, which is why the string
        // is not const and holds the real folder's name afterwards.
        std::string pattern = (fs::temp_directory_path(ec) / "kivora-sim-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            std::cerr << "kivora-sim: cannot make a sandbox folder\n";
            return false;
        }
        home_ = pattern;
        // Set only for a folder made here; it is what allows shutDown() to delete home_. A folder
        // named with --home must never get this mark.
        ownHome_ = true;
    } else {
        home_ = fs::absolute(options_.home, ec);
        fs::create_directories(home_, ec);
        // create_directories gives no error for a folder that already exists, so a sandbox can be
        // used again with what an earlier run stored in it.
        if (ec || !fs::is_directory(home_)) {
            std::cerr << "kivora-sim: cannot use " << options_.home << " as the sandbox\n";
            return false;
        }
    }
    std::string lockError;
    // Kept in a member, so the lock is still held while shutDown() reads the stored state and
    // removes the folder.
    lock_ = base::SandboxLock::take(home_, lockError);
    if (!lock_) {
        std::cerr << "kivora-sim: " << lockError << "\n";
        // Not ours to remove: a fresh folder is, but then no one else could hold it.
        return false;
    }
    setenv("KIVORA_HOME", home_.c_str(), 1);
    base::Sandbox::setHome(home_);

    if (!options_.zone.empty()) base::DeviceSettings::setTimeZone(options_.zone);
    if (!options_.locale.empty()) base::DeviceSettings::setLocale(options_.locale);
    // After the zone: the start date is read in it.
    if (options_.now != "system") base::setNow(simStartDate(options_.now));
    if (!options_.screen.empty()) {
        ui::Size size;
        double scale = 2;
        // parseSimOptions has already refused sizes such as "big" or "0x0", so no failure is
        // handled here.
        ui::Screen::parse(options_.screen.c_str(), size, scale);
        setenv("KIVORA_SCREEN", options_.screen.c_str(), 1);
        ui::Screen::main().setBounds(size, scale);
    }
    if (options_.location) kit::DeviceData::setLocationFix(kit::Location::at(options_.location->first, options_.location->second));
    // The demo data set's device (its address book) unless a device file was named.
    if (const char* named = std::getenv("KIVORA_DEVICE_FILE"); !named || !*named) {
        const fs::path device = fs::path(options_.fixtures.empty() ? std::string(KIVORA_SOURCE_DIR "/tools/demo-server/fixtures")
                                                                   : options_.fixtures) / "device.json";
        if (fs::exists(device)) kit::DeviceData::load(device);
    }

    // The calling thread becomes the main loop's, so run() has to be called on the thread that is
    // to play the app's main thread.
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    // Time moves only when the simulator says so: the same script gives the same screens.
    loop.setClock(std::make_shared<base::ManualClock>());
    out_ << "sandbox: " << home_.string() << (ownHome_ ? " (removed at the end)" : "") << "\n";
    return true;
}

// With an address from the options, server_, mangler_ and watch_ stay null, and the code that uses
// them checks for that. Otherwise the demo server is started first, because its address is known
// only then, and everything the app reads at its launch is set from it.
bool Simulator::startServer() {
    std::string base = options_.server;
    if (base.empty()) {
        server_ = std::make_unique<DemoServer>(options_.fixtures.empty()
                                                   ? std::string(KIVORA_SOURCE_DIR "/tools/demo-server/fixtures")
                                                   : options_.fixtures);
        if (!options_.mangle.empty()) {
            std::string error;
            mangler_ = ReplyMangler::parse(options_.mangle, options_.seed, error);
            if (!mangler_) {
                std::cerr << "kivora-sim: " << error << "\n";
                return false;
            }
            // Installed before start(), so that the first reply already passes through it. The
            // snapshot has to be taken before apply() changes the reply, and untouched replies
            // must leave it alone.
            server_->setReplyFilter([this](const RecordedRequest& r, OutgoingReply& o) {
                if (!mangler_->touches(r)) return;
                // What the app stored up to here is what no mangled reply had a hand in.
                keepStoredBefore(true);
                mangler_->apply(r, o);
            });
            watch_ = std::make_unique<ScreenWatch>(mangleChecks_);
        }
        if (!server_->start()) {
            std::cerr << "kivora-sim: demo server: " << server_->error() << "\n";
            return false;
        }
        base = server_->baseUrl();
        out_ << "demo server: " << base << "\n";
        if (mangler_)
            out_ << "mangling (" << mangler_->option() << ", seed " << options_.seed << ") the replies to requests with a session"
                 << (mangler_->pattern().empty() ? "" : " whose path matches " + mangler_->pattern()) << "\n";
        for (const auto& problem : server_->fixtureProblems()) out_ << "    fixtures: " << problem << "\n";
    } else {
        out_ << "server: " << base << " (its requests are not shown)\n";
    }
    const std::string origin = originOf(base);
    setenv("KIVORA_API_BASE_URL", base.c_str(), 1);
    for (const char* host : {"KIVORA_IMAGE_HOST", "KIVORA_SHARE_HOST"}) setenv(host, (origin + "/").c_str(), 1);
    setenv("KIVORA_GUIDE_SITE", (origin + "/guide/").c_str(), 1);
    setenv("KIVORA_PRODUCT_SITE", (origin + "/about/").c_str(), 1);
    setenv("KIVORA_NEWS_SITE", (origin + "/kivoranews/").c_str(), 1);
    // The map kit's stand-in plans routes once started with any key; a key of the user's own stays.
    setenv("KIVORA_MAP_KEY", "simulator", 0);
    // One value serves all three time-outs; 0, the default, leaves the app's own in force.
    if (const double t = options_.requestTimeout; t > 0) RequestTimeouts::set({t, t, t});
    // Gets a null pointer when the server is not ours. The Pacer only borrows the server, and it
    // must exist before boot(), which uses it at once.
    pacer_ = std::make_unique<Pacer>(server_.get());
    pacer_->setDeadline(deadline_);
    if (window_) pacer_->setStopCheck([this] { return endAsked(); });
    pacer_->setSettleLimit(options_.settleLimit);
    // Looks at the screen on the Pacer's ticks, so texts that come and go between two shots can be
    // seen as well.
    if (watch_) pacer_->setOnTick([this] { watch_->look(Finger::textsOnScreen()); });
    return true;
}

// Without settle the launch's replies are left to the window's own loop. run() asks for that when
// no step caused the launch and a window is about to be shown, so the window responds without a
// wait first.
void Simulator::boot(bool settle) {
    out_ << "start: the application launches\n";
    // The entry's own sequence, with the main loop driven by the steps instead of waiting.
    app_ = std::make_shared<OSAppDelegate>();
    ui::Application& application = ui::Application::shared();
    application.setDelegate(app_);
    // Taken right before launch(), so the first-frame time includes the work of the launch itself.
    launched_ = std::chrono::steady_clock::now();
    application.launch({});
    // Dialogs are drawn into the key window, where the finger and the screenshots find them.
    ui::AlertPresenter::shared().setHostView(std::shared_ptr<ui::View>(application.keyWindow()));
    // The screen the launch laid out shows at once, before the steps or the launch's replies.
    showStep();
    if (settle) pacer_->pass(kAfterStep);
    printNewRequests();
}

// Once true it stays true, so the step loop and the code after it agree on why the run ended.
// Without a window it stays false. The signal is checked on every call, while the window is asked
// at most once per kEndLookInterval.
bool Simulator::endAsked() {
    if (endAsked_ || !window_) return endAsked_;
    const auto now = std::chrono::steady_clock::now();
    if (desktop::EndSignals::received() != 0) return endAsked_ = true;
    // Each look takes the window system's news: not on every turn of a settle.
    if (now - endLooked_ < std::chrono::duration<double>(kEndLookInterval)) return false;
    endLooked_ = now;
    return endAsked_ = window_->closeAsked();
}

// Ctrl-C sends SIGINT, number 2, and gives kSignalBase + 2. Without a signal the window was
// closed, which has its own status.
int Simulator::endedEarlyStatus() const {
    const int signal = desktop::EndSignals::received();
    return signal != 0 ? kSignalBase + signal : kClosedEarly;
}

// With play the desktop loop runs until the window closes; without it only the loop's closing
// steps are done, and only if the app was launched. The loop's callbacks refer to locals of this
// method, so the loop must not outlive the call.
int Simulator::showWindow(bool play) {
    desktop::DesktopInput input(*window_, options_.shots);
    input.setReporter([this](const std::string& line) { out_ << "    " << line << "\n" << std::flush; });
    desktop::DesktopLoop loop(*window_, input);
    loop.setBusyCheck([this] { return pacer_->busy(); });
    WindowFacts facts;
    facts.x11Window = window_->x11Window();
    facts.scale = window_->scale();
    // Refreshes the facts and rewrites the whole status file each time, so a reader finds current
    // counts. A file that cannot be written is reported but does not end the run.
    loop.setOnIdle([&] {
        printNewRequests();
        facts.firstFrameMs = firstFrameMs_;
        facts.firstFrameSinceStartMs = firstFrameSinceStartMs_;
        if (const auto shown = window_->shownAt())
            facts.shownSinceStartMs = std::chrono::duration<double, std::milli>(*shown - started_).count();
        facts.idle = loop.idleCount();
        facts.frames = window_->framesShown();
        if (!options_.status.empty() && !WindowStatus::write(options_.status, facts))
            std::cerr << "kivora-sim: cannot write " << options_.status << "\n";
    });
    loop.setOnFirstFrame([this] { noteFirstFrame(); });
    if (!play) {
        // The same closing steps as a close after the script, for an app that launched.
        if (app_) loop.close();
        out_ << "window: closed\n";
        return kPassed;
    }
    // What was clicked or typed while the script played is not meant for the screen it ended on.
    window_->dropInput();
    out_ << "window: the app is on the desktop; close the window to end\n" << std::flush;
    loop.run();
    printNewRequests();
    out_ << "window: closed\n";
    return kPassed;
}

// No DesktopLoop runs while a script plays, so this is what brings the window up to date: once
// after the launch and after each step that passed.
void Simulator::showStep() {
    // Before the launch (a script's set-up steps) there is no screen to show yet.
    if (!window_ || !app_) return;
    window_->show(*ui::ScreenPicture::take());
    noteFirstFrame();
    window_->pump();
}

void Simulator::noteFirstFrame() {
    // firstFrameMs_ is negative until the first frame is noted. Both showStep() and the desktop
    // loop call this, and the check makes the time and its message happen once.
    if (firstFrameMs_ >= 0 || !window_ || window_->framesShown() == 0) return;
    const auto now = std::chrono::steady_clock::now();
    firstFrameMs_ = std::chrono::duration<double, std::milli>(now - launched_).count();
    firstFrameSinceStartMs_ = std::chrono::duration<double, std::milli>(now - started_).count();
    out_ << "window: first frame " << std::lround(firstFrameMs_) << " ms after the app's launch, "
         << std::lround(firstFrameSinceStartMs_) << " ms after the simulator's start\n"
         << std::flush;
}

// Runs after failed starts too, so the window, the app and the server may each be missing. Where
// app_ is set, pacer_ is as well, because boot() follows startServer(). The stored state has to be
// read before the folder is removed.
void Simulator::shutDown() {
    if (options_.window) {
        // A close ends the run whatever is in flight: the window goes first, the requests still
        // out are given up unanswered, and the server lets go of the replies it holds.
        if (window_) window_->hide();
        http::setWaitCheck({});
        http::stopTransfers();
        // The server is stopped again further down, so stop() has to bear a second call.
        if (server_) server_->stop();
    }
    ui::Application& application = ui::Application::shared();
    if (app_) {
        application.terminate();
        pacer_->settle(5);
        application.setDelegate({});
    }
    // Background work may still write into the sandbox; waiting for it keeps the state read below
    // complete and the folder quiet while it is deleted.
    base::dispatch::waitForGlobalIdle();
    if (server_) server_->stop();
    std::lock_guard lock(beforeMutex_);
    if (!options_.storedState.empty() && !writeStoredStates(options_.storedState, storedBefore_, storedState()))
        std::cerr << "kivora-sim: cannot write " << options_.storedState << "\n";
    if (ownHome_) {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
}

// Returns an empty string on success, otherwise the reason. Cases that break go on to the settling
// at the end; those that return skip it, either because there is no app to settle yet or because
// the step has done its own waiting.
std::string Simulator::perform(const Step& step) {
    const auto& a = step.args;
    std::string why;
    switch (step.kind) {
        case Step::Kind::User:
            if (!app_) return signInBeforeStart(a[0], a[1]);
            why = switchUser(a[0], a[1]);
            break;
        case Step::Kind::Location: {
            std::pair<double, double> at;
            parseSimLocation(a[0], at);  // checked when the script was read
            const kit::Location fix = kit::Location::at(at.first, at.second);
            if (!app_) {
                kit::DeviceData::setLocationFix(fix);
                return "";
            }
            // The device moves: the location managers watching report the new fix.
            kit::StandInLocationManager::deliver(fix);
            break;
        }
        case Step::Kind::Now:
            base::setNow(simStartDate(a[0]));  // checked when the script was read
            if (!app_) return "";
            break;
        case Step::Kind::Installed:
            // Read when asked (a share sheet, the login's WeChat and QQ buttons), so later steps see it.
            base::DeviceSettings::setInstalledSchemes(*installedSchemes(a[0]));  // checked when read
            if (!app_) return "";
            break;
        case Step::Kind::Wait:
            // The pass is the step itself, so it returns at once and no kAfterStep is added to the
            // time asked for.
            return pacer_->pass(step.number) ? "" : unsettled();
        case Step::Kind::Shot:
            if (!letAnimationsEnd()) return unsettled();
            return shot(a[0]);
        case Step::Kind::Tap: why = Finger::tapText(a[0]); break;
        case Step::Kind::TapImage: why = Finger::tapImage(a[0]); break;
        case Step::Kind::Type: why = Finger::type(a[0]); break;
        // The last word is handed on only when there are more than two, so a two-word step does
        // not pass its second word in that place.
        case Step::Kind::Scroll: why = Finger::scroll(a[0], step.number, a.size() > 2 ? a.back() : ""); break;
        case Step::Kind::Press: why = Finger::press(a[0], a.size() > 1 ? a[1] : ""); break;
        case Step::Kind::Drag: why = Finger::drag(a[0], a[1]); break;
        case Step::Kind::Pick: why = Finger::pick(std::stoi(a[0]), std::stoi(a[1]), std::stoi(a[2])); break;
        case Step::Kind::Tab: why = Finger::goToTab(a[0]); break;
        case Step::Kind::Photo: why = Finger::choosePhoto(a[0]); break;
        case Step::Kind::Open:
            why = a[0] == ScreenTable::kMessageCentre ? openMessageCentre() : openScreen(a);
            break;
    }
    // A step that already failed keeps its own reason and is not settled first; otherwise the app
    // gets time to react before the next step looks at the screen.
    if (why.empty() && !pacer_->pass(kAfterStep)) why = unsettled();
    return why;
}

// The alias is removed first, because clear() takes away the user whose id it needs. If the new
// sign-in fails, the old user is already signed out and the app is not started over.
std::string Simulator::switchUser(const std::string& phone, const std::string& password) {
    // As the settings' sign-out and the login screen do one after the other.
    if (auto user = ModelUser::shareUser(); user && user->isLogined())
        kit::Services::push().removeAlias(user->userId(), "Kivora");
    ModelUser::clear();
    if (std::string why = signInBeforeStart(phone, password); !why.empty()) return why;
    app_->launch();
    out_ << "    the app starts over on its home page, signed in as " << phone << "\n";
    return {};
}

// run() takes the snapshot before the launch. The reply filter replaces it at the first reply it
// is about to mangle and passes true, which freezes it from then on. If no reply is touched, the
// one from before the launch stands. The mutex guards the snapshot against the filter and
// shutDown() meeting here.
void Simulator::keepStoredBefore(bool last) {
    std::lock_guard lock(beforeMutex_);
    if (beforeTaken_) return;
    storedBefore_ = storedState();
    beforeTaken_ = last;
}

unsigned long Simulator::mangledSoFar() const { return mangler_ ? mangler_->count() : 0; }

bool Simulator::pastDeadline() const { return std::chrono::steady_clock::now() > deadline_; }

// Has a side effect besides the text: unsettledStep_ makes run() stop even with --keep-going. The
// deadline is looked at first, because it can end a wait before the settle limit does.
std::string Simulator::unsettled() {
    unsettledStep_ = true;
    std::ostringstream why;
    if (pastDeadline())
        why << "the run's time limit of " << options_.timeLimit << " s is over";
    else
        why << "the app did not settle within " << pacer_->settleLimit() << " s";
    why << ", still waiting for " << pacer_->waitingFor();
    return why.str();
}

// Tries the button on the screen, and pushes the screen itself only if there is no such button to
// tap. A button that was tapped but led elsewhere is a failure and does not fall through to the
// push, which would hide it.
std::string Simulator::openMessageCentre() {
    auto opened = [] { return dynamic_cast<PushMessageViewController*>(uitest::visibleController()) != nullptr; };
    // The home page's own way first.
    constexpr const char* button = "icon_main_notice";
    if (Finger::tapImage(button).empty()) {
        // The result is not needed: opened() decides here, and perform() settles once more after a
        // success.
        pacer_->pass(kAfterStep);
        if (opened()) {
            out_ << "    through the home page's message button\n";
            return {};
        }
        return "the home page's message button did not open the message centre";
    }
    ui::TabBarController* tabs = app_ ? app_->tabBarController.get() : nullptr;
    if (!tabs || tabs->viewControllers().empty()) return "no tab bar to open the message centre on";
    if (tabs->selectedIndex() != 0 && !uitest::goToTab(*tabs, 0)) return "the home tab did not take the tap";
    auto* home = dynamic_cast<ui::NavigationController*>(tabs->viewControllers().front().get());
    if (!home) return "the home tab holds no navigation stack";
    auto screen = std::make_shared<PushMessageViewController>();
    // A screen pushed by hand gets no user from an owner, so the id is filled in here; when nobody
    // is signed in it keeps its initial value.
    if (auto user = CurrentUser::get(); user && user->isLogined()) screen->userId = user->userId();
    screen->setHidesBottomBarWhenPushed(true);
    uitest::push(*home, screen);
    if (!opened()) return "the message centre did not come on the screen";
    out_ << "    pushed on the home tab (no message button on the screen)\n";
    return {};
}

// Pushes on whichever tab is selected, unlike openMessageCentre(), which goes to the home tab. The
// first word names the screen in messages, and ScreenTable gets all the words.
std::string Simulator::openScreen(const std::vector<std::string>& words) {
    ui::TabBarController* tabs = app_ ? app_->tabBarController.get() : nullptr;
    if (!tabs || tabs->viewControllers().empty()) return "no tab bar to open " + words[0] + " on";
    auto* nav = dynamic_cast<ui::NavigationController*>(tabs->selectedViewController());
    if (!nav) return "the current tab holds no navigation stack";
    std::string error;
    auto screen = ScreenTable::make(words, error);
    if (!screen) return error;
    // Every owner pushes its screens with the tab bar hidden.
    screen->setHidesBottomBarWhenPushed(true);
    uitest::push(*nav, screen);
    // Compares the object and not its class, so a screen of the same kind that was already there
    // does not count as opened.
    if (uitest::visibleController() != screen.get()) return words[0] + " did not come on the screen";
    return {};
}

// False only when the Pacer could not carry on. An animation that outlasts kLongestAnimation is
// merely noted, and the picture is still taken.
bool Simulator::letAnimationsEnd() {
    if (!pacer_->restAnimations(kLongestAnimation)) return false;
    if (ui::RunningAnimations::count() > 0)
        out_ << "    still animating after " << kLongestAnimation << " s; the picture shows it as it is\n";
    return true;
}

std::string Simulator::shot(const std::string& name) {
    std::error_code ec;
    const fs::path folder = options_.shots;
    fs::create_directories(folder, ec);
    const fs::path file = folder / (name + ".png");
    const auto png = ui::ScreenPicture::png();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails late. A shots
    // folder that could not be created shows up there too, as a file that did not open.
    out.close();
    if (!out || png.empty()) return "cannot write " + file.string();
    out_ << "    wrote " << file.string() << "\n";
    // Has to come before texts.txt is opened: a size of 1 marks the run's first picture and starts
    // that file afresh, while later pictures append to it.
    written_.push_back(file.string());
    // A silent failure does not fail the step, so the script plays on; run() turns the collected
    // reasons into the status at the end.
    if (watch_)
        if (std::string why = watch_->atShot(name, WindowStatus::screenOnShow(), Finger::textsOnScreen(), mangledSoFar());
            !why.empty()) {
            out_ << "    SILENT FAILURE: " << why << "\n";
            silentFailures_.push_back(std::move(why));
        }
    layout_.emplace_back(name, uitest::LayoutCheck::checkScreen());
    // What each picture shows in words, for checks that read a run's outcome off its pictures.
    std::ofstream texts(folder / "texts.txt", std::ios::binary | (written_.size() == 1 ? std::ios::trunc : std::ios::app));
    texts << name << "\n";
    for (std::string text : Finger::textsOnScreen()) {
        // Changes a copy, so that each text takes exactly one line under its shot's name.
        std::replace(text.begin(), text.end(), '\n', ' ');
        texts << "  " << text << "\n";
    }
    return {};
}

// Compares the findings of every shot with the allowed list. With three findings of which one is
// allowed, it reports 3 in all and 2 that are not listed. It returns nothing, so findings do not
// change the run's status.
void Simulator::reportLayout() {
    if (layout_.empty()) return;
    std::ostringstream list;
    std::size_t all = 0, fresh = 0;
    for (const auto& [name, findings] : layout_) {
        // Entries are looked up as script and shot, so shot "home" of tour.txt is "tour/home";
        // without a script the shot's name stands alone.
        const std::string shot = scriptName_.empty() ? name : scriptName_ + "/" + name;
        for (const auto& finding : findings) {
            ++all;
            list << "  " << shot << ": " << finding.describe();
            if (const auto* entry = layoutAllowed_.allow(shot, finding)) {
                list << "\n      allowed (line " << entry->line << "): " << entry->reason << "\n";
            } else {
                ++fresh;
                list << "\n      not in the reviewed list\n";
            }
        }
    }
    std::ostringstream report;
    report << "layout: " << all << " findings\n" << list.str();
    if (fresh > 0) report << "layout: " << fresh << " not in the reviewed list (tools/sim/layout-allowed.txt)\n";
    // Asked after the loop, because the calls to allow() are what show an entry to be in use.
    for (const auto& entry : layoutAllowed_.unused(scriptName_))
        report << "layout: unused allowed entry (line " << entry.line << "): " << entry.shot << " | " << entry.viewClass
               << " | " << entry.kind << " | \"" << entry.text << "\"\n";
    out_ << report.str();
    std::ofstream(fs::path(options_.shots) / "layout.txt", std::ios::binary | std::ios::trunc) << report.str();
}

// printed_ and sharesPrinted_ count what earlier calls have shown, so each entry appears once,
// under the step that caused it. With 5 already printed and 7 on record, the entries at index 5
// and 6 are written.
void Simulator::printNewRequests() {
    if (server_) {
        const auto all = server_->requests();
        for (std::size_t i = printed_; i < all.size(); ++i) {
            RecordedRequest shown = all[i];
            for (const auto& key : defaultParameters) shown.params.erase(key);
            out_ << "    -> " << describe(shown) << "\n";
        }
        // Uses the size of the list fetched above and not a fresh count, so a request that arrives
        // during the printing is left for the next call.
        printed_ = all.size();
    }
    // What the app handed the share stand-in, as the request lines show what reached the server.
    const auto shares = kit::Services::standInShare().shares();
    for (std::size_t i = sharesPrinted_; i < shares.size(); ++i) {
        const kit::ShareContent& c = shares[i].content;
        out_ << "    -- shared to " << kit::sharePlatformName(shares[i].platform) << ": " << c.title;
        if (!c.image.empty()) out_ << " (a picture of " << c.image.size() << " bytes)";
        if (!c.url.empty()) out_ << " " << c.url;
        out_ << "\n";
    }
    sharesPrinted_ = shares.size();
    out_ << std::flush;
}
