#pragma once
// Feedback that records its calls and keeps the user info.
#include <mutex>

#include "kit/Feedback.h"

namespace kit {

class StandInFeedback : public Feedback {
public:
    void setAppKey(const std::string& appKey) override;
    void setLogEnabled(bool enabled) override;
    void setUserInfo(const base::Dictionary& info) override;

    base::Dictionary userInfo() const;
    void reset();

private:
    mutable std::mutex mutex_;
    base::Dictionary userInfo_;
};

}  // namespace kit
