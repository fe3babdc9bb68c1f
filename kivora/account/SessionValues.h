#pragma once
// The session a sign-in reply hands over in its `msg`: "id,token,chat token". Every sign-in road
// (phone, WeChat, QQ, registration) reads it here, so a text that is not a session signs no one in.
#include <cstdint>
#include <optional>
#include <string>

class ModelUser;

struct SessionValues {
    std::int64_t usersId = 0;
    std::string userToken;
    std::string userRCToken;  // empty when the reply leaves it out

    // The values when the first part is an integer above 0 and the token is not empty, else nothing.
    static std::optional<SessionValues> fromMessage(const std::string& msg);
    // Writes the three values into `user`.
    void applyTo(ModelUser& user) const;
};
