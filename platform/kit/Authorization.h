#pragma once
// The user's answer to an app asking for a protected resource (location, contacts, photos).
#include <optional>
#include <string>

namespace kit {

enum class Authorization { NotDetermined, Restricted, Denied, Authorized, AuthorizedWhenInUse };

bool isGranted(Authorization a);
// "notDetermined", "restricted", "denied", "authorized", "authorizedWhenInUse".
std::string authorizationName(Authorization a);
std::optional<Authorization> authorizationNamed(const std::string& name);

}  // namespace kit
