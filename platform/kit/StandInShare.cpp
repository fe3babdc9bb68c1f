/*
 * Plays the part of a share service: it keeps the settings, decides each share's outcome from the
 * installed apps or a forced answer, and reports back through the main queue. A direct share and a
 * pick on the sheet meet in perform(), which files the record and posts the result. While a sheet
 * is open, sheet_ holds its data and sheetView_ points at its view; a pick or a cancel empties
 * sheet_ before closing the view. One non-recursive mutex guards this state, so code that holds it
 * must not call closeSheetView() or another method that locks.
 */
#include "kit/StandInShare.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "kit/QQ.h"
#include "kit/CallLog.h"
#include "kit/Services.h"
#include "kit/ShareSheet.h"
#include "kit/WeChat.h"

namespace kit {

namespace {

struct PlatformInfo {
    SharePlatform platform;
    const char* name;
    const char* appScheme;  // the app that must be installed to share there
};

// Two targets share each app, so a name identifies one row while a scheme does not. The size is
// spelt out: with fewer rows than 4 the rest would hold a null name, which sharePlatformNamed()
// would then compare against.
constexpr std::array<PlatformInfo, 4> kPlatforms{{
    {SharePlatform::WeChatSession, "wxsession", WeChat::kAppScheme},
    {SharePlatform::WeChatTimeline, "wxtimeline", WeChat::kAppScheme},
    {SharePlatform::QQ, "qq", QQ::kAppScheme},
    {SharePlatform::Qzone, "qzone", QQ::kAppScheme},
}};

const PlatformInfo& info(SharePlatform platform) {
    for (const auto& p : kPlatforms)
        if (p.platform == platform) return p;
    // A value without a row is treated as the first one, which keeps the returned reference valid;
    // the order of the table therefore matters here.
    return kPlatforms[0];
}

const char* typeName(ShareMessageType type) { return type == ShareMessageType::Image ? "image" : "link"; }

base::List platformNames(const std::vector<SharePlatform>& platforms) {
    base::List out;
    for (auto p : platforms) out.emplace_back(sharePlatformName(p));
    return out;
}

void recordShare(const char* operation, base::Dictionary args = {}) {
    Services::calls().record("share", operation, std::move(args));
}

// The image is logged as its byte count, not its bytes: a four-byte picture gives imageBytes 4.
base::Dictionary contentArgs(const ShareContent& c) {
    return {{"title", c.title}, {"text", c.text}, {"url", c.url}, {"imageBytes", static_cast<long long>(c.image.size())}};
}

}  // namespace

std::string sharePlatformName(SharePlatform platform) { return info(platform).name; }

// The match is exact, including case, and an unknown name gives nullopt rather than the first-row
// fallback of info().
std::optional<SharePlatform> sharePlatformNamed(const std::string& name) {
    for (const auto& p : kPlatforms)
        if (name == p.name) return p.platform;
    return std::nullopt;
}

// Asks about the app, not the target, so WeChatSession and WeChatTimeline get the same answer. It
// touches no member state, which lets callers use it while they hold mutex_.
bool StandInShare::isPlatformInstalled(SharePlatform platform) {
    return base::DeviceSettings::isInstalled(info(platform).appScheme);
}

void StandInShare::setAppKey(const std::string& key) {
    recordShare("setAppKey", {{"appKey", key}});
    std::lock_guard lock(mutex_);
    config_.appKey = key;
}

void StandInShare::setLogEnabled(bool enabled) {
    recordShare("setLogEnabled", {{"enabled", enabled}});
    std::lock_guard lock(mutex_);
    config_.logEnabled = enabled;
}

void StandInShare::setWeChatHandler(const std::string& appId, const std::string& appSecret, const std::string& url) {
    recordShare("setWeChatHandler", {{"appId", appId}, {"appSecret", appSecret}, {"url", url}});
    std::lock_guard lock(mutex_);
    config_.weChat = {appId, appSecret, url};
}

void StandInShare::setQQHandler(const std::string& appId, const std::string& appKey, const std::string& url) {
    recordShare("setQQHandler", {{"appId", appId}, {"appKey", appKey}, {"url", url}});
    std::lock_guard lock(mutex_);
    config_.qq = {appId, appKey, url};
}

// Replaces the whole list. Of the stored settings this is the one that changes behaviour here, and
// it is read when a sheet is presented, so a sheet already open keeps its rows.
void StandInShare::hideNotInstalledPlatforms(const std::vector<SharePlatform>& platforms) {
    recordShare("hideNotInstalledPlatforms", {{"platforms", platformNames(platforms)}});
    std::lock_guard lock(mutex_);
    config_.hiddenWhenNotInstalled = platforms;
}

void StandInShare::setQQMessageType(ShareMessageType type) {
    recordShare("setQQMessageType", {{"type", typeName(type)}});
    std::lock_guard lock(mutex_);
    config_.qqMessageType = type;
}

void StandInShare::setWeChatMessageType(ShareMessageType type) {
    recordShare("setWeChatMessageType", {{"type", typeName(type)}});
    std::lock_guard lock(mutex_);
    config_.weChatMessageType = type;
}

void StandInShare::setTitle(const std::string& title) {
    recordShare("setTitle", {{"title", title}});
    std::lock_guard lock(mutex_);
    config_.title = title;
}

void StandInShare::share(SharePlatform platform, const ShareContent& content, std::weak_ptr<ShareDelegate> delegate) {
    auto args = contentArgs(content);
    args["platform"] = sharePlatformName(platform);
    recordShare("share", std::move(args));
    perform(platform, content, std::move(delegate), false);
}

void StandInShare::perform(SharePlatform platform, const ShareContent& content, std::weak_ptr<ShareDelegate> delegate,
                           bool fromSheet) {
    bool success;
    {
        std::lock_guard lock(mutex_);
        shares_.push_back({platform, content, fromSheet});
        // A forced answer wins whether it is true or false. Without one, and with WeChat alone
        // installed, WeChatTimeline succeeds and Qzone fails. A failed share has been filed just
        // the same.
        success = forced_.value_or(isPlatformInstalled(platform));
    }
    ShareResult result{success ? ShareResult::kSuccess : ShareResult::kFailed, platform};
    // The task runs after this call has returned, so it owns its copies. The delegate is looked up
    // at that point; if it has gone, the result is dropped but the record stays.
    base::dispatch::main([delegate = std::move(delegate), result] {
        if (auto d = delegate.lock()) d->shareDidFinish(result);
    });
}

// Works in two stages: the rows are chosen and sheet_ is stored under the lock, then the views are
// swapped without it, because closeSheetView() locks for itself. The appKey given here stays with
// the sheet and leaves config_ alone.
void StandInShare::presentShareSheet(const std::string& appKey, const ShareContent& content,
                                     const std::vector<SharePlatform>& platforms,
                                     std::weak_ptr<ShareDelegate> delegate) {
    std::vector<SharePlatform> shown;
    {
        std::lock_guard lock(mutex_);
        for (auto p : platforms) {
            const auto& hidden = config_.hiddenWhenNotInstalled;
            // Both conditions are needed to hide a row: with the two WeChat targets listed and
            // just QQ installed, a request for all four shows QQ and Qzone. A missing app that is
            // not listed still gets a row, and picking it fails unless the outcome is forced.
            bool hide = std::find(hidden.begin(), hidden.end(), p) != hidden.end() && !isPlatformInstalled(p);
            // Repeats are dropped and the first position kept, so {QQ, Qzone, QQ} shows QQ, Qzone.
            if (!hide && std::find(shown.begin(), shown.end(), p) == shown.end()) shown.push_back(p);
        }
        auto args = contentArgs(content);
        args["appKey"] = appKey;
        args["platforms"] = platformNames(shown);
        recordShare("presentShareSheet", std::move(args));
        // The rows are copied here because the view takes the original below;
        // chooseSheetPlatform() checks picks against this copy.
        sheet_ = Sheet{appKey, content, shown, std::move(delegate)};
    }
    // A sheet still up from an earlier share is replaced, as the record is.
    closeSheetView();
    // The callbacks hold a bare this, so the service has to outlive the view.
    auto view = ShareSheet::show(
        std::move(shown), [this](SharePlatform platform) { chooseSheetPlatform(platform); },
        [this] { cancelSheet(); });
    std::lock_guard lock(mutex_);
    // Kept as a weak pointer, so this member does not keep the view alive.
    sheetView_ = view;
}

void StandInShare::closeSheetView() {
    std::shared_ptr<ShareSheet> view;
    {
        std::lock_guard lock(mutex_);
        // Taking the pointer out under the lock means a second call finds nothing to close. The
        // close itself runs after the lock is released, so a callback into this object could still
        // lock.
        view = std::exchange(sheetView_, {}).lock();
    }
    if (view) view->close();
}

std::shared_ptr<ShareSheet> StandInShare::sheetView() const {
    std::lock_guard lock(mutex_);
    return sheetView_.lock();
}

bool StandInShare::handleOpenURL(const std::string&) {
    // The stand-in's results never travel through an address, so none is ours.
    recordShare("handleOpenURL");
    return false;
}

// Serves both a tap on the view and a direct call. The sheet is taken out under the lock, so a
// second pick or a late cancel finds none and returns false.
bool StandInShare::chooseSheetPlatform(SharePlatform platform) {
    Sheet sheet;
    {
        std::lock_guard lock(mutex_);
        // A platform that was not shown is refused and the sheet stays open for another pick.
        if (!sheet_ || std::find(sheet_->platforms.begin(), sheet_->platforms.end(), platform) == sheet_->platforms.end())
            return false;
        sheet = std::move(*sheet_);
        // Moving from the optional leaves it engaged; this reset is what marks the sheet as
        // closed.
        sheet_.reset();
    }
    closeSheetView();
    recordShare("sheetChoice", {{"platform", sharePlatformName(platform)}});
    // Posted ahead of the share's result, which perform() posts next. The delegate is copied,
    // since perform() needs it too.
    base::dispatch::main([delegate = sheet.delegate] {
        if (auto d = delegate.lock()) d->shareSheetDidClose(ShareSheetClosing::Shared);
    });
    perform(platform, sheet.content, sheet.delegate, true);
    return true;
}

// Tells the delegate that the sheet closed, but files no share and posts no result. With no sheet
// open it returns false and logs nothing.
bool StandInShare::cancelSheet() {
    std::weak_ptr<ShareDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (!sheet_) return false;
        delegate = sheet_->delegate;
        sheet_.reset();
    }
    closeSheetView();
    recordShare("sheetCancelled");
    base::dispatch::main([delegate] {
        if (auto d = delegate.lock()) d->shareSheetDidClose(ShareSheetClosing::Cancelled);
    });
    return true;
}

// Returns a copy, so later setters do not alter what the caller holds.
StandInShare::Configuration StandInShare::configuration() const {
    std::lock_guard lock(mutex_);
    return config_;
}

std::vector<StandInShare::Record> StandInShare::shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

std::optional<StandInShare::Sheet> StandInShare::openSheet() const {
    std::lock_guard lock(mutex_);
    return sheet_;
}

// Stays in force until it is changed or reset() clears it, and is read when a share is performed,
// not when its sheet opens.
void StandInShare::setForcedOutcome(std::optional<bool> success) {
    std::lock_guard lock(mutex_);
    forced_ = success;
}

void StandInShare::reset() {
    // Has to come before the lock below, which this call takes for itself.
    closeSheetView();
    std::lock_guard lock(mutex_);
    config_ = {};
    shares_.clear();
    sheet_.reset();
    forced_.reset();
}

}  // namespace kit
