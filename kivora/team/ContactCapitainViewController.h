#pragma once
// The chat page with another user.
#include <cstdint>
#include <string>

#include "kivora/base/BaseViewController.h"

class ContactCapitainViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "聊天";

    // The other user.
    std::int64_t capitainID = 0;
    // The title: the other user's name.
    std::string capitainName;
    // Adds a bar button that opens the other user's page.
    bool isShowRightButton = false;

    void viewDidLoad() override;
};
