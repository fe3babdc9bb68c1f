/*
 * Holds what text inputs share beyond their own editing: pasting, the user info of change
 * notifications and the focused caret's place on screen. It works through the TextInputTarget
 * interface, so one code path serves every kind of input.
 */
#include "ui/TextInputTarget.h"

#include "ui/Responder.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

std::string TextInputTarget::textInputPrimaryLanguage() const { return TextInput::primaryLanguage(); }

bool TextInputTarget::paste(const std::string& text) {
    if (!isDigitPad(keyboardType())) return insertText(text);
    const auto keys = digitPadKeys(keyboardType(), text);
    if (!keys) return false;
    bool landed = false;
    // insertText stands before the ||, so each key is still typed after an earlier one has landed;
    // the other way round, typing would stop at the first success.
    for (const char key : *keys) landed = insertText(std::string(1, key)) || landed;
    return landed;
}

bool allowsAncestorTap(const GestureRecognizer& recognizer) {
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) == nullptr;
}

base::Dictionary textChangeInfo(const TextInputTarget& input) {
    base::Dictionary info{{"primaryLanguage", input.textInputPrimaryLanguage()}};
    if (auto marked = input.markedTextRange()) {
        info["markedLocation"] = static_cast<std::int64_t>(marked->location);
        info["markedLength"] = static_cast<std::int64_t>(marked->length);
    }
    return info;
}

std::optional<Rect> focusedCaretOnScreen() {
    auto* view = dynamic_cast<View*>(Responder::firstResponder());
    auto* input = dynamic_cast<TextInputTarget*>(view);
    Window* window = view ? view->window() : nullptr;
    if (!input || !window || !window->isVisible()) return std::nullopt;
    for (const View* v = view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return std::nullopt;
    window->layoutIfNeeded();
    const auto caret = input->caretRect();
    if (!caret) return std::nullopt;
    // With no target view the rectangle comes out in window coordinates; adding the window's
    // origin below makes them screen points.
    const Rect r = view->convertRectTo(*caret, nullptr);
    return Rect{r.x() + window->frame().x(), r.y() + window->frame().y(), r.width(), r.height()};
}

}  // namespace ui
