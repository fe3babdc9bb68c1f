/*
 * Declares the password screen, which sits between the code step and the info step. The caller
 * fills the public entry fields before the view loads; from then on the button's handler and the
 * appearance hooks work on the shared record.
 */
#pragma once
// The third registration step: the account's password, checked only for its length and kept in
// the record as typed (it is digested when the account is created).
#include <cstddef>
#include <memory>
#include <string>

#include "kivora/account/KivoraThirdPartyLoginView.h"
#include "kivora/account/RegisterStepForm.h"
#include "kivora/base/BaseViewController.h"

class ModelUser;

class RegisterThirdStepViewController : public BaseViewController, public thirdPatyLoginProtocol {
public:
    static constexpr const char* kTitle = "设置密码";
    static constexpr const char* kPlaceholder = "设置密码";
    static constexpr const char* kIcon = "icon_zhuce_mima";
    static constexpr const char* kNext = "下一步";
    static constexpr const char* kEmpty = "请输入密码";
    static constexpr const char* kShort = "请输入至少6位密码";
    static constexpr const char* kOtherWays = "其他方式快速注册";
    static constexpr const char* kAnalyticsPage = "注册输入密码";
    // Exactly 6 is accepted, and no upper limit is set.
    static constexpr std::size_t kMinLength = 6;  // UTF-16 units

    // Entry:
    std::shared_ptr<ModelUser> mUser;
    // Read while the view loads, so a later change would not bring back or remove the third-party
    // block; both are copied to the next step.
    bool isWechatRegister = false;
    bool isQQRegister = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void wechatLoginClicked() override;
    void qqLoginClicked() override;

    void registerButtonClicked();

    // This and the next two accessors lend raw pointers that are null until the view has loaded;
    // the third stays null in a binding.
    ui::TextField* passWordTF() const { return form_.field.get(); }
    ui::Button* registerButton() const { return form_.button.get(); }
    KivoraThirdPartyLoginView* thirdPartyLoginView() const { return thirdPartyLoginView_.get(); }

private:
    RegisterStepForm form_;
    std::shared_ptr<KivoraThirdPartyLoginView> thirdPartyLoginView_;
};
