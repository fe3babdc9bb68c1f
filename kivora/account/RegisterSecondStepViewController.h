#pragma once
// The second registration step: the SMS code, checked on the device against the digest the code
// request brought. It opens the password step, or in a binding whose number already has an
// account binds the WeChat or QQ account to it and signs the user in.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/account/KivoraThirdPartyLoginView.h"
#include "kivora/account/RegisterStepForm.h"
#include "kivora/base/BaseViewController.h"

class ModelUser;

class RegisterSecondStepViewController : public BaseViewController, public thirdPatyLoginProtocol {
public:
    static constexpr const char* kTitle = "输入验证码";
    static constexpr const char* kPlaceholder = "验证码";
    static constexpr const char* kIcon = "icon_zhuce_yanzhenma_new";
    static constexpr const char* kNext = "下一步";
    static constexpr const char* kDone = "完成";
    static constexpr const char* kEmptyCode = "请输入验证码";
    static constexpr const char* kWrongCode = "请输入正确的验证码";
    static constexpr const char* kBindFailed = "注册失败";
    static constexpr const char* kOtherWays = "其他方式快速注册";
    static constexpr const char* kBindPath = "account/bind";

    // Entry:
    std::shared_ptr<ModelUser> mUser;
    bool isWechatRegister = false;
    bool isQQRegister = false;
    // In a binding: 0 the number has no account yet, 1 it has one (set before the view loads).
    std::int32_t wechatOrQQRegisterState = 0;

    // True when sha1(code followed by phone) is exactly `shaToken`.
    static bool isTokenRightWithToken(const std::string& code, const std::string& phone, const std::string& shaToken);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void wechatLoginClicked() override;
    void qqLoginClicked() override;

    void nextButtonClicked();

    bool isBinding() const { return isWechatRegister || isQQRegister; }
    ui::TextField* smsTokenTF() const { return form_.field.get(); }
    ui::Button* nextStepButton() const { return form_.button.get(); }
    KivoraThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }

private:
    void bind();
    void handleBindReply(const std::string& text);
    std::shared_ptr<RegisterSecondStepViewController> self();

    RegisterStepForm form_;
    std::shared_ptr<KivoraThirdPartyLoginView> thirdPartyLoginView_;
};
