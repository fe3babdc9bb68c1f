/*
 * Starts the app, builds its main interface and keeps the current user in step with the server. A
 * start shows the guide, shows a stored launch image, or goes straight to launch(), which
 * experenceApp() also calls. launch() makes the stored user current, has showMain() build the tabs
 * from it, and then requests launch data. The reply is merged into the current user and saved, and
 * its areas are written on a background queue. The time saved after that write goes out with the
 * next launch request.
 */
#include "kivora/app/OSAppDelegate.h"

#include <array>

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/Chat.h"
#include "kit/MapManager.h"
#include "kit/Services.h"
#include "kit/WeChat.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/app/KivoraLaunchImageViewController.h"
#include "kivora/app/KivoraView.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/feed/KivoraNewsViewController.h"
#include "kivora/feed/NewFindViewController.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperLaunchData.h"
#include "kivora/model/WrapperUser.h"
#include "kivora/net/API.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/app/UserSetViewController.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

// A row's position is the tab's index: showMain() chooses the root screen by it and
// didSelectViewController() the analytics event. Moving a row therefore also means moving its
// branch in showMain().
struct Tab {
    const char* title;
    const char* image;
    const char* selectedImage;
    const char* event;
};

// The image names are resource names as they stand (full-width hyphens, one ASCII one).
constexpr std::array<Tab, 4> kTabs{{
    {"凯沃", "icon－menu－kivora－negative", "icon－menu－kivora－active", "1082"},
    {"动态", "icon－menu-zuqiuyuan－negative", "icon－menu－zuqiuyuan－active", "1083"},
    {"发现", "icon_find_negative", "icon_find_active", "1084"},
    {"个人", "icon－menu－me－negative", "icon－menu－me－active", "1085"},
}};

}  // namespace

// Gives null when the application has no delegate or one of another type, so it works only after
// setDelegate().
std::shared_ptr<OSAppDelegate> OSAppDelegate::shared() {
    return std::dynamic_pointer_cast<OSAppDelegate>(ui::Application::shared().delegate());
}

// The record itself lives in the model layer's holder, so the request layers below the app read it
// without depending on the app.
std::shared_ptr<ModelUser> OSAppDelegate::user() const { return CurrentUser::get(); }
void OSAppDelegate::setUser(std::shared_ptr<ModelUser> user) { CurrentUser::set(std::move(user)); }

bool OSAppDelegate::didFinishLaunching(ui::Application& app, const base::Dictionary& options) {
    app.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    ui::NavigationBar::appearance().tintColor = ui::Color::white();
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    // A map that fails to start is only logged; the launch goes on without it.
    if (!kit::Services::maps().start(AppConfig::mapKey())) base::log::warning(kMapStartFailed);
    kit::Services::weChat().registerApp(AppConfig::weChatAppId());
    needRedirectToWebPage = false;
    base::UserDefaults& store = base::UserDefaults::standard();
    const std::string version = base::Bundle::shortVersion();
    // The version string is itself the key, so an update shows the guide again: with "2.0" stored,
    // a start as "2.1" finds nothing.
    if (store.objectForKey(version).isNull()) {
        // Written before the guide is seen: a guide left by ending the process is not shown again.
        store.setBool(version, true);
        auto guide = std::make_shared<KivoraGuideViewController>();
        // The delegate is passed weakly, so the guide doesn't keep it alive. weak_from_this()
        // gives a usable pointer only if the delegate is owned by a shared_ptr.
        guide->guideDelegate = weak_from_this();
        window->setRootViewController(guide);
    } else {
        base::Bytes image = store.dataForKey(kivora::defaults::kLaunchImageData);
        // Both the flag and some image bytes are needed; with either one missing the start goes
        // straight to launch().
        if (store.boolForKey(kivora::defaults::kLaunchImageDisplay) && !image.empty()) {
            // The block captures its own pointer to the window and the image bytes, so it doesn't
            // depend on the delegate.
            std::shared_ptr<ui::Window> win = window;
            ui::View::transitionWithView(*window, kLaunchImageTransition,
                                         ui::AnimationOptions::TransitionCrossDissolve, [win, image] {
                                             auto screen = std::make_shared<KivoraLaunchImageViewController>();
                                             win->setRootViewController(screen);
                                             screen->setImageViewWithData(image);
                                         });
        } else {
            launch();
        }
    }
    setUpVexorFuntions(options);
    return true;
}

void OSAppDelegate::experenceApp() { launch(); }

void OSAppDelegate::launch() {
    // Has to come before showMain(), which reads user() for the home screen and for the player's
    // id.
    setUser(ModelUser::shareUser());
    showMain();
    // The reply may arrive after the delegate is gone; the weak pointer then fails to lock and the
    // reply is dropped. A failed request changes nothing, as the interface is already up with the
    // stored user.
    std::weak_ptr<OSAppDelegate> self = weak_from_this();
    API::getPath(
        kLaunchPath, {{"lastLaunchTime", lastLaunchTime()}},
        [self](const APIRequestOperation& operation) {
            if (auto s = self.lock()) s->handleLaunchReply(operation.responseString());
        },
        [](const APIRequestOperation&, int) {});
}

