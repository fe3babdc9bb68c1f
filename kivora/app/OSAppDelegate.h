#pragma once
// The application delegate: start-up, the launch (session, tab bar, launch request), the tab bar
// and its callback, the badge, the top-screen lookup, and the flags screens share through it.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/app/KivoraGuideViewController.h"
#include "ui/Application.h"
#include "ui/Geometry.h"
#include "ui/TabBarController.h"

class ModelUser;
class WrapperLaunchData;
class WrappersUser;
namespace ui {
class ViewController;
class Window;
}  // namespace ui

class OSAppDelegate : public ui::ApplicationDelegate,
                      public ui::TabBarControllerDelegate,
                      public KivoraGuideViewControllerProtocol,
                      public std::enable_shared_from_this<OSAppDelegate> {
public:
    // The running application's delegate, when it is one of these.
    static std::shared_ptr<OSAppDelegate> shared();

    bool didFinishLaunching(ui::Application& app, const base::Dictionary& options) override;
    void didEnterBackground(ui::Application& app) override;
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController& controller) override;

    // The guide's start button.
    void experenceApp() override;
    // Makes the stored session current, rebuilds the tab bar and asks for the launch data.
    void launch();
    // A new tab bar of four stacks as the window's root.
    void showMain();
    ui::ViewController* getCurrentPresentViewContorller() const;

    // The live current user; safe to read from any thread while another replaces it.
    std::shared_ptr<ModelUser> user() const;
    void setUser(std::shared_ptr<ModelUser> user);

    static constexpr const char* kLaunchPath = "account/launch";
    static constexpr double kTabBarHeight = 49;
    static constexpr const char* kMapStartFailed = "manager start failed!";
    static constexpr double kLaunchImageTransition = 0.25;

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBarController> tabBarController;
    bool isfromsecondpage = false;
    bool needRedirectToWebPage = false;
    std::shared_ptr<WrappersUser> followee;
    ui::Point offSet;

private:
    void handleLaunchReply(const std::string& text);
    // Writes the reply's areas on the global queue, then moves the launch time when they committed.
    static void storeLaunchAreas(std::shared_ptr<WrapperLaunchData> reply);
    static std::string lastLaunchTime();

    std::int64_t m_lastTabIndex = 0;
};
