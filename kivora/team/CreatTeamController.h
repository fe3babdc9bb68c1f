#pragma once
// The choice between joining and creating a team.

#include "kivora/base/BaseViewController.h"

class CreatTeamController : public BaseViewController {
public:
    static constexpr const char* kTitle = "创建/加入球队";
    static constexpr const char* kInterfaceFile = "CreatTeamController";
    CreatTeamController();


    void viewDidLoad() override;
};
