#pragma once
// What alerts and action sheets share: a title, buttons by index, and one-at-a-time presentation
// through the AlertPresenter. The presenter keeps a shown alert alive until it is dismissed, as
// the platform does, so a caller may drop its own reference after show.
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class Button;

class ModalAlert : public View {
public:
    static constexpr double kAnimationDuration = 0.25;

    ModalAlert();
    ~ModalAlert() override;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Empty for action sheets.
    virtual std::string message() const { return {}; }

    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    // -1 when there is none.
    int cancelButtonIndex() const { return cancelIndex_; }
    // The index of the first button with `title`, or -1.
    int indexOfButtonWithTitle(const std::string& title) const;
    // The button a return key presses, or -1 (an action sheet has none).
    virtual int defaultButtonIndex() const { return -1; }

    // On screen now (queued ones are not yet).
    bool isVisible() const { return visible_; }
    // As a finger on button `index` would: false for an index out of range or an alert not shown.
    bool pressButtonAtIndex(int index);
    // Takes the alert away as if button `index` was pressed, without the click callback.
    void dismissWithClickedButtonIndex(int index, bool animated);

protected:
    // Subclasses fill and lay out their buttons; the base keeps the titles in index order.
    void setButtonTitles(std::vector<std::string> titles, int cancelIndex);
    Button* buttonAtIndex(int index) const;
    // Queues the alert with the presenter; `host` overrides the presenter's host view.
    void present(std::weak_ptr<View> host);

    // Delegate hooks, in the platform's order: clicked, will dismiss, did dismiss.
    virtual void notifyClicked(int /*index*/) {}
    virtual void notifyWillDismiss(int /*index*/) {}
    virtual void notifyDidDismiss(int /*index*/) {}
    // Called once the alert is on screen (an alert focuses its first text field here).
    virtual void didAppear() {}
    virtual void willDisappear() {}
    virtual void rebuild() {}

private:
    friend class AlertPresenter;
    void appear(View* host);

    std::string title_;
    std::vector<std::string> buttonTitles_;
    std::vector<std::shared_ptr<Button>> buttons_;
    int cancelIndex_ = -1;
    std::weak_ptr<View> host_;
    bool visible_ = false;
    bool queued_ = false;
    bool dismissing_ = false;
};

}  // namespace ui
