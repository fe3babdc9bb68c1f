#pragma once
// Moving the signed-in account to a new mobile number: an SMS code to the new number, then the
// rebinding. Both calls block the main thread. On success the page posts the new number
// (kChangePhotoNum) for the profile editor before it closes.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/TextField.h"

namespace base {
class Timer;
}
namespace ui {
class Label;
}
class KivoraRequestController;
class WrapperAdvanceUser;

class reloadPhoneNumViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "更换手机号";
    // Stricter than the common validator: no 14x but 147, no 17x, no 154 or 181–184.
    static constexpr const char* kPhonePattern = R"(^((13[0-9])|(147)|(15[0-35-9])|(18[05-9]))\d{8}$)";
    static constexpr const char* kPhonePlaceholder = "手机号";
    static constexpr const char* kCodePlaceholder = "请输入验证码";
    static constexpr const char* kGetCode = "获取验证码";
    static constexpr const char* kGetAgain = "重新获取";
    static constexpr const char* kCommit = "提交";
    static constexpr const char* kBadPhone = "请填写正确手机号";
    static constexpr const char* kBadPhoneButton = "OK";
    static constexpr const char* kCodeSent = "验证码已发送";
    static constexpr const char* kChanged = "更换成功";
    static constexpr const char* kPhoneImage = "phone";
    static constexpr const char* kCaptchaImage = "captcha";
    static constexpr int kCountdownSeconds = 60;
    static constexpr double kCommitWidth = 357;
    static constexpr ui::Color kPanelColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kLineColor = ui::Color::rgb(90, 90, 90);

    reloadPhoneNumViewController();
    ~reloadPhoneNumViewController() override;

    // Entry: the editor's profile record; its data gives the current number.
    std::shared_ptr<WrapperAdvanceUser> mUser;

    void viewDidLoad() override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

    void getCaptach();
    void commitClcik();
    static bool checkPhoneNum(const std::string& number);

    ui::TextField* phoneTextField() const { return phoneTextField_.get(); }
    ui::TextField* captchaTextField() const { return captchaTextField_.get(); }
    ui::Label* getNumLable() const { return getNumLable_.get(); }
    ui::Label* commitLable() const { return commitLable_.get(); }
    ui::View* panel() const { return panel_.get(); }
    int counter() const { return counter_; }
    bool isCounting() const { return timer_ != nullptr; }
    const std::string& token() const { return token_; }
    const std::string& resultStr() const { return resultStr_; }

private:
    std::shared_ptr<reloadPhoneNumViewController> self();
    void buildPanel();
    void buildCommit();
    void timeFireMethod();
    void startCountdown();
    // Pauses the countdown and puts the control at rest with `text`.
    void stopCountdown(const char* text);
    void toast(const std::string& text);

    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::TextField> phoneTextField_, captchaTextField_;
    std::shared_ptr<ui::Label> getNumLable_, commitLable_;
    std::string phoneNumStr_, captchaStr_, token_, resultStr_;
    std::shared_ptr<base::Timer> timer_;
    int counter_ = kCountdownSeconds;
};
