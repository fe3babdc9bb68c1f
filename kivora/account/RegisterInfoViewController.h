#pragma once
// The personal-info registration step: display name, avatar, gender and area.
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelUser;

class RegisterInfoViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "个人信息";
    static constexpr const char* kInterfaceFile = "RegisterInfoViewController";

    RegisterInfoViewController();

    // Entry:
    std::shared_ptr<ModelUser> mUser;
    bool isWechatRegister = false;
    bool isQQRegister = false;

    void viewDidLoad() override;
};
