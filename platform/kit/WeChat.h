#pragma once
// Sign-in through the WeChat app: the app registers its id, sends an authorisation request, and
// gets the answer back through the address WeChat opens it with.
#include <memory>
#include <string>

namespace kit {

struct WeChatAuthResponse {
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kCancelled = -2;
    static constexpr int kDenied = -4;

    int errorCode = kFailed;
    std::string code;   // the authorisation code, when errorCode is kOk
    std::string state;  // as sent; the app checks it against its own
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void weChatDidReceiveAuthResponse(const WeChatAuthResponse&) {}
};

class WeChat {
public:
    static constexpr const char* kAppScheme = "weixin";  // the installed check's URL scheme

    virtual ~WeChat() = default;
    virtual bool registerApp(const std::string& appId) = 0;
    virtual bool isInstalled() const = 0;
    // False when not registered or WeChat is not installed.
    virtual bool sendAuthRequest(const std::string& scope, const std::string& state) = 0;
    // True when the address is WeChat's answer to this app; the answer then reaches `delegate`
    // on the main queue.
    virtual bool handleOpenURL(const std::string& url, std::weak_ptr<WeChatDelegate> delegate) = 0;
};

}  // namespace kit
