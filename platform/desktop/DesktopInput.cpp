#include "desktop/DesktopInput.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "base/Text.h"
#include "desktop/DesktopWindow.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/KeyboardPicture.h"
#include "ui/ModalAlert.h"
#include "ui/NavigationController.h"
#include "ui/PopUpCancels.h"
#include "ui/Responder.h"
#include "ui/ScreenPicture.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/TextInputTarget.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <SDL.h>

namespace desktop {

namespace {

// The frontmost visible window that holds `at` (screen points).
ui::Window* windowAt(ui::Point at) {
    const auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->isVisible() && (*it)->frame().contains(at)) return it->get();
    return nullptr;
}

ui::TextInputTarget* focusedInput() { return dynamic_cast<ui::TextInputTarget*>(ui::Responder::firstResponder()); }

ui::ModalAlert* frontAlert() { return ui::AlertPresenter::shared().visibleAlert(); }

bool inside(const ui::View& view, const ui::View& ancestor) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v == &ancestor) return true;
    return false;
}

// Where the keys go: the focused input, unless an alert in front of it takes them (a field of the
// alert's own still gets them).
ui::TextInputTarget* keyedInput() {
    auto* input = focusedInput();
    const ui::ModalAlert* alert = frontAlert();
    const auto* view = dynamic_cast<const ui::View*>(input);
    if (!alert || !input) return input;
    return view && inside(*view, *alert) ? input : nullptr;
}

bool shownInWindow(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01 || !v->isUserInteractionEnabled()) return false;
    return view.window() && view.window()->isVisible();
}

void collectInputs(ui::View& view, std::vector<ui::View*>& out) {
    if (dynamic_cast<ui::TextInputTarget*>(&view) && view.canBecomeFirstResponder() && shownInWindow(view))
        out.push_back(&view);
    for (const auto& child : std::vector(view.subviews())) collectInputs(*child, out);
}

}  // namespace

DesktopInput::DesktopInput(const DesktopWindow& window, std::filesystem::path shots)
    : window_(window), shots_(std::move(shots)) {}

void DesktopInput::say(const std::string& line) const {
    if (report_) report_(line);
}

DesktopInput::Outcome DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Close;
        case SDL_SYSWMEVENT:
            return window_.destroyedBy(e) ? Outcome::Close : Outcome::Ignored;
        case SDL_WINDOWEVENT:
            return e.window.windowID == window_.id() ? windowEvent(e) : Outcome::Ignored;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID != window_.id() || e.button.button != SDL_BUTTON_LEFT) return Outcome::Ignored;
            pointerDown(window_.screenPoint(e.button.x, e.button.y));
            return Outcome::Handled;
        case SDL_MOUSEMOTION:
            if (!finger_.isDown() || e.motion.windowID != window_.id()) return Outcome::Ignored;
            finger_.moveTo(window_.screenPoint(e.motion.x, e.motion.y) - strokeOrigin_);
            return Outcome::Handled;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !finger_.isDown()) return Outcome::Ignored;
            finger_.moveTo(window_.screenPoint(e.button.x, e.button.y) - strokeOrigin_);
            finger_.up();
            return Outcome::Handled;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.windowID != window_.id()) return Outcome::Ignored;
            const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Turning the wheel away from you shows what lies above: the content moves up the page.
            wheel(window_.screenPoint(e.wheel.mouseX, e.wheel.mouseY), e.wheel.preciseX * flip * kWheelStep,
                  -e.wheel.preciseY * flip * kWheelStep);
            return Outcome::Handled;
        }
        case SDL_TEXTINPUT: {
            auto* input = keyedInput();
            if (!input) return Outcome::Ignored;
            // The input method's commit replaces what it was composing.
            if (input->markedTextRange()) {
                input->setMarkedText(e.text.text);
                input->unmarkText();
            } else {
                input->insertText(e.text.text);
            }
            return Outcome::Handled;
        }
        case SDL_TEXTEDITING: {
            auto* input = keyedInput();
            if (!input) return Outcome::Ignored;
            // An empty composition only ends one under way.
            if (e.edit.text[0] || input->markedTextRange()) input->setMarkedText(e.edit.text);
            return Outcome::Handled;
        }
        case SDL_KEYDOWN:
            return key(e.key.keysym) ? Outcome::Handled : Outcome::Ignored;
        default:
            return Outcome::Ignored;
    }
}

