#include "ui/Application.h"

#include <algorithm>
#include <cctype>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The scheme of an address ("weixin" of "weixin://x"), lower-cased; empty when it has none.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

}  // namespace

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::post(const char* name) { base::NotificationCenter::defaultCenter().post(name, this); }

// --- Life cycle -----------------------------------------------------------------------------------

bool Application::launch(const base::Dictionary& options) {
    state_ = ApplicationState::Inactive;
    bool ok = true;
    if (auto d = delegate()) ok = d->didFinishLaunching(*this, options);
    state_ = ApplicationState::Active;
    if (auto d = delegate()) d->didBecomeActive(*this);
    post(kDidBecomeActiveNotification);
    return ok;
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    if (state_ == ApplicationState::Active) {
        state_ = ApplicationState::Inactive;
        if (auto d = delegate()) d->willResignActive(*this);
        post(kWillResignActiveNotification);
    }
    state_ = ApplicationState::Background;
    if (auto d = delegate()) d->didEnterBackground(*this);
    post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ == ApplicationState::Active) return;
    if (state_ == ApplicationState::Background) {
        state_ = ApplicationState::Inactive;
        if (auto d = delegate()) d->willEnterForeground(*this);
        post(kWillEnterForegroundNotification);
    }
    state_ = ApplicationState::Active;
    if (auto d = delegate()) d->didBecomeActive(*this);
    post(kDidBecomeActiveNotification);
}

void Application::terminate() {
    if (terminating_) return;
    terminating_ = true;
    if (auto d = delegate()) d->willTerminate(*this);
    post(kWillTerminateNotification);
    base::RunLoop::main().stop();
}

// --- Windows --------------------------------------------------------------------------------------

void Application::addWindow(Window* window) { windows_.push_back(window); }

void Application::removeWindow(Window* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (key_ == window) key_ = nullptr;
}

void Application::setKeyWindow(Window* window) { key_ = window; }

std::shared_ptr<Window> Application::keyWindow() const {
    if (!key_) return nullptr;
    return std::static_pointer_cast<Window>(key_->weak_from_this().lock());
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<Window*> ordered = windows_;
    std::stable_sort(ordered.begin(), ordered.end(), [](Window* a, Window* b) { return a->level() < b->level(); });
    std::vector<std::shared_ptr<Window>> result;
    for (Window* w : ordered)
        if (auto shared = std::static_pointer_cast<Window>(w->weak_from_this().lock())) result.push_back(std::move(shared));
    return result;
}

// --- Status bar and badge -------------------------------------------------------------------------

void Application::setStatusBarStyle(StatusBarStyle style, bool) { statusBarStyle_ = style; }

void Application::setStatusBarHidden(bool hidden, bool) {
    if (statusBarHidden_ == hidden) return;
    statusBarHidden_ = hidden;
    // Bars under the status bar move up or down: everything lays out again (a rare change).
    std::function<void(View&)> mark = [&](View& v) {
        v.setNeedsLayout();
        for (auto& child : v.subviews()) mark(*child);
    };
    for (auto& w : windows()) mark(*w);
}

void Application::setApplicationIconBadgeNumber(long number) { badge_ = number; }

// --- Opening addresses ----------------------------------------------------------------------------

bool Application::canOpenURL(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    if (scheme == "http" || scheme == "https") return url.size() > scheme.size() + 1;
    return base::DeviceSettings::isInstalled(scheme);
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) {
        base::log::info("ui::Application: no app opens " + schemeOf(url) + " addresses");
        return false;
    }
    opened_.push_back(url);
    return true;
}

// --- Remote notifications -------------------------------------------------------------------------

void Application::registerForRemoteNotifications() { ++remoteRegistrations_; }

void Application::registerUserNotificationSettings(const UserNotificationSettings& settings) {
    notificationSettings_ = settings;
    base::dispatch::main([this, settings] {
        if (auto d = delegate()) d->didRegisterUserNotificationSettings(*this, settings);
    });
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const base::Value& annotation) {
    auto d = delegate();
    return d && d->openURL(*this, url, sourceApplication, annotation);
}

void Application::deliverDeviceToken(const base::Bytes& token) {
    if (auto d = delegate()) d->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationError(const std::string& error) {
    if (auto d = delegate()) d->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const base::Dictionary& payload) {
    if (auto d = delegate()) d->didReceiveRemoteNotification(*this, payload);
}

void Application::deliverNotificationAction(const std::string& identifier, const base::Dictionary& payload,
                                            std::function<void()> completion) {
    if (auto d = delegate())
        d->handleActionForRemoteNotification(*this, identifier, payload, std::move(completion));
    else if (completion)
        completion();
}

void Application::reset() {
    delegate_.reset();
    state_ = ApplicationState::Inactive;
    terminating_ = false;
    key_ = nullptr;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    badge_ = 0;
    opened_.clear();
    remoteRegistrations_ = 0;
    notificationSettings_.reset();
}

}  // namespace ui
