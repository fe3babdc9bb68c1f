#pragma once
// Remote notifications: the service is started with its key, the app registers for the kinds
// of notification it shows, hands over the device token and received payloads, and binds the
// user to an alias.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Value.h"

namespace kit {

struct PushAction {
    std::string identifier, title;
    bool foreground = false;  // opens the app; otherwise handled in the background
    bool authenticationRequired = false;
    bool destructive = false;
};

struct PushCategory {
    std::string identifier;
    std::vector<PushAction> actions;
};

class Push {
public:
    enum Type : unsigned { Badge = 1, Sound = 2, Alert = 4 };
    virtual ~Push() = default;

    // The app key is a setting; the service never logs it.
    virtual void start(const std::string& appKey, const base::Dictionary& launchOptions) = 0;
    // `types` is a combination of Type.
    virtual void registerForRemoteNotifications(unsigned types, const std::vector<PushCategory>& categories = {}) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void registerDeviceToken(const std::vector<std::uint8_t>& token) = 0;
    virtual void didReceiveRemoteNotification(const base::Dictionary& payload) = 0;
    virtual void setAlias(const std::string& alias, const std::string& type) = 0;
    virtual void removeAlias(const std::string& alias, const std::string& type) = 0;
};

}  // namespace kit
