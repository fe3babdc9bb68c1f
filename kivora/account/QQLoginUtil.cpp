#include "kivora/account/QQLoginUtil.h"

#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/AppConfig.h"
#include "ui/Application.h"
#include "ui/ViewController.h"

std::shared_ptr<QQLoginUtil> QQLoginUtil::sharedInstance() {
    // A function-local static is made once even when several threads ask first.
    static const std::shared_ptr<QQLoginUtil> instance(new QQLoginUtil);
    return instance;
}

const std::vector<std::string>& QQLoginUtil::permissions() {
    static const std::vector<std::string> list{"get_user_info", "get_simple_userinfo", "add_t"};
    return list;
}

void QQLoginUtil::setUpQQAccessTokenRequestWithViewController(ui::ViewController& controller) {
    viewController_ = std::static_pointer_cast<ui::ViewController>(controller.shared_from_this());
    kit::QQ& qq = kit::Services::qq();
    qq.registerApp(AppConfig::qqAppId(), weak_from_this());
    qq.authorize(permissions());
}

void QQLoginUtil::qqDidReceiveAuthResponse(const kit::QQAuthResponse& response) {
    switch (response.result) {
    case kit::QQAuthResult::Success: {
        if (response.accessToken.empty()) {
            toast(kNoToken);
            return;
        }
        accessToken_ = response.accessToken;
        qqAccessTokenReceiveDelegate =
            std::dynamic_pointer_cast<QQAccessTokenSuccessProtocol>(ui::Application::shared().delegate());
        if (auto receiver = qqAccessTokenReceiveDelegate.lock()) receiver->qqLoginAccessTokenReceived(accessToken_);
        return;
    }
    case kit::QQAuthResult::NetworkError:
        toast(kNoNetwork);
        return;
    case kit::QQAuthResult::Cancelled:
    case kit::QQAuthResult::Failed:
        toast(kCancelled);
        return;
    }
}

void QQLoginUtil::toast(const char* text) {
    if (auto screen = viewController_.lock()) KivoraProgressHud::showProgressPaneWithString(text, *screen->view());
}