DesktopInput::Outcome DesktopInput::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Outcome::Close;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!finger_.isDown()) return Outcome::Ignored;
            finger_.cancel();
            return Outcome::Handled;
        case SDL_WINDOWEVENT_SHOWN:
            window_.takeFocusIfNone();
            return Outcome::Redraw;
        // What the window showed may be gone (another window lay over it, it was hidden or
        // minimized, a window manager took it over) or the window has another size.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Outcome::Redraw;
        default:
            return Outcome::Ignored;
    }
}

void DesktopInput::pointerDown(ui::Point at) {
    if (keyboardTap(at)) return;
    ui::Window* window = windowAt(at);
    if (!window) return;
    window->layoutIfNeeded();
    strokeOrigin_ = window->frame().origin;
    finger_.down(*window, at - strokeOrigin_);
}

bool DesktopInput::keyboardTap(ui::Point at) {
    if (!ui::TextInput::isKeyboardVisible()) return false;
    const ui::Rect frame = ui::TextInput::keyboardFrame();
    if (!frame.contains(at)) return false;
    // The keyboard lies over every window: nothing behind it takes the click.
    auto* input = keyedInput();
    const auto keys = ui::KeyboardPicture::keys(frame.size, ui::KeyboardPicture::current());
    const auto* key = ui::KeyboardPicture::keyAt(keys, at - frame.origin);
    if (!input || !key) return true;
    using Action = ui::KeyboardPicture::Action;
    switch (key->action) {
        case Action::Text:
        case Action::Letter: input->insertText(key->text); break;
        case Action::Shift: ui::TextInput::setShifted(!ui::TextInput::isShifted()); return true;
        case Action::Delete: input->deleteBackward(); break;
        case Action::Return: input->returnKeyPressed(); break;
    }
    ui::TextInput::setShifted(false);
    return true;
}

void DesktopInput::wheel(ui::Point at, double dx, double dy) {
    ui::Window* window = windowAt(at);
    if (!window || finger_.isDown()) return;
    window->layoutIfNeeded();
    ui::View* hit = window->hitTest(at - window->frame().origin);
    for (ui::View* v = hit; v; v = v->superview()) {
        auto* scroll = dynamic_cast<ui::ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const bool along = (dy != 0 && scroll->scrollsVertically()) || (dx != 0 && scroll->scrollsHorizontally());
        if (!along) continue;
        scroll->scrollByWheel({scroll->scrollsHorizontally() ? dx : 0, scroll->scrollsVertically() ? dy : 0});
        return;
    }
}

bool DesktopInput::key(const SDL_Keysym& keysym) {
    const int keycode = keysym.sym;
    switch (keycode) {
        case SDLK_ESCAPE:
            escape();
            return true;
        case SDLK_F12:
            writeShot();
            return true;
        default:
            break;
    }
    auto* input = keyedInput();
    // While the input method composes, its keys are its own.
    if (input && input->markedTextRange()) return false;
    if (ui::ModalAlert* alert = frontAlert(); alert && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)) {
        alert->pressButtonAtIndex(alert->defaultButtonIndex());
        return true;
    }
    if (!input) return false;
    if (clipboardKey(keysym)) return true;
    switch (keycode) {
        case SDLK_BACKSPACE:
            input->deleteBackward();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            input->returnKeyPressed();
            return true;
        case SDLK_TAB:
            focusNextField();
            return true;
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_HOME:
        case SDLK_END:
            moveInsertionPoint(keycode, (keysym.mod & KMOD_SHIFT) != 0);
            return true;
        default:
            return false;
    }
}

