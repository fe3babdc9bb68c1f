#pragma once
// Resetting a forgotten password by SMS code; opened from the login screen.
#include "kivora/base/BaseViewController.h"

class ZhaoMimaViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "重置密码";
    static constexpr const char* kInterfaceFile = "ZhaoMimaViewController";
    ZhaoMimaViewController();

    void viewDidLoad() override;
};
