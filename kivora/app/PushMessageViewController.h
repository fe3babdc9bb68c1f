#pragma once
// The message centre: the user's messages sorted into five fixed categories, each row with its
// unread count and first message.
#include <string>

#include "kivora/base/BaseViewController.h"

class PushMessageViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "消息";

    // Set by the push routing; the screen itself does not read it.
    std::string userId;

    void viewDidLoad() override;
};
