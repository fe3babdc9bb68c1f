/*
 * Keeps the input mode and keyboard state in one static record and turns focus changes into
 * keyboard notifications. Taking the focus posts will-show at once and schedules did-show for the
 * end of the slide. Leaving it posts the hide pair only if the keyboard was visible and no
 * FocusMove is alive.
 */
#include "ui/TextInput.h"

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "ui/RunningAnimations.h"
#include "ui/Screen.h"

namespace ui {

namespace {

struct State {
    std::string language = "zh-Hans";
    bool visible = false;
    bool shifted = false;
    int moving = 0;
    // Bumped on every show or hide, so a late did-show of an earlier slide is dropped.
    unsigned generation = 0;
};

State& state() {
    static State s;
    return s;
}

base::Dictionary frameInfo(const Rect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

void postSlide(const char* will, const char* did) {
    auto& s = state();
    // Taken before the will-notification goes out: an observer that moves the focus starts a newer
    // slide, and this one's did-notification is then dropped.
    const unsigned generation = ++s.generation;
    const base::Dictionary info{{"frame", frameInfo(TextInput::keyboardFrame())},
                                {"duration", TextInput::kKeyboardAnimationDuration}};
    base::NotificationCenter::defaultCenter().post(will, {}, info);
    base::dispatch::after(TextInput::kKeyboardAnimationDuration, [generation, did, info, running = RunningAnimations::begin()] {
        if (state().generation == generation) base::NotificationCenter::defaultCenter().post(did, {}, info);
    });
}

}  // namespace

const std::string& TextInput::primaryLanguage() { return state().language; }
void TextInput::setPrimaryLanguage(const std::string& language) { state().language = language; }

Rect TextInput::keyboardFrame() {
    const Size screen = Screen::main().bounds().size;
    // True when the tag starts with "zh": "zh-Hans" gives 216 + 36 = 252, "en-US" gives 216.
    const bool chinese = state().language.rfind("zh", 0) == 0;
    const double height = kKeyboardHeight + (chinese ? kCandidateBarHeight : 0);
    return {0, screen.height - height, screen.width, height};
}

bool TextInput::isKeyboardVisible() { return state().visible; }

bool TextInput::isShifted() { return state().shifted; }
void TextInput::setShifted(bool shifted) { state().shifted = shifted; }

void TextInput::inputDidTakeFocus() {
    state().visible = true;
    state().shifted = false;
    postSlide(kKeyboardWillShowNotification, kKeyboardDidShowNotification);
}

void TextInput::inputDidLeaveFocus() {
    auto& s = state();
    s.shifted = false;
    if (s.moving > 0 || !s.visible) return;
    s.visible = false;
    postSlide(kKeyboardWillHideNotification, kKeyboardDidHideNotification);
}

TextInput::FocusMove::FocusMove() { ++state().moving; }
TextInput::FocusMove::~FocusMove() { --state().moving; }

void TextInput::reset() {
    auto& s = state();
    // The counter survives the reset and moves on. Starting again from 0, a later slide could
    // reach the number of a callback still waiting and let it post.
    const unsigned generation = s.generation;
    s = State{};
    s.generation = generation + 1;
}

}  // namespace ui
