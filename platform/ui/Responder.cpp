#include "ui/Responder.h"

namespace ui {

namespace {
// A plain pointer: the holder clears it when it resigns or goes away.
Responder* gFirstResponder = nullptr;
}  // namespace

Responder::~Responder() {
    if (gFirstResponder == this) gFirstResponder = nullptr;
}

bool Responder::forcingResign_ = false;

Responder* Responder::firstResponder() { return gFirstResponder; }

bool Responder::isForcingResign() { return forcingResign_; }

bool Responder::becomeFirstResponder() {
    if (gFirstResponder == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (gFirstResponder && !gFirstResponder->resignFirstResponder()) return false;
    gFirstResponder = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (gFirstResponder != this) return true;
    if (!forcingResign_ && !canResignFirstResponder()) return false;
    gFirstResponder = nullptr;
    didResignFirstResponder();
    return true;
}

void Responder::touchesBegan(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace ui
