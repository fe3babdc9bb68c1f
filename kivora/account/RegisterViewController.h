#pragma once
// Registration with SMS verification; with navTitle "绑定手机号" it binds a phone to a new WeChat or QQ user.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"

class ModelUser;

class RegisterViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "注册";

    // The form's title; "绑定手机号" makes it the phone-binding form.
    std::string navTitle;
    // Requests carry the WeChat union id.
    bool isWechatRegister = false;
    // Requests carry the QQ union id.
    bool isQQRegister = false;
    // The session record of the new user (union id, name, gender, image).
    std::shared_ptr<ModelUser> mUser;

    void viewDidLoad() override;
};
