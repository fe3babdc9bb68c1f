#include "base/DeviceSettings.h"

#include <cstdlib>
#include <mutex>

namespace base {

namespace {

struct State {
    std::mutex mutex;
    std::string zone, locale;
};

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

State& state() {
    static State* s = [] {
        auto* created = new State;
        created->zone = fromEnvironment("KIVORA_TIME_ZONE", "Asia/Shanghai");
        created->locale = fromEnvironment("KIVORA_LOCALE", "zh_CN");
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

void DeviceSettings::resetToDefaults() {
    std::lock_guard lock(state().mutex);
    state().zone = "Asia/Shanghai";
    state().locale = "zh_CN";
}

}  // namespace base
