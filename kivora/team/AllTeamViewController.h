#pragma once
// The list of a user's teams.
#include <string>

#include "kivora/base/BaseViewController.h"

class AllTeamViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "全部球队";
    static constexpr const char* kInterfaceFile = "AllTeamViewController";
    AllTeamViewController();

    // The user, as decimal text.
    std::string userID;

    void viewDidLoad() override;
};
