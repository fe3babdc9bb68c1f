#pragma once
// The editor of the user's own profile.
#include <memory>

#include "kivora/base/BaseViewController.h"

class WrapperAdvanceUser;

class MineViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "编辑资料";
    static constexpr const char* kInterfaceFile = "MineViewController";
    MineViewController();

    // The user to edit, in its envelope.
    std::shared_ptr<WrapperAdvanceUser> mUser;

    void viewDidLoad() override;
};
