/*
 * Maps authorization values to fixed names and back through one table, so both directions agree,
 * and tells which values count as granted.
 */
#include "kit/Authorization.h"

#include <array>
#include <utility>

namespace kit {

namespace {

constexpr std::array<std::pair<Authorization, const char*>, 5> kNames{{
    {Authorization::NotDetermined, "notDetermined"},
    {Authorization::Restricted, "restricted"},
    {Authorization::Denied, "denied"},
    {Authorization::Authorized, "authorized"},
    {Authorization::AuthorizedWhenInUse, "authorizedWhenInUse"},
}};

}  // namespace

bool isGranted(Authorization a) { return a == Authorization::Authorized || a == Authorization::AuthorizedWhenInUse; }

std::string authorizationName(Authorization a) {
    for (const auto& [value, name] : kNames)
        if (value == a) return name;
    // Reached only by a value outside the table, which then reads as undecided rather than
    // granted.
    return "notDetermined";
}

// The match is exact, including case; an unknown name gives nullopt, not a default.
std::optional<Authorization> authorizationNamed(const std::string& name) {
    for (const auto& [value, text] : kNames)
        if (name == text) return value;
    return std::nullopt;
}

}  // namespace kit
