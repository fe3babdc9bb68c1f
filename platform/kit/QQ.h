#pragma once
// Sign-in through the QQ app: an app id and a delegate, an authorisation request with the
// permissions wanted, and the answer back through the address QQ opens the app with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

enum class QQAuthResult { Success, Cancelled, NetworkError, Failed };

struct QQAuthResponse {
    QQAuthResult result = QQAuthResult::Failed;
    std::string accessToken;  // may be empty even on success; the app must check
    std::string openId;
    std::int64_t expiresIn = 0;  // seconds
    std::string state;
};

class QQDelegate {
public:
    virtual ~QQDelegate() = default;
    virtual void qqDidReceiveAuthResponse(const QQAuthResponse&) {}
};

class QQ {
public:
    static constexpr const char* kAppScheme = "mqq";  // the installed check's URL scheme

    virtual ~QQ() = default;
    virtual bool registerApp(const std::string& appId, std::weak_ptr<QQDelegate> delegate) = 0;
    virtual bool isInstalled() const = 0;
    // False when not registered.
    virtual bool authorize(const std::vector<std::string>& permissions, const std::string& state = "") = 0;
    // True when the address is QQ's answer to this app; the answer then reaches the registered
    // delegate on the main queue.
    virtual bool handleOpenURL(const std::string& url) = 0;
};

}  // namespace kit
