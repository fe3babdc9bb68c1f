#include "kit/KeyboardManager.h"

#include <algorithm>

#include "ui/PopUpCancels.h"
#include "ui/Responder.h"
#include "ui/TextInput.h"
#include "ui/View.h"

namespace kit {

namespace {

double number(const base::Dictionary& info, const std::string& key, double fallback = 0) {
    auto it = info.find(key);
    return it == info.end() ? fallback : it->second.asDouble();
}

ui::Rect keyboardFrameOf(const base::Notification& note) {
    auto it = note.userInfo.find("frame");
    if (it == note.userInfo.end()) return ui::TextInput::keyboardFrame();
    const base::Dictionary frame = it->second.asDictionary();
    return {number(frame, "x"), number(frame, "y"), number(frame, "width"), number(frame, "height")};
}

// The view of the screen that shows `view`: its nearest ancestor owned by a view controller, else
// the topmost view below the window.
ui::View* screenViewOf(ui::View* view) {
    ui::View* top = view;
    for (ui::View* v = view; v; v = v->superview()) {
        if (v->viewController()) return v;
        if (v->superview() && !v->superview()->asWindow()) top = v->superview();
    }
    return top;
}

// The status bar's height: a lifted pop-up's panel stays below it.
constexpr double kPanelTopMargin = 20;

// The keyboard manager is on as soon as the kit is linked in.
[[maybe_unused]] const bool gInstalled = (KeyboardManager::shared(), true);

}  // namespace

KeyboardManager& KeyboardManager::shared() {
    static auto* manager = new KeyboardManager;
    return *manager;
}

KeyboardManager::KeyboardManager() {
    auto& center = base::NotificationCenter::defaultCenter();
    willShow_ = center.addObserver(ui::kKeyboardWillShowNotification,
                                   [this](const base::Notification& n) { keyboardWillShow(n); });
    willHide_ = center.addObserver(ui::kKeyboardWillHideNotification,
                                   [this](const base::Notification& n) { keyboardWillHide(n); });
}

void KeyboardManager::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) restore(0);
}

void KeyboardManager::setEnabled(bool enabled, const std::shared_ptr<ui::View>& screenView) {
    if (!screenView) return;
    std::erase_if(excluded_, [&](const std::weak_ptr<ui::View>& w) {
        auto v = w.lock();
        return !v || v == screenView;
    });
    if (enabled) return;
    excluded_.push_back(screenView);
    if (moved_.lock() == screenView) restore(0);
}

bool KeyboardManager::isEnabledFor(const ui::View& screenView) const {
    for (const auto& w : excluded_)
        if (w.lock().get() == &screenView) return false;
    return true;
}

ui::View* KeyboardManager::movedView() const { return shift_ != 0 ? moved_.lock().get() : nullptr; }

void KeyboardManager::reset() {
    restore(0);
    excluded_.clear();
    enabled_ = true;
    distance_ = 10;
}

void KeyboardManager::keyboardWillShow(const base::Notification& note) {
    if (!enabled_) return;
    auto* input = dynamic_cast<ui::View*>(ui::Responder::firstResponder());
    if (!input || !input->superview()) return;
    ui::View* screen = screenViewOf(input);
    if (!screen || !isEnabledFor(*screen)) return;
    const double duration = number(note.userInfo, "duration", ui::TextInput::kKeyboardAnimationDuration);

    // Another screen moved earlier goes back first.
    if (auto old = moved_.lock(); old && old.get() != screen) restore(0);
    const ui::Rect keyboard = keyboardFrameOf(note);
    // Where the input would be with the screen in its own place.
    const ui::Rect field = input->convertRectTo(input->bounds(), nullptr).offsetBy(0, shift_);
    double shift = std::max(0.0, field.maxY() + distance_ - keyboard.minY());
    // An input in a pop-up takes its panel along, so that the buttons below the input stay out
    // of the keyboard's way; as far as the panel's top can go up, never past the input's need.
    if (ui::View* panel = ui::PopUpCancels::panelHolding(*input); panel && panel != input) {
        const ui::Rect whole = panel->convertRectTo(panel->bounds(), nullptr).offsetBy(0, shift_);
        const double room = std::max(0.0, whole.minY() - kPanelTopMargin);
        shift = std::max(shift, std::min(room, whole.maxY() + distance_ - keyboard.minY()));
    }
    if (shift == shift_) return;

    auto view = std::static_pointer_cast<ui::View>(screen->shared_from_this());
    const double delta = shift - shift_;
    moved_ = view;
    shift_ = shift;
    ui::View::animate(duration, [&] {
        ui::Rect f = view->frame();
        view->setFrame(f.offsetBy(0, -delta));
    });
}

void KeyboardManager::keyboardWillHide(const base::Notification& note) {
    restore(number(note.userInfo, "duration", ui::TextInput::kKeyboardAnimationDuration));
}

void KeyboardManager::restore(double duration) {
    auto view = moved_.lock();
    const double shift = shift_;
    moved_.reset();
    shift_ = 0;
    if (!view || shift == 0) return;
    ui::View::animate(duration, [&] { view->setFrame(view->frame().offsetBy(0, shift)); });
}

}  // namespace kit
