#pragma once
// The running application: its delegate and state, its windows (the key window among them), the
// status bar, the icon badge, opening addresses in other apps, and the entry points for remote
// notifications. Deliveries from outside (an address opened from another app, a device token, a
// notification) come in through deliver...(), which the simulator and tests call.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"

namespace ui {

class Application;
class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

enum class UserNotificationType : unsigned { None = 0, Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };
constexpr UserNotificationType operator|(UserNotificationType a, UserNotificationType b) {
    return static_cast<UserNotificationType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct UserNotificationSettings {
    UserNotificationType types = UserNotificationType::None;
    friend bool operator==(const UserNotificationSettings&, const UserNotificationSettings&) = default;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application& /*app*/, const base::Dictionary& /*options*/) { return true; }
    virtual void willResignActive(Application& /*app*/) {}
    virtual void didEnterBackground(Application& /*app*/) {}
    virtual void willEnterForeground(Application& /*app*/) {}
    virtual void didBecomeActive(Application& /*app*/) {}
    virtual void willTerminate(Application& /*app*/) {}
    // An address another app opened in this one; true when it was handled.
    virtual bool openURL(Application& /*app*/, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const base::Value& /*annotation*/) {
        return false;
    }
    virtual void didRegisterUserNotificationSettings(Application& /*app*/, const UserNotificationSettings& /*settings*/) {}
    virtual void didRegisterForRemoteNotifications(Application& /*app*/, const base::Bytes& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application& /*app*/, const std::string& /*error*/) {}
    virtual void didReceiveRemoteNotification(Application& /*app*/, const base::Dictionary& /*payload*/) {}
    // The user picked an action of a notification; `completion` must be called when done.
    virtual void handleActionForRemoteNotification(Application& /*app*/, const std::string& /*identifier*/,
                                                   const base::Dictionary& /*payload*/, std::function<void()> completion) {
        if (completion) completion();
    }
};

class Application {
public:
    static Application& shared();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Held weakly: whoever starts the application keeps it (applicationMain does).
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // --- Life cycle: state changes in the platform's order, each told to the delegate and
    // posted as the notification of the same name (its object is this Application*) ------
    ApplicationState applicationState() const { return state_; }
    // Inactive → didFinishLaunching → Active (didBecomeActive).
    bool launch(const base::Dictionary& options = {});
    // Active → Inactive → Background.
    void enterBackground();
    // Background → Inactive → Active.
    void enterForeground();
    // willTerminate once, then the main loop of applicationMain ends.
    void terminate();
    bool isTerminating() const { return terminating_; }

    static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActive";
    static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminate";

    // --- Windows -----------------------------------------------------------------------------
    std::shared_ptr<Window> keyWindow() const;
    // Every window, lowest level first, then in the order they were made.
    std::vector<std::shared_ptr<Window>> windows() const;

    // --- Status bar and badge ----------------------------------------------------------------
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    long applicationIconBadgeNumber() const { return badge_; }
    // 0 shows no badge.
    void setApplicationIconBadgeNumber(long number);

    // --- Opening addresses -------------------------------------------------------------------
    // http and https always open; any other scheme only when an installed app claims it.
    bool canOpenURL(const std::string& url) const;
    // Hands the address over when it can be opened; recorded in openedURLs().
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }

    // --- Remote notifications ----------------------------------------------------------------
    // Recorded; the device token arrives later through deliverDeviceToken().
    void registerForRemoteNotifications();
    std::size_t remoteNotificationRegistrations() const { return remoteRegistrations_; }
    // Recorded; the delegate hears of the settings on the main queue, as from the system.
    void registerUserNotificationSettings(const UserNotificationSettings& settings);
    const std::optional<UserNotificationSettings>& userNotificationSettings() const { return notificationSettings_; }

    // --- Deliveries from outside -------------------------------------------------------------
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                        const base::Value& annotation = {});
    void deliverDeviceToken(const base::Bytes& token);
    void deliverRegistrationError(const std::string& error);
    void deliverRemoteNotification(const base::Dictionary& payload);
    void deliverNotificationAction(const std::string& identifier, const base::Dictionary& payload,
                                   std::function<void()> completion);

    // Back to a fresh application: no delegate, inactive, defaults everywhere (windows stay
    // registered while they live).
    void reset();

private:
    friend class Window;
    Application() = default;
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void setKeyWindow(Window* window);
    void post(const char* name);

    std::weak_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool terminating_ = false;
    std::vector<Window*> windows_;
    Window* key_ = nullptr;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    long badge_ = 0;
    std::vector<std::string> opened_;
    std::size_t remoteRegistrations_ = 0;
    std::optional<UserNotificationSettings> notificationSettings_;
};

}  // namespace ui
