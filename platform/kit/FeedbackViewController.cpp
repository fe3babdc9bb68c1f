/*
 * Builds the feedback screen in code and turns its two buttons into a send or a plain dismissal.
 * present() records the presentation and shows a new controller; viewDidLoad() creates the
 * controls and fills in the contact. send() writes the message and contact to the call log, then
 * closes the screen. The controls do not exist before viewDidLoad() has run, so send() and the
 * accessors depend on it.
 */
#include "kit/FeedbackViewController.h"

#include "base/Text.h"
#include "kit/CallLog.h"
#include "kit/Services.h"
#include "kit/StandInFeedback.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/View.h"

namespace kit {

namespace {

// The first text inside {"contact": {...}}, whatever its key.
std::string contactFrom(const base::Dictionary& info) {
    auto it = info.find("contact");
    if (it == info.end()) return {};
    for (const auto& [key, value] : it->second.asDictionary()) {
        const std::string text = value.asString();
        // Empty entries are passed over: {"a": "", "b": "123"} gives "123".
        if (!text.empty()) return text;
    }
    return {};
}

std::shared_ptr<ui::Button> textButton(const std::string& title, const ui::Rect& frame) {
    auto button = ui::make<ui::Button>(ui::ButtonType::System, frame);
    button->setTitle(title, ui::ControlState::Normal);
    return button;
}

}  // namespace

std::shared_ptr<FeedbackViewController> FeedbackViewController::present(ui::ViewController& from, bool animated) {
    auto screen = std::make_shared<FeedbackViewController>();
    Services::calls().record("feedback", "present");
    from.present(screen, animated);
    return screen;
}

void FeedbackViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    const double width = view()->bounds().width();
    auto title = ui::make<ui::Label>(ui::Rect{0, 20, width, 44});
    title->setText("意见反馈");
    title->setFont(ui::Font::boldSystemFont(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);

    close_ = textButton("关闭", {8, 20, 60, 44});
    // Mirrors the close button, 60 wide and 8 from the edge: at a width of 320 it starts at 252
    // and ends at 312.
    send_ = textButton("发送", {width - 68, 20, 60, 44});
    view()->addSubview(close_);
    view()->addSubview(send_);

    message_ = ui::make<ui::TextView>(ui::Rect{10, 74, width - 20, 180});
    message_->setBackgroundColor(ui::Color::white());
    view()->addSubview(message_);

    contact_ = ui::make<ui::TextField>(ui::Rect{10, 264, width - 20, 40});
    contact_->setBackgroundColor(ui::Color::white());
    contact_->setPlaceholder("联系方式（选填）");
    // Read once as the view loads, so user info set later does not reach an open screen.
    contact_->setText(contactFrom(Services::standInFeedback().userInfo()));
    view()->addSubview(contact_);

    // The screen owns the buttons and they keep their handlers, so a strong pointer captured here
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<FeedbackViewController> weak =
        std::static_pointer_cast<FeedbackViewController>(shared_from_this());
    send_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->send();
    }, ui::ControlEvents::TouchUpInside);
    close_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->dismiss(true);
    }, ui::ControlEvents::TouchUpInside);
}

void FeedbackViewController::send() {
    // Trimming serves only this test: a message of spaces is dropped and the screen stays open,
    // while a real one is recorded with its whitespace intact.
    if (base::trimWhitespaceAndNewlines(message_->text()).empty()) return;
    Services::calls().record("feedback", "send", {{"message", message_->text()}, {"contact", contact_->text()}});
    dismiss(true);
}

}  // namespace kit