void OSAppDelegate::handleLaunchReply(const std::string& text) {
    auto reply = WrapperLaunchData::objectFromJSON(text);
    // Text that can't be parsed ends here: user, areas and launch time all stay as they were.
    if (!reply) return;
    if (reply->user) {
        // Read over the stored user, as the user reply is: a null or missing value keeps what was
        // stored, and the password typed on this device stays.
        auto current = user();
        // "user" names the part of the reply to merge. With no current user there is nothing to
        // merge into, so the reply's own user is taken whole.
        auto updated = current ? WrapperUser::storedUserUpdatedBy(text, *current, "user") : reply->user;
        // The server does not send the session's id and tokens; they stay the device's.
        if (updated && current) {
            // A session with id 77 therefore still has id 77 after the merge, whatever the reply's
            // user held.
            updated->usersId = current->usersId;
            updated->userToken = current->userToken;
            updated->userRCToken = current->userRCToken;
        }
        // The merge can yield null; then nothing is set or saved, but the areas below are still
        // stored.
        if (updated) {
            setUser(updated);
            updated->save();
        }
    }
    storeLaunchAreas(reply);
}

std::string OSAppDelegate::lastLaunchTime() { return LocationUtil::getLaunchTime(); }

// Runs on the global queue so that the insert doesn't hold up the caller. The block shares
// ownership of the reply, which keeps the locations alive until it has run.
void OSAppDelegate::storeLaunchAreas(std::shared_ptr<WrapperLaunchData> reply) {
    base::dispatch::global([reply] {
        auto store = LocationUtil::shareInstance();
        // A batch that did not commit left the table as it was; the launch time stays, so the
        // next launch asks for the same areas again.
        if (store && store->insertWithLocations(reply->locations).committed)
            LocationUtil::saveLaunchTime(base::now());
    });
}

// Builds new stacks and a new tab bar controller on every call and replaces the window's root, so
// nothing from the earlier interface is reused.
void OSAppDelegate::showMain() {
    auto current = user();
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        std::shared_ptr<ui::ViewController> root;
        if (i == 0) {
            auto home = std::make_shared<KivoraView>();
            home->mUser = current;
            root = home;
        } else if (i == 1) {
            root = std::make_shared<KivoraNewsViewController>();
        } else if (i == 2) {
            root = std::make_shared<NewFindViewController>();
        } else {
            auto player = std::make_shared<PlayerViewController>();
            // Set through the class rather than on this player, so it serves every
            // PlayerViewController. It hands over a factory, and a settings screen is made only
            // when one is asked for.
            PlayerViewController::settingsScreen() = [](std::shared_ptr<WrapperAdvanceUser> user) {
                auto settings = std::make_shared<UserSetViewController>();
                settings->userModel = std::move(user);
                return settings;
            };
            // Without a current user the player gets the id "0".
            player->userID = std::to_string(current ? current->usersId : 0);
            player->isSub = false;
            root = player;
        }
        auto nav = std::make_shared<ui::NavigationController>(root);
        nav->setTabBarItem(std::make_shared<ui::TabBarItem>(kTabs[i].title, ui::Image::named(kTabs[i].image),
                                                            ui::Image::named(kTabs[i].selectedImage)));
        if (i == 3) nav->setNavigationBarHidden(false, false);
        stacks.push_back(nav);
    }
    tabBarController = std::make_shared<ui::TabBarController>();
    tabBarController->view();
    tabBarController->tabBar().setTintColor(ui::Color::rgb(253, 188, 7));
    tabBarController->setDelegate(weak_from_this());
    tabBarController->setViewControllers(std::move(stacks));
    ui::Rect screen = ui::Screen::main().bounds();
    // Pins the bar to the bottom edge: on a screen 568 high its top is at 568 minus kTabBarHeight,
    // and it spans the full width.
    tabBarController->tabBar().setFrame({0, screen.size.height - kTabBarHeight, screen.size.width, kTabBarHeight});
    // A single filled pixel is enough for a background of one flat colour.
    tabBarController->tabBar().setBackgroundImage(ui::Image::filled({1, 1}, ui::Color::rgb(20, 20, 20)));
    // Without a window the tabs are still built and kept, just not shown.
    if (window) window->setRootViewController(tabBarController);
}

void OSAppDelegate::didSelectViewController(ui::TabBarController& tabs, ui::ViewController& /*controller*/) {
    std::size_t index = tabs.selectedIndex();
    // An index beyond the table has no event to report, and the check keeps the lookup below in
    // range.
    if (index >= kTabs.size()) return;
    // Choosing the same tab twice running is announced to observers: selecting 1 after 0 only
    // stores 1, and selecting 1 again posts "1". The analytics event goes out in both cases.
    if (static_cast<std::int64_t>(index) == m_lastTabIndex) {
        base::NotificationCenter::defaultCenter().post(kivora::notification::kTabClick, std::to_string(index));
    } else {
        m_lastTabIndex = static_cast<std::int64_t>(index);
    }
    kit::Services::analytics().event(kTabs[index].event);
}

void OSAppDelegate::didEnterBackground(ui::Application& app) {
    app.setApplicationIconBadgeNumber(kit::Services::chat().totalUnreadCount());
}

// Finds the controller in front. The pointer is not owned by the caller, and it is null when there
// is no key window or no controller is found.
ui::ViewController* OSAppDelegate::getCurrentPresentViewContorller() const {
    ui::Application& app = ui::Application::shared();
    std::shared_ptr<ui::Window> win = app.keyWindow();
    // A key window above or below the normal level, such as an alert's, is swapped for the first
    // normal one. If there is none, the key window is kept.
    if (win && win->level() != ui::Window::kLevelNormal) {
        for (const auto& w : app.windows()) {
            if (w->level() == ui::Window::kLevelNormal) {
                win = w;
                break;
            }
        }
    }
    if (!win) return nullptr;
    if (!win->subviews().empty()) {
        // A controller's view has that controller as its next responder, so the first subview
        // leads to the screen on show. Any other kind of responder falls through to the root
        // controller.
        if (auto* controller = dynamic_cast<ui::ViewController*>(win->subviews().front()->nextResponder()))
            return controller;
    }
    return win->rootViewController().get();
}
