#pragma once
// Resetting a forgotten password by SMS code; opened from the login screen. The code request
// starts a 60-second countdown on the get-code control; the new password leaves the device only
// as its digest.
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/TextField.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
}
class ModelUser;

class ZhaoMimaViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "重置密码";
    static constexpr const char* kInterfaceFile = "ZhaoMimaViewController";
    static constexpr const char* kAnalyticsPage = "忘记密码页面";
    static constexpr const char* kTokenPath = "account/getResetToken";
    static constexpr const char* kResetPath = "account/resetPassword";
    static constexpr const char* kGetCode = "获取验证码";
    static constexpr const char* kGetAgain = "重新获取";
    static constexpr const char* kPhonePlaceholder = "手机号";
    static constexpr const char* kCodePlaceholder = "验证码";
    static constexpr const char* kPasswordPlaceholder = "新密码";
    static constexpr const char* kBadPhone = "请输入正确的手机号码";
    static constexpr const char* kNoAccountTitle = "手机号码不存在";
    static constexpr const char* kCodeFailed = "获取失败，请重新尝试";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kCheckTitle = "提示";
    static constexpr const char* kCheckButton = "确认";
    static constexpr const char* kMissing = "没有填写%@";
    static constexpr const char* kPhoneName = "手机号";
    static constexpr const char* kCodeName = "验证码";
    static constexpr const char* kPasswordName = "密码";
    static constexpr const char* kShortPassword = "密码不能少于6位";
    static constexpr const char* kUploading = "正在上传...";
    static constexpr const char* kRefused = "更改失败，请稍后再试";
    static constexpr const char* kChanged = "更改成功";
    static constexpr const char* kUploadFailed = "上传失败";
    static constexpr std::size_t kMinPasswordLength = 6;
    static constexpr long kCountdownSeconds = 60;
    static constexpr double kHudDelay = 0.5;
    static constexpr double kPopDelay = 1;
    static constexpr ui::Color kIdleColor = ui::Color::rgb(108, 204, 230);
    static constexpr ui::Color kCountingColor = ui::Color::rgb(200, 200, 200);
    // The form on its 320-point design, rescaled to the screen's width.
    static constexpr double kDesignWidth = 320;
    static constexpr ui::Rect kPhoneFrame{20, 30, 280, 44};
    static constexpr ui::Rect kCodeFrame{20, 84, 170, 44};
    static constexpr ui::Rect kGetCodeFrame{200, 84, 100, 44};
    static constexpr ui::Rect kPasswordFrame{20, 138, 280, 44};
    static constexpr ui::Rect kSubmitFrame{20, 202, 280, 44};

    ZhaoMimaViewController();
    ~ZhaoMimaViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didEndEditing(ui::TextField& field) override;

    // The get-code control: ends editing, then asks for a code.
    void tokenClick();
    // The submit control.
    void queding();
    static std::string countdownText(long seconds);

    ui::TextField* mpf() const { return mpf_.get(); }
    ui::TextField* mtf() const { return mtf_.get(); }
    ui::TextField* mmf() const { return mmf_.get(); }
    ui::Label* huoQuBtn() const { return huoQuBtn_.get(); }
    ui::Button* submitButton() const { return submit_.get(); }
    // Seconds left in the countdown; 0 at rest.
    long number() const { return number_; }
    // The page-local reset record.
    const std::shared_ptr<ModelUser>& mUser();

private:
    std::shared_ptr<ZhaoMimaViewController> self();
    void buildForm();
    void getToken();
    void handleTokenReply(const std::string& text);
    void handleResetReply(const std::string& text);
    void jishi();
    void showIdle();
    void copyFields();
    void notEnoughInfoInputed(const std::string& name);
    void finishHud(const char* text);

    std::shared_ptr<ui::TextField> mpf_, mtf_, mmf_;
    std::shared_ptr<ui::Label> huoQuBtn_;
    std::shared_ptr<ui::Button> submit_;
    std::vector<std::shared_ptr<ui::View>> autoLyout_;
    long number_ = 0;
    std::shared_ptr<base::Timer> timer_;
    std::shared_ptr<ModelUser> mUser_;
};
