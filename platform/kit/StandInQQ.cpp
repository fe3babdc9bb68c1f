/*
 * Plays the QQ sign-in without the QQ app. authorize() only notes the request; the answer comes
 * later as an address given to handleOpenURL(), which turns it into a response and posts that to
 * the delegate on the main queue. grantURL() and errorURL() build such addresses from the same
 * scheme and host that handleOpenURL() checks, so both sides must change together. registerApp()
 * has to come first, because without an app id authorize() and handleOpenURL() return false.
 */
#include "kit/StandInQQ.h"

#include <array>
#include <charconv>
#include <utility>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "kit/CallbackURL.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace {

constexpr const char* kAuthHost = "oauth";

// Errors that have a result of their own; any other name is reported as Failed.
constexpr std::array<std::pair<const char*, QQAuthResult>, 2> kErrors{{
    {"cancelled", QQAuthResult::Cancelled},
    {"network", QQAuthResult::NetworkError},
}};

std::string schemeFor(const std::string& appId) {
    std::string s = "qq" + appId;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

QQAuthResponse responseOf(const CallbackURL& url) {
    QQAuthResponse r;
    r.state = url.item("state");
    // An error takes precedence: a token in the same address is not read.
    if (url.has("error")) {
        r.result = QQAuthResult::Failed;
        for (const auto& [name, result] : kErrors)
            if (url.item("error") == name) r.result = result;
        return r;
    }
    r.result = QQAuthResult::Success;
    r.accessToken = url.item("access_token");
    r.openId = url.item("openid");
    std::string expires = url.item("expires_in");
    std::int64_t seconds = 0;
    // Accepted only when the whole text is a positive number that fits: "7200" is stored, while
    // "", "0", "-5" and "7200s" leave expiresIn as it was.
    if (auto [end, ec] = std::from_chars(expires.data(), expires.data() + expires.size(), seconds);
        ec == std::errc() && end == expires.data() + expires.size() && seconds > 0)
        r.expiresIn = seconds;
    return r;
}

}  // namespace

bool StandInQQ::registerApp(const std::string& appId, std::weak_ptr<QQDelegate> delegate) {
    Services::calls().record("qq", "registerApp", {{"appId", appId}});
    std::lock_guard lock(mutex_);
    appId_ = appId;
    delegate_ = std::move(delegate);
    // An empty id is stored as well, so it undoes an earlier registration.
    return !appId.empty();
}

bool StandInQQ::isInstalled() const { return base::DeviceSettings::isInstalled(kAppScheme); }

bool StandInQQ::authorize(const std::vector<std::string>& permissions, const std::string& state) {
    base::List names(permissions.begin(), permissions.end());
    Services::calls().record("qq", "authorize", {{"permissions", names}, {"state", state}});
    std::lock_guard lock(mutex_);
    // A refused call is already in the log, but lastRequest_ keeps its former value.
    if (appId_.empty()) return false;
    lastRequest_ = AuthRequest{permissions, state};
    return true;
}

bool StandInQQ::handleOpenURL(const std::string& text) {
    // Logged without the address, which can carry an access token.
    Services::calls().record("qq", "handleOpenURL");
    auto url = CallbackURL::parse(text);
    std::weak_ptr<QQDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (!url || appId_.empty() || url->scheme != schemeFor(appId_) || url->host != kAuthHost) return false;
        delegate = delegate_;
    }
    // The delegate is held weakly, so if it is gone by the time the main queue runs, the response
    // is dropped.
    base::dispatch::main([delegate = std::move(delegate), response = responseOf(*url)] {
        if (auto d = delegate.lock()) d->qqDidReceiveAuthResponse(response);
    });
    return true;
}

std::string StandInQQ::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::optional<StandInQQ::AuthRequest> StandInQQ::lastAuthRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

std::string StandInQQ::grantURL(const std::string& appId, const std::string& accessToken, const std::string& openId,
                                std::int64_t expiresIn, const std::string& state) {
    return CallbackURL{schemeFor(appId), kAuthHost, "",
                       {{"access_token", accessToken},
                        {"openid", openId},
                        {"expires_in", std::to_string(expiresIn)},
                        {"state", state}}}
        .build();
}

std::string StandInQQ::errorURL(const std::string& appId, const std::string& error, const std::string& state) {
    return CallbackURL{schemeFor(appId), kAuthHost, "", {{"error", error}, {"state", state}}}.build();
}

void StandInQQ::reset() {
    std::lock_guard lock(mutex_);
    appId_.clear();
    delegate_.reset();
    lastRequest_.reset();
}

}  // namespace kit
