#pragma once
// The device's settings that the platform layers read: time zone, locale and the URL schemes of
// the apps installed beside ours. Tests pin them; the program reads them from KIVORA_TIME_ZONE,
// KIVORA_LOCALE and KIVORA_INSTALLED_APPS (comma-separated schemes such as "weixin,mqq").
#include <string>
#include <vector>

namespace base {

class DeviceSettings {
public:
    static std::string timeZone();  // default "Asia/Shanghai"
    static std::string locale();    // default "zh_CN"
    static void setTimeZone(const std::string& zone);
    static void setLocale(const std::string& locale);
    static std::vector<std::string> installedSchemes();
    static bool isInstalled(const std::string& scheme);
    static void setInstalledSchemes(std::vector<std::string> schemes);
    static void resetToDefaults();
};

}  // namespace base