// The desktop's editing keys on the focused input, through the desktop's clipboard: Ctrl+C and
// Ctrl+Insert copy, Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert paste, Ctrl+A selects
// all. A paste is typed text to the input's owner, which may refuse it; a password is never
// copied out.
bool DesktopInput::clipboardKey(const SDL_Keysym& keysym) {
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0, shift = (keysym.mod & KMOD_SHIFT) != 0;
    enum class Edit { None, Copy, Cut, Paste, SelectAll } edit = Edit::None;
    switch (keysym.sym) {
        case SDLK_c: edit = ctrl ? Edit::Copy : Edit::None; break;
        case SDLK_x: edit = ctrl ? Edit::Cut : Edit::None; break;
        case SDLK_v: edit = ctrl ? Edit::Paste : Edit::None; break;
        case SDLK_a: edit = ctrl ? Edit::SelectAll : Edit::None; break;
        case SDLK_INSERT: edit = shift ? Edit::Paste : ctrl ? Edit::Copy : Edit::None; break;
        case SDLK_DELETE: edit = shift ? Edit::Cut : Edit::None; break;
        default: break;
    }
    if (edit == Edit::None) return false;
    auto* input = keyedInput();
    const base::Utf16Range selection = input->selectedRange();
    const auto* field = dynamic_cast<const ui::TextField*>(input);
    const bool secret = field && field->isSecureTextEntry();
    switch (edit) {
        case Edit::Copy:
        case Edit::Cut:
            if (selection.length == 0 || secret) return true;
            SDL_SetClipboardText(base::utf16Substr(input->text(), selection.location, selection.length).c_str());
            if (edit == Edit::Cut) input->replaceRange(selection, "");
            return true;
        case Edit::Paste: {
            if (!SDL_HasClipboardText()) return true;
            char* text = SDL_GetClipboardText();
            const std::string pasted = text ? text : "";
            SDL_free(text);
            if (!pasted.empty()) input->paste(pasted);
            return true;
        }
        case Edit::SelectAll:
            input->setSelectedRange({0, base::utf16Length(input->text())});
            return true;
        case Edit::None:
            break;
    }
    return false;
}

// Left and right by one character (a selection collapses to its side), up, down, Home and End to
// the start and the end, as a hardware keyboard moves a one-line field's caret; with Shift, the
// caret's end of the selection moves and the other end stays.
void DesktopInput::moveInsertionPoint(int keycode, bool extend) {
    auto* input = keyedInput();
    const base::Utf16Range range = input->selectedRange();
    const std::size_t end = base::utf16Length(input->text());
    const bool back = keycode == SDLK_LEFT || keycode == SDLK_UP || keycode == SDLK_HOME;
    const auto place = [&](std::size_t to) { return extend ? input->extendSelection(to) : input->setSelectedRange({to, 0}); };
    if (keycode != SDLK_LEFT && keycode != SDLK_RIGHT) {
        place(back ? 0 : end);
    } else if (!extend && range.length > 0) {
        input->setSelectedRange({back ? range.location : range.location + range.length, 0});
    } else {
        const std::size_t at = input->caretIndex();
        // A surrogate pair is one character: a step of one unit that splits it is refused.
        for (std::size_t step : {1, 2}) {
            const std::size_t to = back ? (at >= step ? at - step : 0) : std::min(end, at + step);
            if (place(to)) return;
        }
    }
}

// The next text input of the window down the screen, then across; after the last, the first.
void DesktopInput::focusNextField() {
    auto* current = dynamic_cast<ui::View*>(ui::Responder::firstResponder());
    ui::Window* window = current ? current->window() : nullptr;
    if (!window) return;
    std::vector<ui::View*> inputs;
    // In an alert, among its own fields.
    ui::View* alert = frontAlert();
    collectInputs(alert && inside(*current, *alert) ? *alert : *window, inputs);
    auto place = [window](ui::View* v) { return v->convertPointTo(v->bounds().origin, window); };
    std::stable_sort(inputs.begin(), inputs.end(), [&](ui::View* a, ui::View* b) {
        const ui::Point pa = place(a), pb = place(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    const auto it = std::find(inputs.begin(), inputs.end(), current);
    if (inputs.size() < 2 || it == inputs.end()) return;
    ui::View* next = std::next(it) == inputs.end() ? inputs.front() : *std::next(it);
    next->becomeFirstResponder();
}

// The frontmost pop-up's cancel, else back where a navigation stack can pop, as its back button
// would.
void DesktopInput::escape() {
    if (finger_.isDown()) return;
    if (ui::PopUpCancels::cancelFrontmost()) return;
    auto key = ui::Application::shared().keyWindow();
    if (!key || !key->rootViewController()) return;
    ui::ViewController* shown = ui::ViewController::visibleIn(*key->rootViewController());
    ui::NavigationController* nav = dynamic_cast<ui::NavigationController*>(shown);
    if (!nav && shown) nav = shown->navigationController();
    if (nav && nav->viewControllers().size() > 1) nav->popViewController(true);
}

std::string DesktopInput::writeShot() {
    std::error_code ec;
    std::filesystem::create_directories(shots_, ec);
    std::filesystem::path file;
    for (int n = 1; n < 100000; ++n) {
        file = shots_ / ("shot-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file, ec)) break;
    }
    const auto png = ui::ScreenPicture::png();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out || png.empty()) {
        say("cannot write " + file.string());
        return {};
    }
    say("wrote " + file.string());
    return file.string();
}

}  // namespace desktop
