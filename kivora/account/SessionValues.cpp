/*
 * Splits a reply's comma-separated text into session values and copies such values onto a user
 * record.
 */
#include "kivora/account/SessionValues.h"

#include "base/Text.h"
#include "base/Value.h"
#include "kivora/model/ModelUser.h"

std::optional<SessionValues> SessionValues::fromMessage(const std::string& msg) {
    const auto parts = base::split(msg, ",");
    if (parts.size() < 2 || parts[1].empty()) return std::nullopt;
    const std::int64_t id = base::integerValueOfText(parts[0]);
    // "0,tok" is refused here, while "7,tok" gives id 7 and an empty userRCToken.
    if (id <= 0) return std::nullopt;
    return SessionValues{id, parts[1], parts.size() > 2 ? parts[2] : std::string()};
}

void SessionValues::applyTo(ModelUser& user) const {
    user.usersId = usersId;
    user.userToken = userToken;
    user.userRCToken = userRCToken;
}
