#pragma once
// In-app feedback: the service's key, the user's contact details sent with each message, and (with
// the views) its feedback screen.
#include <string>

#include "base/Value.h"

namespace kit {

class Feedback {
public:
    virtual ~Feedback() = default;
    // The app key is a setting; the service never logs it.
    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    // Such as {"contact": {"phone": "..."}}.
    virtual void setUserInfo(const base::Dictionary& info) = 0;
};

}  // namespace kit
