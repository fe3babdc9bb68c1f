#pragma once
// The device's settings that the platform layers read: time zone and locale. Tests pin them;
// the program reads them from KIVORA_TIME_ZONE and KIVORA_LOCALE.
#include <string>

namespace base {

class DeviceSettings {
public:
    static std::string timeZone();  // default "Asia/Shanghai"
    static std::string locale();    // default "zh_CN"
    static void setTimeZone(const std::string& zone);
    static void setLocale(const std::string& locale);
    static void resetToDefaults();
};

}  // namespace base
