/*
 * Logs each read of the unread count, then returns the number last set.
 */
#include "kit/StandInChat.h"

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

int StandInChat::totalUnreadCount() const {
    Services::calls().record("chat", "totalUnreadCount");
    return unread_;
}

}  // namespace kit
