/*
 * Keeps one set of settings for the whole process behind a mutex. The first access fills it from
 * the environment; later changes come only through the setters or the reset. Getters return
 * copies, so a caller holds nothing that another thread could change.
 */
#include "base/DeviceSettings.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace base {

namespace {

struct State {
    std::mutex mutex;
    std::string zone, locale;
    std::vector<std::string> schemes;
};

std::vector<std::string> schemesFromEnvironment() {
    std::vector<std::string> out;
    const char* v = std::getenv("KIVORA_INSTALLED_APPS");
    // A stream cannot be built from a null pointer, so an unset variable reads as empty text.
    // Empty items are dropped: "weixin,,mqq" gives two schemes.
    std::stringstream in(v ? v : "");
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}

State& state() {
    // Initialised once even when threads race here, and never deleted, so it stays usable during
    // program exit.
    static State* s = [] {
        auto* created = new State;
        created->zone = fromEnvironment("KIVORA_TIME_ZONE", "Asia/Shanghai");
        created->locale = fromEnvironment("KIVORA_LOCALE", "zh_CN");
        created->schemes = schemesFromEnvironment();
        return created;
    }();
    return *s;
}

}  // namespace

std::string DeviceSettings::timeZone() {
    std::lock_guard lock(state().mutex);
    return state().zone;
}

std::string DeviceSettings::locale() {
    std::lock_guard lock(state().mutex);
    return state().locale;
}

void DeviceSettings::setTimeZone(const std::string& zone) {
    std::lock_guard lock(state().mutex);
    state().zone = zone;
}

void DeviceSettings::setLocale(const std::string& locale) {
    std::lock_guard lock(state().mutex);
    state().locale = locale;
}

std::vector<std::string> DeviceSettings::installedSchemes() {
    std::lock_guard lock(state().mutex);
    return state().schemes;
}

bool DeviceSettings::isInstalled(const std::string& scheme) {
    std::lock_guard lock(state().mutex);
    const auto& s = state().schemes;
    return std::find(s.begin(), s.end(), scheme) != s.end();
}

void DeviceSettings::setInstalledSchemes(std::vector<std::string> schemes) {
    std::lock_guard lock(state().mutex);
    state().schemes = std::move(schemes);
}

void DeviceSettings::resetToDefaults() {
    std::lock_guard lock(state().mutex);
    // Returns to fixed values, not to those the environment gave.
    state().zone = "Asia/Shanghai";
    state().locale = "zh_CN";
    state().schemes.clear();
}

}  // namespace base
