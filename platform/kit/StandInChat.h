#pragma once
// The chat client's stand-in: the unread count is what a test or the simulator sets.
#include <atomic>

#include "kit/Chat.h"

namespace kit {

class StandInChat : public Chat {
public:
    int totalUnreadCount() const override;
    void setTotalUnreadCount(int count) { unread_ = count; }
    void reset() { unread_ = 0; }

private:
    std::atomic<int> unread_{0};
};

}  // namespace kit
