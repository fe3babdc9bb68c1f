/*
 * Takes one snapshot of the login, position, UUID and version, then writes it out as pairs or as
 * text. The snapshot matters because current() makes a new UUID each time: forms that must agree
 * have to come from one object. text() is built from pairs(), so its keys and order follow;
 * uploadText() is written out separately.
 */
#include "kivora/net/DefaultParameters.h"

#include <cstdio>

#include "base/Sandbox.h"
#include "base/Uuid.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/location/CLocationUtil.h"

namespace {

std::string fixed6(double degrees) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", degrees);
    return buf;
}

}  // namespace

DefaultParameters DefaultParameters::current() {
    DefaultParameters p;
    // Without a user, the token stays empty and the id 0.
    if (auto user = CurrentUser::get()) {
        p.loginToken = user->userToken;
        p.userId = user->usersId;
    }
    // The position may be unknown; both coordinates are then sent as "0.000000".
    auto position = CLocationUtil::sharedInstance().myCurrentLoc();
    p.latitude = fixed6(position ? position->coordinate.latitude : 0);
    p.longitude = fixed6(position ? position->coordinate.longitude : 0);
    p.uuid = base::uuidString();
    p.version = "ios_" + base::Bundle::shortVersion();
    return p;
}

http::Pairs DefaultParameters::pairs() const {
    return {
        {"api", "v2"},
        {"deviceId", "ios"},
        {"login_token", loginToken},
        {"lat", latitude},
        {"lon", longitude},
        {"login_user_id", std::to_string(userId)},
        {"uuid", uuid},
        {"referer", "iosreferer"},
        {"version", version},
    };
}

std::string DefaultParameters::text() const {
    std::string out;
    for (const auto& [key, value] : pairs()) {
        // Empty only before the first pair, so no "&" leads the text.
        if (!out.empty()) out += '&';
        out += key + "=" + value;
    }
    return out;
}

std::string DefaultParameters::uploadText() const {
    return "api=v2&deviceId=ios&referer=iosreferer&login_user_id=" + std::to_string(userId) + "&login_token=" +
           loginToken + "&latitude=" + latitude + "&longtitude=" + longitude + "&uuid=" + uuid + "&version=" + version;
}
