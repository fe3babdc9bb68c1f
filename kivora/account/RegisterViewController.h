#pragma once
// The first registration step: the mobile number and the SMS-code request, with a 60-second
// countdown on the get-code control. With navTitle "绑定手机号" it binds a phone to a new WeChat or
// QQ user: the record it was given is kept and no WeChat/QQ row is shown.
#include <memory>
#include <string>
#include <vector>

#include "kivora/account/KivoraThirdPartyLoginView.h"
#include "kivora/base/BaseViewController.h"
#include "ui/TextField.h"

namespace base {
class Timer;
}
namespace ui {
class Control;
class Label;
}  // namespace ui
class ModelUser;

class RegisterViewController : public BaseViewController,
                               public ui::TextFieldDelegate,
                               public thirdPatyLoginProtocol {
public:
    static constexpr const char* kTitle = "注册";
    static constexpr const char* kBindTitle = "绑定手机号";
    static constexpr const char* kInterfaceFile = "RegisterViewController";
    static constexpr const char* kOldUser = "老用户登录";
    static constexpr const char* kPhonePlaceholder = "手机号";
    static constexpr const char* kGetCode = "获取验证码";
    static constexpr const char* kGetAgain = "重新获取";
    static constexpr const char* kBadPhone = "请输入正确的手机号码";
    static constexpr const char* kRegistered = "手机号已注册，若手机号更换请联系客服";
    static constexpr const char* kFailed = "获取失败，请重新尝试";
    static constexpr const char* kOtherWays = "其他方式快速注册";
    static constexpr const char* kTokenPath = "account/getToken";
    static constexpr const char* kAnalyticsPage = "注册填写手机号";
    static constexpr long kCountdownSeconds = 60;
    static constexpr double kDesignWidth = 320;
    static constexpr ui::Rect kPhoneFrame{10, 10, 300, 50};
    static constexpr ui::Rect kGetCodeFrame{10, 80, 300, 45};
    static constexpr ui::Color kCountingColor = ui::Color::lightGray();

    RegisterViewController();

    // Entry:
    // The form's title; "绑定手机号" makes it the phone-binding form.
    std::string navTitle;
    // Requests carry the WeChat union id.
    bool isWechatRegister = false;
    // Requests carry the QQ union id.
    bool isQQRegister = false;
    // The registration record every step hands on; a registration by phone starts a new one.
    std::shared_ptr<ModelUser> mUser;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldReturn(ui::TextField& field) override;
    void wechatLoginClicked() override;
    void qqLoginClicked() override;

    // The get-code control's action.
    void huoQuBtnClick();
    // Checks the number and asks the server to send the code.
    void getToken();
    // Only repeats the number check.
    void clickToSetLocation();
    // Back to the screen below.
    void oldClick();
    // Drops the registration for a rebuilt main interface.
    void backClick() override;
    // Ends editing of the number field.
    void backgroundTapped();

    // "获取(n)".
    static std::string countdownText(long seconds);
    bool isBinding() const { return navTitle == kBindTitle; }
    // Seconds left in the countdown; 0 when idle.
    long number() const { return number_; }

    ui::TextField* mPhoneText() const { return mPhoneText_.get(); }
    ui::Control* getSMSButtonView() const { return getSMSButtonView_.get(); }
    ui::Label* getSMSButtonLabel() const { return getSMSButtonLabel_.get(); }
    KivoraThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }
    const std::vector<std::shared_ptr<ui::View>>& aotuLyout() const { return aotuLyout_; }

private:
    void buildForm();
    void startCountdown();
    void jishi();
    void showIdle();
    void handleReply(const std::string& text, const std::string& phone);
    std::shared_ptr<RegisterViewController> self();

    long number_ = 0;
    std::shared_ptr<base::Timer> timer_;
    std::shared_ptr<ui::TextField> mPhoneText_;
    std::shared_ptr<ui::Control> getSMSButtonView_;
    std::shared_ptr<ui::Label> getSMSButtonLabel_;
    std::shared_ptr<KivoraThirdPartyLoginView> thirdPartyLoginView_;
    std::vector<std::shared_ptr<ui::View>> aotuLyout_;
};
