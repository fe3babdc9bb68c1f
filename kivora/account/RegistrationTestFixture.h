#pragma once
// Tests of the registration steps: step 1 opened as the login screen or the binding entry opens it,
// typing as a finger does, and the digest pair the code request answers with.
#include <memory>
#include <string>

#include "kivora/account/AccountTestFixture.h"
#include "kivora/account/RegisterSecondStepViewController.h"
#include "kivora/account/RegisterThirdStepViewController.h"
#include "kivora/account/RegisterViewController.h"
#include "http/Session.h"
#include "kivora/common/Encrypto.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"

class RegistrationTestFixture : public AccountTestFixture {
protected:
    static constexpr const char* kPhone = "13912345678";
    static constexpr const char* kCode = "4821";
    static std::string digest() { return sha1(std::string(kCode) + kPhone); }
    static std::string tokenReply(int status, const std::string& msg) {
        return R"({"status":)" + std::to_string(status) + R"(,"msg":")" + msg + R"("})";
    }

    void TearDown() override {
        step1.reset();
        // A running countdown keeps its screen; let it end before the sandbox goes.
        advance(RegisterViewController::kCountdownSeconds + 1);
        AccountTestFixture::TearDown();
    }

    // From the login screen's "新用户注册".
    RegisterViewController& openByPhone() {
        step1.reset();
        openLogin();
        login->newClick();
        drain();
        advance(1);
        step1 = std::dynamic_pointer_cast<RegisterViewController>(nav()->viewControllers().back());
        return *step1;
    }
    // As the shell opens it for an unknown WeChat or QQ account: a login screen under it.
    RegisterViewController& openBinding(bool weChat) {
        record = std::make_shared<ModelUser>();
        record->wechatOrQQUnionId = "union-77";
        record->userName = "微信球友";
        auto below = std::make_shared<LoginViewController>();
        step1 = std::make_shared<RegisterViewController>();
        step1->navTitle = RegisterViewController::kBindTitle;
        (weChat ? step1->isWechatRegister : step1->isQQRegister) = true;
        step1->mUser = record;
        auto stack = ui::make<ui::NavigationController>(below);
        stack->pushViewController(step1, false);
        app->window->setRootViewController(stack);
        drain();
        return *step1;
    }
    ui::NavigationController* nav() {
        return step1 ? step1->navigationController()
                     : (login ? login->navigationController() : nullptr);
    }
    std::shared_ptr<ui::ViewController> top() { return nav()->viewControllers().back(); }
    void typeInto(ui::TextField& field, const std::string& text) {
        uitest::tap(field);
        ASSERT_TRUE(uitest::typeOrSet(field, text));
    }
    // Types the number, taps the control and waits for the answer to be handled.
    void requestCode(const std::string& phone = kPhone) {
        const auto before = requestsTo(RegisterViewController::kTokenPath).size();
        typeInto(*step1->mPhoneText(), phone);
        uitest::tap(*step1->getSMSButtonView());
        ASSERT_TRUE(runUntil([&] { return requestsTo(RegisterViewController::kTokenPath).size() > before; }));
        settleReplies();
    }
    // Waits until every reply has been handled, without moving the countdown's clock.
    void settleReplies() {
        ASSERT_TRUE(runUntil([] { return http::Session::shared().pendingCount() == 0; }));
        drain();
    }
    void dismissAlert() {
        if (!uitest::visibleAlert()) return;
        uitest::pressAlertButton("确定");
        advance(1);
    }

    std::shared_ptr<RegisterViewController> step1;
    std::shared_ptr<ModelUser> record;
};
