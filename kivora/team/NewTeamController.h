#pragma once
// The create-team form.

#include <memory>

#include "kivora/base/BaseViewController.h"

class WrapperTeamAllInfo;

class NewTeamController : public BaseViewController {
public:
    static constexpr const char* kTitle = "创建球队";
    static constexpr const char* kInterfaceFile = "NewTeamController";
    NewTeamController();

    // Opened to create a new team (not to edit one).
    bool isfromcreat = false;

    // Opened from the team page to edit that team, whose full record it is given.
    bool isfrombianjiqiudui = false;
    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo;

    void viewDidLoad() override;
};
