#pragma once
// The one holder of QQ sign-in: starts an authorisation for a screen and hands a granted access
// token to the application delegate; its own failures are toasts on that screen.
#include <memory>
#include <string>
#include <vector>

#include "kit/QQ.h"

namespace ui {
class ViewController;
}

class QQAccessTokenSuccessProtocol {
public:
    virtual ~QQAccessTokenSuccessProtocol() = default;
    virtual void qqLoginAccessTokenReceived(const std::string& accessToken) = 0;
};

class QQLoginUtil : public kit::QQDelegate, public std::enable_shared_from_this<QQLoginUtil> {
public:
    static std::shared_ptr<QQLoginUtil> sharedInstance();

    // Asks QQ for sign-in; only the latest attempt reports.
    void setUpQQAccessTokenRequestWithViewController(ui::ViewController& controller);
    void qqDidReceiveAuthResponse(const kit::QQAuthResponse& response) override;

    // The receiver of a granted token; the application delegate when it is one.
    std::weak_ptr<QQAccessTokenSuccessProtocol> qqAccessTokenReceiveDelegate;

    static constexpr const char* kNoToken = "QQ登录不成功,请稍后再试";
    static constexpr const char* kCancelled = "登录取消";
    static constexpr const char* kNoNetwork = "网络不给力，请稍后再试试";
    static const std::vector<std::string>& permissions();

private:
    QQLoginUtil() = default;
    void toast(const char* text);

    std::weak_ptr<ui::ViewController> viewController_;
    std::string accessToken_;
};
