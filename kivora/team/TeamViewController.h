#pragma once
// The page of one of the user's own teams.
#include <cstdint>
#include <string>

#include "kivora/base/BaseViewController.h"

class TeamViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "球队";
    static constexpr const char* kInterfaceFile = "TeamViewController";
    TeamViewController();

    // The team, as decimal text.
    std::string teamID;
    // The message context it was opened from, if any.
    std::string isfromeMessage;
    // 1 when opened from the home page's posts.
    std::int32_t sourceVC = 0;

    void viewDidLoad() override;
};
