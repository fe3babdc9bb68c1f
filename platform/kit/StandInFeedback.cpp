/*
 * Records each setter in the call log, and keeps the latest user info for userInfo() to hand back
 * as a copy. mutex_ guards that dictionary alone and is taken after the recording. reset() clears
 * it without touching the log.
 */
#include "kit/StandInFeedback.h"

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

void StandInFeedback::setAppKey(const std::string& appKey) {
    Services::calls().record("feedback", "setAppKey", {{"appKey", appKey}});
}

void StandInFeedback::setLogEnabled(bool enabled) {
    Services::calls().record("feedback", "setLogEnabled", {{"enabled", enabled}});
}

void StandInFeedback::setUserInfo(const base::Dictionary& info) {
    Services::calls().record("feedback", "setUserInfo", {{"info", info}});
    std::lock_guard lock(mutex_);
    userInfo_ = info;
}

base::Dictionary StandInFeedback::userInfo() const {
    std::lock_guard lock(mutex_);
    return userInfo_;
}

void StandInFeedback::reset() {
    std::lock_guard lock(mutex_);
    userInfo_.clear();
}

}  // namespace kit
