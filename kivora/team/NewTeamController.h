#pragma once
// The create-team form.

#include "kivora/base/BaseViewController.h"

class NewTeamController : public BaseViewController {
public:
    static constexpr const char* kTitle = "创建球队";
    static constexpr const char* kInterfaceFile = "NewTeamController";
    NewTeamController();

    // Opened to create a new team (not to edit one).
    bool isfromcreat = false;

    void viewDidLoad() override;
};
