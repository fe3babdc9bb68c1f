// Push set-up and routing, and the links that open the application.
#include <map>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Log.h"
#include "kit/Push.h"
#include "kit/QQ.h"
#include "kit/Services.h"
#include "kit/Share.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace {

using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>(const base::Dictionary&, const ModelUser&)>;

// Sets up push at start-up, and turns an opened push or link into a screen or a service call. A
// push passes the login check, is handed to the push service, and only then is its "messageType"
// looked up in a table of screen makers; a match rebuilds the tab bar and pushes the screen on its
// first stack. Links are offered to the sharing and sign-in services, with this delegate as
// WeChat's listener. The payload helpers tolerate missing keys, so a sparse push still opens its
// screen.
const base::Value* item(const base::Dictionary& payload, const char* key) {
    auto it = payload.find(key);
    return it == payload.end() ? nullptr : &it->second;
}

// A missing key reads as 0, the same as a key that holds 0.
std::int64_t integerOf(const base::Dictionary& payload, const char* key) {
    const base::Value* v = item(payload, key);
    return v ? v->asInteger() : 0;
}

std::shared_ptr<ui::ViewController> teamPage(const base::Dictionary& payload, const ModelUser&) {
    auto screen = std::make_shared<FindTeamViewController>();
    screen->sourceVC = 4;
    // The route itself names no team; a payload that carries "teamId" gives the page its team.
    if (const base::Value* team = item(payload, "teamId"); team && !team->isNull())
        screen->teamID = std::to_string(team->asInteger());
    return screen;
}

// Message types and the screens they open on the home tab; 6 and unknown types open none.
const std::map<std::int64_t, ScreenMaker>& pushScreens() {
    // Built once, on the first call. The same table serves the early check in
    // didReceiveRemoteNotification and the lookup in screenForPush, so the two cannot disagree
    // about a type.
    static const std::map<std::int64_t, ScreenMaker> table{
        {1,
         [](const base::Dictionary&, const ModelUser& user) {
             auto screen = std::make_shared<PushMessageViewController>();
             // The id comes from the current user; the payload is not consulted.
             screen->userId = std::to_string(user.usersId);
             return std::static_pointer_cast<ui::ViewController>(screen);
         }},
        {2, teamPage},
        {3, teamPage},
        {4,
         [](const base::Dictionary& payload, const ModelUser&) {
             auto screen = std::make_shared<PlayerViewController>();
             screen->isSub = true;
             screen->sourceVC = 1;
             if (const base::Value* v = item(payload, "userdrId")) screen->userID = v->asString();
             return std::static_pointer_cast<ui::ViewController>(screen);
         }},
        {5,
         [](const base::Dictionary& payload, const ModelUser&) {
             auto screen = std::make_shared<DressesViewController>();
             // The match has to exist before its id is set. A payload without "matchId" leaves the
             // id at 0.
             screen->match = std::make_shared<ModelMatch>();
             screen->match->matchId = integerOf(payload, "matchId");
             // Folds every non-zero type into 1, so 2 gives 1, while 0 or a missing key gives 0.
             screen->dressRoomType = integerOf(payload, "type") != 0 ? 1 : 0;
             return std::static_pointer_cast<ui::ViewController>(screen);
         }},
        {7,
         [](const base::Dictionary& payload, const ModelUser&) {
             auto screen = std::make_shared<AboutViewContrller>();
             // Without "redirectUrl" the address is built from an empty path, and the page still
             // opens.
             const base::Value* path = item(payload, "redirectUrl");
             screen->openUrl = KivoraRequestController().getPushHtmlUrl(path ? path->asString() : "");
             return std::static_pointer_cast<ui::ViewController>(screen);
         }},
    };
    return table;
}

// One category with two actions: Accept brings the app to the front, Reject does not and asks for
// authentication. The bare flags of Accept follow the same order as the labelled ones of Reject.
std::vector<kit::PushCategory> notificationCategories() {
    kit::PushAction accept{"action1_identifier", "Accept", /*foreground=*/true, false, false};
    kit::PushAction reject{"action2_identifier", "Reject", /*foreground=*/false, /*authenticationRequired=*/true,
                           /*destructive=*/true};
    return {kit::PushCategory{"category1", {accept, reject}}};
}

}  // namespace

