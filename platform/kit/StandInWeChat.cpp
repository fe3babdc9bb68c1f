/*
 * Imitates WeChat sign-in: an app id is registered, a request is noted, and the answer arrives as
 * an address given to handleOpenURL(). That method checks the address against the registered id,
 * turns it into a response and posts it to the delegate on the main queue. grantURL() and
 * errorURL() build matching addresses.
 */
#include "kit/StandInWeChat.h"

#include <charconv>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "kit/CallbackURL.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace {

constexpr const char* kWeChatAuthHost = "oauth";

std::string lower(std::string s) {
    // The unsigned cast is needed because tolower() is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without errCode, a non-empty code means success. With it, the whole text must be a number: "-2"
// gives -2, while "-2x", an empty text or an overflowing number gives kFailed.
int errorCodeOf(const CallbackURL& url) {
    if (!url.has("errCode")) return url.item("code").empty() ? WeChatAuthResponse::kFailed : WeChatAuthResponse::kOk;
    std::string text = url.item("errCode");
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : WeChatAuthResponse::kFailed;
}

}  // namespace

bool StandInWeChat::registerApp(const std::string& appId) {
    Services::calls().record("wechat", "registerApp", {{"appId", appId}});
    std::lock_guard lock(mutex_);
    appId_ = appId;
    // An empty id is stored too, which undoes an earlier registration.
    return !appId.empty();
}

bool StandInWeChat::isInstalled() const { return base::DeviceSettings::isInstalled(kAppScheme); }

bool StandInWeChat::sendAuthRequest(const std::string& scope, const std::string& state) {
    Services::calls().record("wechat", "sendAuthRequest", {{"scope", scope}, {"state", state}});
    std::lock_guard lock(mutex_);
    // A refused request leaves lastRequest_ as it was.
    if (appId_.empty() || !isInstalled()) return false;
    lastRequest_ = AuthRequest{scope, state};
    return true;
}

bool StandInWeChat::handleOpenURL(const std::string& text, std::weak_ptr<WeChatDelegate> delegate) {
    Services::calls().record("wechat", "handleOpenURL");
    auto url = CallbackURL::parse(text);
    {
        std::lock_guard lock(mutex_);
        // The id is lowered to compare with the scheme, so "WXab" accepts "wxab". False means the
        // address is not ours and the delegate hears nothing.
        if (!url || appId_.empty() || url->scheme != lower(appId_) || url->host != kWeChatAuthHost) return false;
    }
    WeChatAuthResponse response{errorCodeOf(*url), url->item("code"), url->item("state")};
    // A failure carries no code even if the address had one; the state is kept so the answer can
    // be matched to its request.
    if (response.errorCode != WeChatAuthResponse::kOk) response.code.clear();
    base::dispatch::main([delegate = std::move(delegate), response = std::move(response)] {
        if (auto d = delegate.lock()) d->weChatDidReceiveAuthResponse(response);
    });
    return true;
}

std::string StandInWeChat::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::optional<StandInWeChat::AuthRequest> StandInWeChat::lastAuthRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

// Uses the same lowering and host that handleOpenURL() checks, so both must change together.
std::string StandInWeChat::grantURL(const std::string& appId, const std::string& code, const std::string& state) {
    return CallbackURL{lower(appId), kWeChatAuthHost, "", {{"code", code}, {"state", state}}}.build();
}

std::string StandInWeChat::errorURL(const std::string& appId, int errorCode, const std::string& state) {
    return CallbackURL{lower(appId), kWeChatAuthHost, "", {{"errCode", std::to_string(errorCode)}, {"state", state}}}.build();
}

void StandInWeChat::reset() {
    std::lock_guard lock(mutex_);
    appId_.clear();
    lastRequest_.reset();
}

}  // namespace kit
