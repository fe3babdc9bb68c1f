#include "desktop/DesktopLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopWindow.h"
#include "desktop/LoopTime.h"
#include "ui/ActivityIndicator.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/Responder.h"
#include "ui/RunningAnimations.h"
#include "ui/ScreenPicture.h"
#include "ui/TextInput.h"
#include "ui/TextInputTarget.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <SDL.h>

namespace desktop {

DesktopLoop::DesktopLoop(DesktopWindow& window, DesktopInput& input, std::shared_ptr<LoopTime> time)
    : window_(window), input_(input), time_(time ? std::move(time) : std::make_shared<LoopTime>()) {
    lastClock_ = lastActivity_ = time_->now();
    frameInterval_ = 1.0 / std::max(1.0, window_.refreshRate());
    wakeEvent_ = SDL_RegisterEvents(1);
    // Replies and other threads' work post to the main queue: each wakes the event wait.
    const std::uint32_t wake = wakeEvent_;
    base::RunLoop::main().setWakeHandler([wake] {
        if (wake == static_cast<std::uint32_t>(-1)) return;
        SDL_Event e{};
        e.type = wake;
        SDL_PushEvent(&e);
    });
}

DesktopLoop::~DesktopLoop() { base::RunLoop::main().setWakeHandler({}); }

void DesktopLoop::advanceClock() {
    auto& loop = base::RunLoop::main();
    const double now = time_->now();
    const double elapsed = now - lastClock_;
    lastClock_ = now;
    // The simulator's manual clock moves with real time here, so animations and timers run as
    // on the phone; a real clock needs nothing.
    if (loop.clock().isManual()) loop.advance(elapsed);
}

bool DesktopLoop::frameNeeded() const {
    return !drawnOnce_ || ui::Layer::changesEverywhere() != drawnAt_ || ui::TextInput::isShifted() != drawnShifted_ ||
           ui::RunningAnimations::count() > 0 ||
           animatedLastFrame_ || ui::ActivityIndicator::secondsUntilNextStep(base::RunLoop::main().now()) <= 0;
}

void DesktopLoop::draw() {
    const auto picture = ui::ScreenPicture::take();
    // Layout during the picture may change layers: the count after it is the one on show.
    drawnAt_ = ui::Layer::changesEverywhere();
    drawnShifted_ = ui::TextInput::isShifted();
    window_.show(*picture);
    if (!drawnOnce_ && onFirstFrame_) onFirstFrame_();
    drawnOnce_ = true;
    animatedLastFrame_ = ui::RunningAnimations::count() > 0;
    lastFrame_ = time_->now();
    // The input method's candidates open beside the field being edited.
    if (auto* field = dynamic_cast<ui::View*>(ui::Responder::firstResponder());
        field && dynamic_cast<ui::TextInputTarget*>(field) && field->window()) {
        const ui::Rect r = window_.windowRect(field->convertRectTo(field->bounds(), nullptr));
        SDL_Rect rect{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                      static_cast<int>(r.size.height)};
        SDL_SetTextInputRect(&rect);
    }
}

double DesktopLoop::waitSeconds(double maxWait) const {
    auto& loop = base::RunLoop::main();
    if (loop.pendingBlocks() > 0) return 0;
    const double now = time_->now();
    double wait = std::min(maxWait, loop.secondsUntilNextTimer());
    // A frame that is due waits out the display's interval since the last one, a wheel's step
    // included: waking at once would spin the loop through that interval without drawing.
    if (frameNeeded())
        wait = std::min(wait, std::max(0.0, frameInterval_ - (now - lastFrame_)));
    else
        wait = std::min(wait, ui::ActivityIndicator::secondsUntilNextStep(loop.now()));
    // Not at rest yet: look again soon, as the pacer does.
    if (!idleReported_) wait = std::min(wait, kQuietSpell / 2);
    if (caretAt_) wait = std::min(wait, std::max(0.0, kCaretBlink - (now - caretSince_)));
    return std::max(0.0, wait);
}

bool DesktopLoop::turn(double maxWait) {
    if (closed_) return false;
    SDL_Event e;
    time_->waitForEvent(waitSeconds(maxWait));
    bool got = SDL_PollEvent(&e) != 0;
    bool activity = false;
    bool redraw = false;
    while (got) {
        if (e.type != wakeEvent_) {
            switch (input_.handle(e)) {
                case DesktopInput::Outcome::Close:
                    close();
                    return false;
                case DesktopInput::Outcome::Handled: activity = true; break;
                // The last frame again, without waking the app: nothing in it changed.
                case DesktopInput::Outcome::Redraw: redraw = true; break;
                case DesktopInput::Outcome::Ignored: break;
            }
        }
        got = SDL_PollEvent(&e) != 0;
    }
    // Destroyed by another program, as its errors said.
    if (window_.isGone()) {
        close();
        return false;
    }
    if (redraw && drawnOnce_) window_.present();
    // The screen the launch laid out shows at once, before the work it queued.
    if (!drawnOnce_) draw();
    advanceClock();
    if (base::RunLoop::main().runPending()) activity = true;
    if (frameNeeded() && time_->now() - lastFrame_ >= frameInterval_ - 1e-4) {
        draw();
        activity = true;
    }
    updateCaret();
    if (activity || (busy_ && busy_())) {
        lastActivity_ = time_->now();
        idleReported_ = false;
    }
    checkIdle();
    return true;
}

void DesktopLoop::updateCaret() {
    if (!drawnOnce_) return;
    const auto caret = ui::focusedCaretOnScreen();
    const double now = time_->now();
    bool present = false;
    if (!caret) {
        present = caretAt_.has_value();
        caretAt_.reset();
    } else if (caretAt_ != caret) {
        // Moved (typed, clicked, arrowed): shown at once, the blink starting over.
        caretAt_ = caret;
        caretShown_ = true;
        caretSince_ = now;
        present = true;
    } else if (now - caretSince_ >= kCaretBlink - 1e-3) {
        caretShown_ = !caretShown_;
        caretSince_ = now;
        present = true;
    }
    if (!present) return;
    ui::Color color = ui::Color::rgb(0, 122, 255);
    if (auto* view = dynamic_cast<ui::View*>(ui::Responder::firstResponder()); view && caret) color = view->tintColor();
    window_.setCaret(caret && caretShown_ ? caret : std::nullopt, color);
    window_.present();
}

void DesktopLoop::checkIdle() {
    if (idleReported_ || frameNeeded() || ui::RunningAnimations::count() > 0) return;
    if (base::RunLoop::main().pendingBlocks() > 0) return;
    if (time_->now() - lastActivity_ < kQuietSpell) return;
    idleReported_ = true;
    ++idleCount_;
    if (onIdle_) onIdle_();
}

void DesktopLoop::run() {
    while (turn(std::numeric_limits<double>::infinity())) {
    }
}

void DesktopLoop::close() {
    if (closed_) return;
    closed_ = true;
    ui::Application& app = ui::Application::shared();
    if (app.applicationState() == ui::ApplicationState::Active) app.enterBackground();
    app.terminate();
    base::RunLoop::main().runPending();
}

}  // namespace desktop
