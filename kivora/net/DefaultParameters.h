#pragma once
// The values sent with every server request, read anew for each request: the current user's token
// and id, the device position, a fresh UUID and the app's version.
#include <cstdint>
#include <string>

#include "http/Pairs.h"

struct DefaultParameters {
    std::string loginToken;  // empty when nobody is logged in
    std::int64_t userId = 0;
    std::string latitude, longitude;  // "%f"
    std::string uuid;
    std::string version;  // "ios_" + the short version

    static DefaultParameters current();

    // "api=v2&deviceId=ios&login_token=…&lat=…&lon=…&login_user_id=…&uuid=…&referer=iosreferer&version=…",
    // values as they stand.
    std::string text() const;
    // The same nine keys in the same order.
    http::Pairs pairs() const;
    // The image upload's variant: other keys, another order.
    std::string uploadText() const;
};
