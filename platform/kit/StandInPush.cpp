/*
 * Turns each call of the push interface into a log entry and, except for setLogEnabled(), into
 * state that a test can read back. The entry is written before the mutex is taken, so the lock
 * covers only the fields of this class. No order of calls is enforced: a token, payload or alias
 * is kept whether or not start() came first. The getters return copies, which later calls do not
 * change.
 */
#include "kit/StandInPush.h"

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace {

void recordPush(const char* operation, base::Dictionary args = {}) {
    Services::calls().record("push", operation, std::move(args));
}

// Rewrites the categories as plain values for the log, in the same order: one category with two
// actions becomes a list of one dictionary whose "actions" list holds two.
base::Value categoriesValue(const std::vector<PushCategory>& categories) {
    base::List out;
    for (const auto& c : categories) {
        base::List actions;
        for (const auto& a : c.actions)
            actions.emplace_back(base::Dictionary{{"identifier", a.identifier},
                                                  {"title", a.title},
                                                  {"foreground", a.foreground},
                                                  {"authenticationRequired", a.authenticationRequired},
                                                  {"destructive", a.destructive}});
        out.emplace_back(base::Dictionary{{"identifier", c.identifier}, {"actions", actions}});
    }
    return out;
}

}  // namespace

void StandInPush::start(const std::string& appKey, const base::Dictionary& launchOptions) {
    recordPush("start", {{"appKey", appKey}, {"launchOptions", launchOptions}});
    std::lock_guard lock(mutex_);
    started_ = true;
}

void StandInPush::registerForRemoteNotifications(unsigned types, const std::vector<PushCategory>& categories) {
    recordPush("registerForRemoteNotifications", {{"types", types}, {"categories", categoriesValue(categories)}});
    std::lock_guard lock(mutex_);
    // Replaces the former registration as a whole; a call that leaves the categories out clears
    // the earlier ones.
    types_ = types;
    categories_ = categories;
}

void StandInPush::setLogEnabled(bool enabled) { recordPush("setLogEnabled", {{"enabled", enabled}}); }

void StandInPush::registerDeviceToken(const std::vector<std::uint8_t>& token) {
    recordPush("registerDeviceToken", {{"deviceToken", base::Bytes(token)}});
    std::lock_guard lock(mutex_);
    token_ = token;
}

void StandInPush::didReceiveRemoteNotification(const base::Dictionary& payload) {
    recordPush("didReceiveRemoteNotification", {{"payload", payload}});
    std::lock_guard lock(mutex_);
    // Payloads add up in the order received, repeats included, until reset().
    payloads_.push_back(payload);
}

void StandInPush::setAlias(const std::string& alias, const std::string& type) {
    recordPush("setAlias", {{"alias", alias}, {"type", type}});
    std::lock_guard lock(mutex_);
    // Binding the same pair twice keeps one entry, while one alias under two types makes two.
    aliases_.insert({alias, type});
}

void StandInPush::removeAlias(const std::string& alias, const std::string& type) {
    recordPush("removeAlias", {{"alias", alias}, {"type", type}});
    std::lock_guard lock(mutex_);
    // Both parts must match; removing a pair that is not bound changes nothing, though the call is
    // still logged.
    aliases_.erase({alias, type});
}

bool StandInPush::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

unsigned StandInPush::registeredTypes() const {
    std::lock_guard lock(mutex_);
    return types_;
}

std::vector<PushCategory> StandInPush::categories() const {
    std::lock_guard lock(mutex_);
    return categories_;
}

std::vector<std::uint8_t> StandInPush::deviceToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

std::vector<base::Dictionary> StandInPush::payloads() const {
    std::lock_guard lock(mutex_);
    return payloads_;
}

std::set<std::pair<std::string, std::string>> StandInPush::aliases() const {
    std::lock_guard lock(mutex_);
    return aliases_;
}

// Clears only the state kept here; the entries in the call log stay.
void StandInPush::reset() {
    std::lock_guard lock(mutex_);
    started_ = false;
    types_ = 0;
    categories_.clear();
    token_.clear();
    payloads_.clear();
    aliases_.clear();
}

}  // namespace kit
