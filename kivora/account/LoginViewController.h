#pragma once
// The login screen by phone and password, WeChat or QQ.

#include "kivora/base/BaseViewController.h"

class LoginViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "登录";


    void viewDidLoad() override;
};
