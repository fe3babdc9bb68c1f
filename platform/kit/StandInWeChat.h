#pragma once
// WeChat's stand-in. Its answers come back as addresses of the form
//   <appid>://oauth?code=<code>&state=<state>          (granted)
//   <appid>://oauth?errCode=<-2|-4|...>&state=<state>  (cancelled, denied, failed)
// which the simulator or a test hands to the app's open-URL handler.
#include <mutex>
#include <optional>

#include "kit/WeChat.h"

namespace kit {

class StandInWeChat : public WeChat {
public:
    struct AuthRequest {
        std::string scope, state;
    };

    bool registerApp(const std::string& appId) override;
    bool isInstalled() const override;
    bool sendAuthRequest(const std::string& scope, const std::string& state) override;
    bool handleOpenURL(const std::string& url, std::weak_ptr<WeChatDelegate> delegate) override;

    std::string appId() const;
    std::optional<AuthRequest> lastAuthRequest() const;
    static std::string grantURL(const std::string& appId, const std::string& code, const std::string& state);
    static std::string errorURL(const std::string& appId, int errorCode, const std::string& state);
    void reset();

private:
    mutable std::mutex mutex_;
    std::string appId_;
    std::optional<AuthRequest> lastRequest_;
};

}  // namespace kit
