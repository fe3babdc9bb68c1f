#pragma once
// Analytics that records: every call in the call log, and the events and open pages kept here.
#include <mutex>
#include <vector>

#include "kit/Analytics.h"

namespace kit {

class StandInAnalytics : public Analytics {
public:
    struct Event {
        std::string id;
        Attributes attributes;
    };

    void start(const std::string& appKey, int reportPolicy, const std::string& channel) override;
    void setAppVersion(const std::string& version) override;
    void checkUpdate(const std::string& title, const std::string& cancelTitle, const std::string& updateTitle) override;
    void setLogEnabled(bool enabled) override;
    void setCrashReportEnabled(bool enabled) override;
    void beginPage(const std::string& name) override;
    void endPage(const std::string& name) override;
    void event(const std::string& id, const Attributes& attributes = {}) override;

    std::vector<Event> events() const;
    // Pages begun and not yet ended, in the order they began.
    std::vector<std::string> openPages() const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::vector<std::string> openPages_;
};

}  // namespace kit
