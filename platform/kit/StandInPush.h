#pragma once
// Push that records: every call in the call log; the aliases bound, the token and the payloads
// kept here.
#include <mutex>
#include <set>
#include <utility>

#include "kit/Push.h"

namespace kit {

class StandInPush : public Push {
public:
    void start(const std::string& appKey, const base::Dictionary& launchOptions) override;
    void registerForRemoteNotifications(unsigned types, const std::vector<PushCategory>& categories = {}) override;
    void setLogEnabled(bool enabled) override;
    void registerDeviceToken(const std::vector<std::uint8_t>& token) override;
    void didReceiveRemoteNotification(const base::Dictionary& payload) override;
    void setAlias(const std::string& alias, const std::string& type) override;
    void removeAlias(const std::string& alias, const std::string& type) override;

    bool started() const;
    unsigned registeredTypes() const;
    std::vector<PushCategory> categories() const;
    std::vector<std::uint8_t> deviceToken() const;
    std::vector<base::Dictionary> payloads() const;
    // (alias, type) pairs bound now.
    std::set<std::pair<std::string, std::string>> aliases() const;
    void reset();

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    unsigned types_ = 0;
    std::vector<PushCategory> categories_;
    std::vector<std::uint8_t> token_;
    std::vector<base::Dictionary> payloads_;
    std::set<std::pair<std::string, std::string>> aliases_;
};

}  // namespace kit
