#pragma once
// A player's page; the fourth tab shows the user's own.
#include <string>

#include "kivora/base/BaseViewController.h"

class PlayerViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "个人";
    // The player shown, as decimal text ("0" for nobody logged in).
    std::string userID;
    // Opened from another screen (true) rather than as the tab's root.
    bool isSub = false;
    void viewDidLoad() override;
};
