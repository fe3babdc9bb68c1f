/*
 * Writes each setup or reporting call to the shared call log, and also keeps events and open pages
 * for tests to read. mutex_ guards only those two lists: recording comes first and outside the
 * lock, so log and lists are not updated as one step. reset() empties the lists and leaves the
 * call log as it is.
 */
#include "kit/StandInAnalytics.h"

#include <algorithm>

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace {

void recordAnalytics(const char* operation, base::Dictionary args = {}) {
    Services::calls().record("analytics", operation, std::move(args));
}

}  // namespace

void StandInAnalytics::start(const std::string& appKey, int reportPolicy, const std::string& channel) {
    recordAnalytics("start", {{"appKey", appKey}, {"reportPolicy", reportPolicy}, {"channel", channel}});
}

void StandInAnalytics::setAppVersion(const std::string& version) { recordAnalytics("setAppVersion", {{"version", version}}); }

void StandInAnalytics::checkUpdate(const std::string& title, const std::string& cancelTitle,
                                   const std::string& updateTitle) {
    recordAnalytics("checkUpdate", {{"title", title}, {"cancelTitle", cancelTitle}, {"updateTitle", updateTitle}});
}

void StandInAnalytics::setLogEnabled(bool enabled) { recordAnalytics("setLogEnabled", {{"enabled", enabled}}); }

void StandInAnalytics::setCrashReportEnabled(bool enabled) { recordAnalytics("setCrashReportEnabled", {{"enabled", enabled}}); }

void StandInAnalytics::beginPage(const std::string& name) {
    recordAnalytics("beginPage", {{"name", name}});
    std::lock_guard lock(mutex_);
    openPages_.push_back(name);
}

void StandInAnalytics::endPage(const std::string& name) {
    recordAnalytics("endPage", {{"name", name}});
    // With A, B, A open, ending A removes the last one and leaves A, B. A reverse iterator's
    // base() points one past its element, so std::next(it).base() is the element itself.
    std::lock_guard lock(mutex_);
    // The latest visit of that page ends; an end without a begin is recorded and changes nothing.
    if (auto it = std::find(openPages_.rbegin(), openPages_.rend(), name); it != openPages_.rend())
        openPages_.erase(std::next(it).base());
}

void StandInAnalytics::event(const std::string& id, const Attributes& attributes) {
    // Nested under its own key in the record, so an attribute named id cannot collide with the
    // event's id.
    base::Dictionary attrs(attributes.begin(), attributes.end());
    recordAnalytics("event", {{"id", id}, {"attributes", attrs}});
    std::lock_guard lock(mutex_);
    events_.push_back({id, attributes});
}

std::vector<StandInAnalytics::Event> StandInAnalytics::events() const {
    // The lock covers the copy being returned, so the caller can walk it while new events come in.
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> StandInAnalytics::openPages() const {
    std::lock_guard lock(mutex_);
    return openPages_;
}

void StandInAnalytics::reset() {
    std::lock_guard lock(mutex_);
    events_.clear();
    openPages_.clear();
}

}  // namespace kit
