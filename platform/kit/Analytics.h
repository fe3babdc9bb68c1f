#pragma once
// Usage analytics: pages shown, events with attributes, and the service's configuration.
#include <map>
#include <string>

namespace kit {

class Analytics {
public:
    using Attributes = std::map<std::string, std::string>;
    virtual ~Analytics() = default;

    // The app key is a setting; the service never logs it.
    virtual void start(const std::string& appKey, int reportPolicy, const std::string& channel) = 0;
    virtual void setAppVersion(const std::string& version) = 0;
    // Offers an update when one exists, with these texts on the prompt and its two buttons.
    virtual void checkUpdate(const std::string& title, const std::string& cancelTitle, const std::string& updateTitle) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setCrashReportEnabled(bool enabled) = 0;

    virtual void beginPage(const std::string& name) = 0;
    virtual void endPage(const std::string& name) = 0;
    virtual void event(const std::string& id, const Attributes& attributes = {}) = 0;
};

}  // namespace kit