// Splits both texts at the dots and compares part by part as numbers; the first difference
// decides. For "8.10" and "8.9" the parts are {8, 10} and {8, 9}, so 10 against 9 gives 1.
int OSAppDelegate::compareVersions(const std::string& a, const std::string& b) {
    auto parts = [](const std::string& text) {
        std::vector<std::int64_t> out;
        std::size_t at = 0;
        // The bound includes the end of the text, so an empty text or a trailing dot still yields
        // a last, empty part. After the final part, at is size + 1 and the loop stops.
        while (at <= text.size()) {
            std::size_t dot = text.find('.', at);
            if (dot == std::string::npos) dot = text.size();
            out.push_back(base::integerValueOfText(text.substr(at, dot - at)));
            at = dot + 1;
        }
        return out;
    };
    std::vector<std::int64_t> x = parts(a), y = parts(b);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is padded with zeros, which makes "8" equal to "8.0".
        std::int64_t l = i < x.size() ? x[i] : 0, r = i < y.size() ? y[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

void OSAppDelegate::setUpVexorFuntions(const base::Dictionary& launchOptions) {
    // Runs first, so that the services are configured before push is started.
    VexorUtil::init();
    kit::Push& push = kit::Services::push();
    push.start(AppConfig::serviceAppKey(), launchOptions);
    const unsigned types = kit::Push::Badge | kit::Push::Sound | kit::Push::Alert;
    if (compareVersions(systemVersion, "8.0") < 0) {
        push.registerForRemoteNotifications(types);
    } else {
        push.registerForRemoteNotifications(types, notificationCategories());
    }
    push.setLogEnabled(true);
    // Later logins bind the alias themselves.
    if (auto current = user(); current && current->isLogined()) push.setAlias(current->userId(), kAliasType);
}

// Second step of registration: once the user has answered the permission request, the device token
// is asked for, and it arrives in didRegisterForRemoteNotifications.
void OSAppDelegate::didRegisterUserNotificationSettings(ui::Application& app, const ui::UserNotificationSettings&) {
    app.registerForRemoteNotifications();
}

void OSAppDelegate::didRegisterForRemoteNotifications(ui::Application&, const base::Bytes& deviceToken) {
    kit::Services::push().registerDeviceToken(deviceToken);
}

// Neither the chosen action nor the payload is used; the completion is called at once so the
// platform is not left waiting.
void OSAppDelegate::handleActionForRemoteNotification(ui::Application&, const std::string&, const base::Dictionary&,
                                                      std::function<void()> completion) {
    if (completion) completion();
}

std::shared_ptr<ui::ViewController> OSAppDelegate::screenForPush(std::int64_t messageType,
                                                                 const base::Dictionary& payload) const {
    const auto& table = pushScreens();
    auto it = table.find(messageType);
    // Held as a shared_ptr for the whole call, so the user passed to the maker stays alive even if
    // another thread replaces the current one.
    auto current = user();
    if (it == table.end() || !current) return nullptr;
    return it->second(payload, *current);
}

void OSAppDelegate::didReceiveRemoteNotification(ui::Application& app, const base::Dictionary& payload) {
    auto current = user();
    // Without a login the push goes no further: the tab bar is rebuilt, and the push service does
    // not receive the payload.
    if (!current || !current->isLogined()) {
        showMain();
        return;
    }
    const ui::ApplicationState state = app.applicationState();
    // Handed over before the type is examined, so payloads with a missing or unknown type reach
    // the service too.
    kit::Services::push().didReceiveRemoteNotification(payload);
    // Arrived while the user was in the app: the push service shows it; nothing opens.
    if (state == ui::ApplicationState::Active) return;
    base::log::info("userInfo-----" + base::dumpJson(base::jsonFromValue(payload)));
    const base::Value* type = item(payload, "messageType");
    if (!type) return;
    const std::int64_t messageType = type->asInteger();
    // Checked before showMain(), because a type that opens nothing must leave the user's present
    // tabs alone.
    if (!pushScreens().contains(messageType)) return;
    // Replaces the tab bar, so the home stack must be fetched afterwards; one taken earlier would
    // belong to the old bar.
    showMain();
    auto screen = screenForPush(messageType, payload);
    if (!screen || !tabBarController || tabBarController->viewControllers().empty()) return;
    auto* home = dynamic_cast<ui::NavigationController*>(tabBarController->viewControllers().front().get());
    if (!home) return;
    // Set before the push so that the screen already carries the flag when it enters the stack.
    screen->setHidesBottomBarWhenPushed(true);
    home->pushViewController(screen, true);
}

// Stops at the first service that takes the link. Unlike openURL it makes no check for the app's
// own scheme, so such a link is accepted only if a service claims it.
bool OSAppDelegate::handleOpenURL(ui::Application&, const std::string& url) {
    std::weak_ptr<kit::WeChatDelegate> self = weak_from_this().lock();
    // The share service answers for WeChat's links with this delegate.
    if (kit::Services::share().handleOpenURL(url) || kit::Services::weChat().handleOpenURL(url, self)) return true;
    return kit::Services::qq().handleOpenURL(url);
}

bool OSAppDelegate::openURL(ui::Application&, const std::string& url, const std::string&, const base::Value&) {
    // The own scheme only brings the app to the front.
    const bool own = url.rfind(kOwnScheme, 0) == 0;
    std::weak_ptr<kit::WeChatDelegate> self = weak_from_this().lock();
    // Both results are stored before they are combined. Calling the services inside the || would
    // keep a link from QQ once WeChat or the own scheme had matched.
    const bool weChat = kit::Services::weChat().handleOpenURL(url, self);
    const bool qq = kit::Services::qq().handleOpenURL(url);
    return own || weChat || qq;
}
