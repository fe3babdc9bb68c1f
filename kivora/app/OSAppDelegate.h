#pragma once
// The application delegate: start-up, the launch (session, tab bar, launch request), the tab bar
// and its callback, the badge, the top-screen lookup, the flags screens share through it, and what
// arrives from outside afterwards: pushes, opened links and the WeChat and QQ sign-in answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/WeChat.h"
#include "kivora/account/QQLoginUtil.h"
#include "kivora/app/KivoraGuideViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "ui/Application.h"
#include "ui/Geometry.h"
#include "ui/TabBarController.h"

class KivoraProgressHud;
class KivoraRequestController;
class ModelUser;
class WrapperLaunchData;
class WrappersUser;
namespace ui {
class ViewController;
class Window;
}  // namespace ui

class OSAppDelegate : public ui::ApplicationDelegate,
                      public KivoraApplication,
                      public ui::TabBarControllerDelegate,
                      public KivoraGuideViewControllerProtocol,
                      public kit::WeChatDelegate,
                      public QQAccessTokenSuccessProtocol,
                      public std::enable_shared_from_this<OSAppDelegate> {
public:
    // The running application's delegate, when it is one of these.
    static std::shared_ptr<OSAppDelegate> shared();

    bool didFinishLaunching(ui::Application& app, const base::Dictionary& options) override;
    void didEnterBackground(ui::Application& app) override;
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController& controller) override;

    // Push set-up, last step of start-up: the services, notification registration, the alias of a
    // user already logged in.
    void setUpVexorFuntions(const base::Dictionary& launchOptions);
    void didRegisterUserNotificationSettings(ui::Application& app, const ui::UserNotificationSettings& settings) override;
    void didRegisterForRemoteNotifications(ui::Application& app, const base::Bytes& deviceToken) override;
    // An opened notification of a logged-in user opens the screen its "messageType" names.
    void didReceiveRemoteNotification(ui::Application& app, const base::Dictionary& payload) override;
    void handleActionForRemoteNotification(ui::Application& app, const std::string& identifier,
                                           const base::Dictionary& payload, std::function<void()> completion) override;

    // The older link callback: the share service first, then QQ.
    bool handleOpenURL(ui::Application& app, const std::string& url);
    // The app's own scheme, WeChat and QQ, each offered the link.
    bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication,
                 const base::Value& annotation) override;

    // Sign-in answers: WeChat's through an opened link, QQ's from the QQ holder.
    void weChatDidReceiveAuthResponse(const kit::WeChatAuthResponse& response) override;
    void qqLoginAccessTokenReceived(const std::string& accessToken) override;

    // The guide's start button.
    void experenceApp() override;
    // Makes the stored session current, rebuilds the tab bar and asks for the launch data.
    void launch() override;
    // A new tab bar of four stacks as the window's root.
    void showMain() override;
    void presentLogin(ui::ViewController& from) override;
    ui::ViewController* getCurrentPresentViewContorller() const override;

    // The live current user; safe to read from any thread while another replaces it.
    std::shared_ptr<ModelUser> user() const override;
    void setUser(std::shared_ptr<ModelUser> user) override;

    static constexpr const char* kLaunchPath = "account/launch";
    static constexpr double kTabBarHeight = 49;
    static constexpr const char* kMapStartFailed = "manager start failed!";
    static constexpr double kLaunchImageTransition = 0.25;
    static constexpr const char* kOwnScheme = "kivora://";
    static constexpr const char* kAliasType = "Kivora";
    static constexpr const char* kBindPhoneTitle = "绑定手机号";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kLoginDenied = "登录被用户拒绝";
    static constexpr const char* kLoginCancelled = "登录取消";
    static constexpr const char* kAlertCancel = "取消";
    // The platform reports no version of its own; below "8.0" notifications register without categories.
    static constexpr const char* kDeviceSystemVersion = "9.0";

    // Numeric comparison of dotted versions ("8.10" is above "8.9"); missing parts count as 0.
    static int compareVersions(const std::string& a, const std::string& b);

    std::string systemVersion = kDeviceSystemVersion;
    // Of the last WeChat or QQ sign-in request; the next one replaces them.
    std::shared_ptr<KivoraRequestController> requestController;
    std::shared_ptr<KivoraProgressHud> progressHud;

private:
    void handleLaunchReply(const std::string& text);
    // Writes the reply's areas on the global queue, then moves the launch time when they committed.
    static void storeLaunchAreas(std::shared_ptr<WrapperLaunchData> reply);
    static std::string lastLaunchTime();
    // Exchanges a WeChat code or QQ token for an account at the server under an overlay.
    void startSocialLogin(std::function<std::optional<nlohmann::json>(KivoraRequestController&)> request, bool weChat);
    void finishSocialLogin(const std::optional<nlohmann::json>& result, bool weChat);
    // The screen a push of this type opens, or nullptr for a type that opens none.
    std::shared_ptr<ui::ViewController> screenForPush(std::int64_t messageType, const base::Dictionary& payload) const;

    std::int64_t m_lastTabIndex = 0;
};
