#pragma once
// The pitch search of the pick-up page "添加野球场": for now its title only; finding a pitch and
// opening its pitch page in pick-up mode come later.
#include "kivora/base/BaseViewController.h"

class searchViewController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "searchViewController";
    static constexpr const char* kTitle = "添加野球场";

    searchViewController();
    void viewDidLoad() override;
};
