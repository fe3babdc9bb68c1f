// The WeChat and QQ sign-in answers: a known account is signed in, a new one goes to phone binding.
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "base/Text.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/account/RegisterViewController.h"
#include "kivora/account/SessionValues.h"
#include "kivora/base/WeChatAuthState.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/AlertView.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

// Turns the outcome of a WeChat or QQ sign-in into either a session or a phone-binding screen.
// Both entry points wrap their credential in a request and pass it to startSocialLogin, which runs
// it under an overlay and hands the answer to finishSocialLogin. That step toasts a failure,
// stores a known account and relaunches, or fills the shared user record and shows the binding
// screen. The delegate's requestController and progressHud hold the latest attempt, and the
// failure text is read from the former.
std::string textOf(const nlohmann::json& result, const char* key) {
    auto it = result.find(key);
    if (it == result.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The alert gets an empty delegate, so pressing its one button reports back to nobody.
void showAlert(const char* message) {
    ui::make<ui::AlertView>(OSAppDelegate::kAlertTitle, message, std::weak_ptr<ui::AlertViewDelegate>(),
                            std::string(OSAppDelegate::kAlertCancel))
        ->show();
}

}  // namespace

void OSAppDelegate::presentLogin(ui::ViewController& from) { LoginViewController::presentOver(from); }

void OSAppDelegate::weChatDidReceiveAuthResponse(const kit::WeChatAuthResponse& response) {
    // Only the answer to the attempt in flight counts, once; a forged or replayed link is dropped.
    if (!WeChatAuthState::shared().accept(response.state)) {
        base::log::warning("WeChat answer with an unknown state ignored");
        return;
    }
    switch (response.errorCode) {
    case kit::WeChatAuthResponse::kOk: {
        // Copied out of the response, because the lambda runs later on the global queue when the
        // reference may no longer be valid.
        const std::string code = response.code;
        startSocialLogin([code](KivoraRequestController& c) { return c.wxLoginWithWeChatCode(code); }, true);
        return;
    }
    case kit::WeChatAuthResponse::kDenied:
        showAlert(kLoginDenied);
        return;
    case kit::WeChatAuthResponse::kCancelled:
        showAlert(kLoginCancelled);
        return;
    // Other error codes end the attempt silently, with no alert and no request.
    default:
        return;
    }
}

void OSAppDelegate::qqLoginAccessTokenReceived(const std::string& accessToken) {
    startSocialLogin([accessToken](KivoraRequestController& c) { return c.qqLoginWithAccessToken(accessToken); },
                     false);
}

void OSAppDelegate::startSocialLogin(std::function<std::optional<nlohmann::json>(KivoraRequestController&)> request,
                                     bool weChat) {
    // May be null. The overlay then has no parent view, but the request is still started through
    // it.
    ui::ViewController* top = getCurrentPresentViewContorller();
    auto controller = std::make_shared<KivoraRequestController>();
    requestController = controller;
    progressHud = ui::make<KivoraProgressHud>();
    if (top) top->view()->addSubview(progressHud);
    // Written by the work on the global queue, read by the completion once the work has ended.
    auto result = std::make_shared<std::optional<nlohmann::json>>();
    // Held weakly so that a pending request does not keep the delegate alive; if it is gone, the
    // answer is dropped.
    std::weak_ptr<OSAppDelegate> self = weak_from_this();
    progressHud->showAnimated(
        true, [controller, request = std::move(request), result] { *result = request(*controller); },
        [self, result, weChat] {
            if (auto s = self.lock()) s->finishSocialLogin(*result, weChat);
        });
}

void OSAppDelegate::finishSocialLogin(const std::optional<nlohmann::json>& result, bool weChat) {
    // An empty result and a value that is not an object both count as failure. The text comes from
    // the controller that startSocialLogin stored.
    if (!result || !result->is_object()) {
        ui::ViewController* top = getCurrentPresentViewContorller();
        if (top && requestController)
            KivoraProgressHud::showProgressPaneWithString(requestController->requestFailMsg(), *top->view());
        return;
    }
    const nlohmann::json& answer = *result;
    // textOf dumps values that are not strings, so a numeric 0 and the text "0" both match here.
    if (textOf(answer, "isNewUser") == "0") {
        // A known account whose message holds no session signs no one in.
        const auto session = SessionValues::fromMessage(textOf(answer, "msg"));
        if (!session) {
            if (ui::ViewController* top = getCurrentPresentViewContorller())
                KivoraProgressHud::showProgressPaneWithString(LoginViewController::kFailed, *top->view());
            return;
        }
        // Saved before launch(), which takes the stored session as the current one. Reversing the
        // two would relaunch with the old record.
        auto record = ModelUser::shareUser();
        session->applyTo(*record);
        record->save();
        launch();
        return;
    }
    // A new user. The login screen lies at the bottom of the stack, so going back from phone
    // binding leads to it.
    auto login = std::make_shared<LoginViewController>();
    auto binding = std::make_shared<RegisterViewController>();
    binding->navTitle = kBindPhoneTitle;
    auto nav = std::make_shared<ui::NavigationController>(login);
    nav->pushViewController(binding, false);
    // The profile is stored without a session, so the user is not logged in yet. The binding
    // screen receives this same record object.
    auto record = ModelUser::shareUser();
    record->wechatOrQQUnionId = textOf(answer, "unionId");
    record->userName = textOf(answer, "userName");
    record->userGender = base::integerValueOfText(textOf(answer, "userGender"));
    record->userImage = textOf(answer, "userImage");
    record->qqOrWeChatTempImgurl = textOf(answer, "qqOrWeChatTempImgurl");
    record->save();
    (weChat ? binding->isWechatRegister : binding->isQQRegister) = true;
    binding->mUser = record;
    if (window) window->setRootViewController(nav);
}
