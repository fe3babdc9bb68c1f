#pragma once
// The feedback service's own screen, shown modally: the message, a contact field filled from the
// user info, send and close. Sending hands the message to the service's record and closes.
#include <memory>

#include "ui/ViewController.h"

namespace ui {
class Button;
class TextField;
class TextView;
}  // namespace ui

namespace kit {

class FeedbackViewController : public ui::ViewController {
public:
    // Presents a new feedback screen over `from`.
    static std::shared_ptr<FeedbackViewController> present(ui::ViewController& from, bool animated = true);

    void viewDidLoad() override;

    ui::TextView& messageView() const { return *message_; }
    ui::TextField& contactField() const { return *contact_; }
    ui::Button& sendButton() const { return *send_; }
    ui::Button& closeButton() const { return *close_; }

    // What the send button does; an empty message sends nothing.
    void send();

private:
    std::shared_ptr<ui::TextView> message_;
    std::shared_ptr<ui::TextField> contact_;
    std::shared_ptr<ui::Button> send_;
    std::shared_ptr<ui::Button> close_;
};

}  // namespace kit
