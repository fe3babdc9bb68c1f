#pragma once
// The login screen by phone and password. A successful login makes the user current and rebuilds
// the main interface; leaving without logging in rebuilds it too, so nothing reports back to the
// screen that presented this one.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/TextField.h"

namespace ui {
class Button;
}
class ModelUser;

class LoginViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "登录";
    static constexpr const char* kLoginButton = "登录";
    static constexpr const char* kLoggingIn = "登录中...";
    static constexpr const char* kBadPhone = "请输入正确的手机号码";
    static constexpr const char* kShortPassword = "请输入至少6位密码";
    static constexpr const char* kRefused = "对不起，你的账号或密码错误";
    static constexpr const char* kFailed = "登录失败";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kLoginPath = "account/login";
    static constexpr const char* kAliasType = "Kivora";
    static constexpr std::size_t kMinPasswordLength = 6;

    // As a screen that needs a user opens it: presented over `from` at the root of its own stack.
    static void presentOver(ui::ViewController& from);

    // The record the form fills; a copy of the current user, or a new one when there is none.
    std::shared_ptr<ModelUser> mUser;

    void viewDidLoad() override;
    bool shouldReturn(ui::TextField& field) override;

    // Checks the form and sends the login.
    void startLogin();
    // Leaves the login flow without logging in.
    void backClick();

    ui::TextField* account() const { return account_.get(); }
    ui::TextField* password() const { return password_.get(); }
    ui::Button* landOnButton() const { return landOnButton_.get(); }

private:
    void handleReply(const std::string& text);
    void showAlert(const std::string& message);

    std::shared_ptr<ui::TextField> account_, password_;
    std::shared_ptr<ui::Button> landOnButton_;
};
