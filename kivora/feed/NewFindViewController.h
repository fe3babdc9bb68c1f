#pragma once
// The discover tab's root: teams, players, pitches and games to find.
#include "kivora/base/BaseViewController.h"

class NewFindViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "发现";
    void viewDidLoad() override;
};
