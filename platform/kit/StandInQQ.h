#pragma once
// QQ's stand-in. Its answers come back as addresses of the form
//   qq<appid>://oauth?access_token=<token>&openid=<id>&expires_in=<seconds>&state=<state>
//   qq<appid>://oauth?error=<cancelled|network|...>&state=<state>
// which the simulator or a test hands to the app's open-URL handler.
#include <mutex>
#include <optional>

#include "kit/QQ.h"

namespace kit {

class StandInQQ : public QQ {
public:
    struct AuthRequest {
        std::vector<std::string> permissions;
        std::string state;
    };

    bool registerApp(const std::string& appId, std::weak_ptr<QQDelegate> delegate) override;
    bool isInstalled() const override;
    bool authorize(const std::vector<std::string>& permissions, const std::string& state) override;
    bool handleOpenURL(const std::string& url) override;

    std::string appId() const;
    std::optional<AuthRequest> lastAuthRequest() const;
    static std::string grantURL(const std::string& appId, const std::string& accessToken, const std::string& openId,
                                std::int64_t expiresIn, const std::string& state);
    // `error` is "cancelled", "network" or anything else for a plain failure.
    static std::string errorURL(const std::string& appId, const std::string& error, const std::string& state);
    void reset();

private:
    mutable std::mutex mutex_;
    std::string appId_;
    std::weak_ptr<QQDelegate> delegate_;
    std::optional<AuthRequest> lastRequest_;
};

}  // namespace kit
