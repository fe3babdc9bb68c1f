#include "ui/ModalAlert.h"

#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"

namespace ui {

ModalAlert::ModalAlert() = default;

ModalAlert::~ModalAlert() = default;

void ModalAlert::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    rebuild();
}

std::string ModalAlert::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

int ModalAlert::indexOfButtonWithTitle(const std::string& title) const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (buttonTitles_[static_cast<std::size_t>(i)] == title) return i;
    }
    return -1;
}

Button* ModalAlert::buttonAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)].get();
}

void ModalAlert::setButtonTitles(std::vector<std::string> titles, int cancelIndex) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    buttonTitles_ = std::move(titles);
    cancelIndex_ = cancelIndex;
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = make<Button>(ButtonType::System);
        button->setTitle(buttonTitles_[static_cast<std::size_t>(i)], ControlState::Normal);
        // The alert owns its buttons, so `this` outlives every tap they report.
        button->addTarget([this, i](Control&) { pressButtonAtIndex(i); }, ControlEvents::TouchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    rebuild();
}

void ModalAlert::present(std::weak_ptr<View> host) {
    if (visible_ || queued_) return;
    dismissing_ = false;
    AlertPresenter::shared().enqueue(std::static_pointer_cast<ModalAlert>(shared_from_this()), std::move(host));
}

void ModalAlert::appear(View* host) {
    queued_ = false;
    visible_ = true;
    if (host) {
        setFrame(host->bounds());
        host->addSubview(std::static_pointer_cast<View>(shared_from_this()));
    }
    rebuild();
    // Escape is the cancel button; an alert without one waits for an answer.
    std::weak_ptr<Responder> weak = weak_from_this();
    PopUpCancels::set(*this, [weak] {
        if (auto self = std::static_pointer_cast<ModalAlert>(weak.lock()); self && self->cancelIndex_ >= 0)
            self->pressButtonAtIndex(self->cancelIndex_);
    });
    didAppear();
}

bool ModalAlert::pressButtonAtIndex(int index) {
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return false;
    auto self = shared_from_this();
    notifyClicked(index);
    if (visible_ && !dismissing_) dismissWithClickedButtonIndex(index, true);
    return true;
}

void ModalAlert::dismissWithClickedButtonIndex(int index, bool animated) {
    if (dismissing_ || (!visible_ && !queued_)) return;
    auto self = std::static_pointer_cast<ModalAlert>(shared_from_this());
    dismissing_ = true;
    notifyWillDismiss(index);
    const bool wasVisible = visible_;
    if (wasVisible) {
        willDisappear();
        visible_ = false;
        removeFromSuperview();
    }
    AlertPresenter::shared().remove(this, wasVisible && animated ? kAnimationDuration : 0, [self, index] {
        self->notifyDidDismiss(index);
        self->dismissing_ = false;
    });
}

}  // namespace ui
