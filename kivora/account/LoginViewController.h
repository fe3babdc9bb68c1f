#pragma once
// The login screen by phone and password, with WeChat and QQ below the form. A successful login
// makes the user current and rebuilds the main interface; leaving without logging in rebuilds it
// too, so nothing reports back to the screen that presented this one.
#include <memory>
#include <string>
#include <vector>

#include "kivora/account/KivoraThirdPartyLoginView.h"
#include "kivora/base/BaseViewController.h"
#include "ui/TextField.h"

namespace ui {
class Button;
}
class ModelUser;

class LoginViewController : public BaseViewController,
                            public ui::TextFieldDelegate,
                            public thirdPatyLoginProtocol {
public:
    static constexpr const char* kTitle = "登录";
    static constexpr const char* kInterfaceFile = "LoginViewController";
    static constexpr const char* kLoginButton = "登录";
    static constexpr const char* kLoggingIn = "登录中...";
    static constexpr const char* kBadPhone = "请输入正确的手机号码";
    static constexpr const char* kShortPassword = "请输入至少6位密码";
    static constexpr const char* kRefused = "对不起，你的账号或密码错误";
    static constexpr const char* kFailed = "登录失败";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kLoginPath = "account/login";
    static constexpr const char* kAliasType = "Kivora";
    static constexpr const char* kNewUser = "新用户注册";
    static constexpr const char* kRegisterTitle = "注册";
    static constexpr const char* kForgotPassword = "忘记密码?";
    static constexpr const char* kPhonePlaceholder = "手机号";
    static constexpr const char* kPasswordPlaceholder = "密码";
    static constexpr const char* kOtherWays = "其他方式快速登录";
    static constexpr const char* kHighlightedImage = "login_button_highlighted";
    static constexpr const char* kAnalyticsPage = "登录页面";
    static constexpr std::size_t kMinPasswordLength = 6;
    // The longest server text shown as the reason a sign-in failed.
    static constexpr std::size_t kMaxShownMessage = 60;
    // The form on its 320-point design, rescaled to the screen's width.
    static constexpr double kDesignWidth = 320;
    static constexpr ui::Rect kAccountFrame{20, 30, 280, 44};
    static constexpr ui::Rect kPasswordFrame{20, 84, 280, 44};
    static constexpr ui::Rect kForgotFrame{210, 136, 90, 24};
    static constexpr ui::Rect kLoginButtonViewFrame{20, 176, 280, 44};

    LoginViewController();

    // As a screen that needs a user opens it: presented over `from` at the root of its own stack.
    static void presentOver(ui::ViewController& from);

    // The record the form fills; a copy of the current user, or a new one when there is none.
    std::shared_ptr<ModelUser> mUser;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldReturn(ui::TextField& field) override;
    void wechatLoginClicked() override;
    void qqLoginClicked() override;

    // Checks the form and sends the login.
    void startLogin();
    // Leaves the login flow without logging in.
    void backClick() override;
    // Registration by phone.
    void newClick();
    // The forgotten-password page.
    void forgetbtnclick();
    void sendAuthRequest();
    void sendQQAuthRequest();

    ui::TextField* account() const { return account_.get(); }
    ui::TextField* password() const { return password_.get(); }
    ui::Button* landOnButton() const { return landOnButton_.get(); }
    ui::View* loginButtonView() const { return loginButtonView_.get(); }
    ui::Button* forgetButton() const { return forgetButton_.get(); }
    KivoraThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }
    // The views rescaled from the 320-point design when the view loads.
    const std::vector<std::shared_ptr<ui::View>>& autoLayout() const { return autoLayout_; }

private:
    void buildForm();
    void handleReply(const std::string& text);
    void showAlert(const std::string& message);
    static std::string failureText(const std::string& msg);
    std::weak_ptr<LoginViewController> weakSelf();

    std::shared_ptr<ui::TextField> account_, password_;
    std::shared_ptr<ui::Button> landOnButton_, forgetButton_;
    std::shared_ptr<ui::View> loginButtonView_;
    std::shared_ptr<KivoraThirdPartyLoginView> thirdPartyLoginView_;
    std::vector<std::shared_ptr<ui::View>> autoLayout_;
};
