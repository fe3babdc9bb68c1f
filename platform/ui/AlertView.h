#pragma once
// A centred alert: title, message, buttons with the cancel button first (index 0) and the others
// after it in the order given, and up to two text fields by style. Pressing a button tells the
// delegate clicked, will dismiss, then did dismiss once the alert has slid away. Only one alert
// shows at a time (see AlertPresenter). Create with ui::make.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ModalAlert.h"

namespace ui {

class AlertView;
class Label;
class TextField;

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView&, int /*index*/) {}
    virtual void willDismissWithButtonIndex(AlertView&, int /*index*/) {}
    virtual void didDismissWithButtonIndex(AlertView&, int /*index*/) {}
};

class AlertView : public ModalAlert {
public:
    AlertView();
    AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::optional<std::string>& cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    std::string message() const override { return message_; }
    void setMessage(const std::string& message);
    std::weak_ptr<AlertViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Appends a button; its index.
    int addButtonWithTitle(const std::string& title);
    int firstOtherButtonIndex() const;
    // The first other button, else the cancel button.
    int defaultButtonIndex() const override;

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // The style's fields: one for the plain and secure styles, login (0) and password (1) for the
    // login style; nullptr for any other index.
    TextField* textFieldAtIndex(int index) const;

    void show() { present({}); }

    void layoutSubviews() override;

protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;
    void didAppear() override;
    void willDisappear() override;
    void rebuild() override;

private:
    void build();

    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<TextField>> fields_;
};

}  // namespace ui
