#pragma once
// The instant-messaging client, as far as the app reads it: the unread count for a badge.
namespace kit {

class Chat {
public:
    virtual ~Chat() = default;
    virtual int totalUnreadCount() const = 0;
};

}  // namespace kit
