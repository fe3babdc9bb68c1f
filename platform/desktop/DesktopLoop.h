#pragma once
// The main loop of the app in a desktop window: it sleeps on the window's events, the run loop's
// next timer and work posted from other threads, so an app that shows nothing new uses no CPU; it
// draws a frame only when a layer changed or an animation runs (then at the display's rate), and
// moves a manual app clock with real time. Closing the window ends the app as the phone's home
// button and a system kill would: it resigns active, goes to the background and terminates.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/Geometry.h"

namespace desktop {

class DesktopInput;
class DesktopWindow;
class LoopTime;

class DesktopLoop {
public:
    // `time`: the real time it reads and sleeps on; the machine's when none is given.
    DesktopLoop(DesktopWindow& window, DesktopInput& input, std::shared_ptr<LoopTime> time = nullptr);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // What the app waits for outside its main queue (replies, image loads): no idle while it says
    // busy. Without one, only the main queue and the screen count.
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Called each time the app comes to rest: the frame on the window is up to date, nothing
    // animates, the main queue and the busy check are quiet, for kQuietSpell.
    void setOnIdle(std::function<void()> onIdle) { onIdle_ = std::move(onIdle); }
    // Called once the first frame is on the window.
    void setOnFirstFrame(std::function<void()> onFirstFrame) { onFirstFrame_ = std::move(onFirstFrame); }

    // Until the window closes; then the app's closing paths run.
    void run();
    // One pass: waits at most `maxWaitSeconds` for an event or for work, handles what came, runs
    // the main queue and draws when needed. False once the window was closed.
    bool turn(double maxWaitSeconds);
    // The app's closing paths (also at the end of run()).
    void close();

    bool isIdle() const { return idleReported_; }
    std::uint64_t idleCount() const { return idleCount_; }

    static constexpr double kQuietSpell = 0.1;
    // The insertion point shows this long, then hides as long, from its last move on.
    static constexpr double kCaretBlink = 0.5;

private:
    void advanceClock();
    bool frameNeeded() const;
    void draw();
    void checkIdle();
    double waitSeconds(double maxWait) const;
    // The focused input's insertion point on the window, blinking; no new picture is taken for it.
    void updateCaret();

    DesktopWindow& window_;
    DesktopInput& input_;
    std::shared_ptr<LoopTime> time_;
    std::function<bool()> busy_;
    std::function<void()> onIdle_;
    std::function<void()> onFirstFrame_;
    std::uint64_t drawnAt_ = 0;  // the layers' change count of the frame on show
    bool drawnShifted_ = false;  // the drawn keyboard's shift key on show (no layer of its own)
    bool drawnOnce_ = false;
    bool animatedLastFrame_ = false;
    double frameInterval_ = 1.0 / 60;
    // Real times, in the seconds of `time_`.
    double lastFrame_ = -1e9;
    double lastClock_ = 0;
    double lastActivity_ = 0;
    bool idleReported_ = false;
    std::uint64_t idleCount_ = 0;
    bool closed_ = false;
    std::uint32_t wakeEvent_ = 0;
    std::optional<ui::Rect> caretAt_;  // where the blink started
    bool caretShown_ = false;
    double caretSince_ = 0;
};

}  // namespace desktop
