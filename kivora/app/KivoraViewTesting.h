#pragma once
// Tests of the home page: a window with the page at the root of a navigation stack (inside a tab
// bar, as at start-up), the stub server answering the page's requests, and helpers that let both
// the network and the manual clock move until something holds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "http/Session.h"
#include "kit/ProgressOverlay.h"
#include "kivora/app/KivoraView.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

class KivoraViewTest : public NetTestFixture {
protected:
    static constexpr std::int64_t kUserId = 7;
    static constexpr std::int64_t kTeamId = 42;

    void SetUp() override {
        NetTestFixture::SetUp();
        // Unrouted requests (the launch image, the clock-in state) get an empty object.
        server().setDefaultReply(uitest::Reply::json("{}"));
    }
    void TearDown() override {
        close();
        NetTestFixture::TearDown();
    }

    // The stored session of a logged-in user.
    static std::shared_ptr<ModelUser> storeUser(std::int64_t id = kUserId, std::int64_t mainTeam = kTeamId) {
        auto user = std::make_shared<ModelUser>();
        user->usersId = id;
        user->userToken = "token";
        user->userName = "老王";
        user->userBelongToMainTeam = mainTeam;
        user->save();
        // As the start-up makes it the app's current user, which the request layer acts for.
        CurrentUser::set(user);
        return user;
    }

    // Replies of a whole chain for the stored user: a user record, an unread count, a team whose
    // leader is `leader` and whose admins are `admins`, and the schedule and posts.
    void routeChain(std::int64_t leader = kUserId, const std::string& admins = "[]", int unread = 0,
                    const std::string& index = R"({"status":1,"matchdatas":[],"tweetdatas":[]})") {
        server().route("GET", api("api/v1/users/" + std::to_string(kUserId)),
                       uitest::Reply::json(R"({"status":1,"data":{"usersId":999,"userName":"王队",)"
                                           R"("userBelongToMainTeam":42,"teamUserBelongToMainTeamInstance":{"teamId":42},)"
                                           R"("telphone":"13800000000"}})"));
        server().route("GET", api("apis/message/unread"),
                       uitest::Reply::json(R"({"status":1,"data":)" + std::to_string(unread) + "}"));
        routeTeam(leader, admins);
        server().route("GET", api("apis/team/index"), uitest::Reply::json(index));
    }
    void routeTeam(std::int64_t leader, const std::string& admins = "[]", std::int64_t teamId = kTeamId) {
        server().route("GET", api("apis/team/getTeamInfoById"),
                       uitest::Reply::json(R"({"status":1,"teamInfo":{"teamId":)" + std::to_string(teamId) +
                                           R"(,"teamName":"星河FC"},"leader":{"usersId":)" +
                                           std::to_string(leader) + R"(},"admins":)" + admins +
                                           R"(,"members":[{"usersId":501},{"usersId":502}]})"));
    }

    // The page at the root of the first tab of a tab bar in a visible key window.
    void open(std::shared_ptr<ModelUser> user = nullptr) {
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        home = std::make_shared<KivoraView>();
        home->mUser = user ? user : ModelUser::shareUser();
        nav = std::make_shared<ui::NavigationController>(home);
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({nav, std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>())});
        window->setRootViewController(tabs);
        window->layoutIfNeeded();
        settle(0);
    }

    // Takes the page and its window down, for a next open() in the same test.
    void close() {
        if (window) window->setRootViewController(nullptr);
        home.reset();
        nav.reset();
        tabs.reset();
        window.reset();
        base::dispatch::waitForGlobalIdle();
        drain();
    }

    // Runs the main queue and moves the manual clock in small steps until `predicate` holds or
    // `seconds` of real time have passed.
    bool settleUntil(const std::function<bool()>& predicate, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            drain();
            if (predicate()) return true;
            advance(0.02);
            if (window) window->layoutIfNeeded();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        drain();
        return predicate();
    }
    // Lets everything in flight finish.
    void settle(double seconds = 1.5) {
        // A reply may start the next request of the page's chain: wait until none is on its way,
        // however slow the machine is, not only for a fixed spell.
        const auto nothingInFlight = [] { return http::Session::shared().pendingCount() == 0; };
        settleUntil([] { return false; }, 0.3);
        settleUntil(nothingInFlight, 20);
        for (double t = 0; t < seconds; t += 0.1) {
            advance(0.1);
            drain();
        }
        base::dispatch::waitForGlobalIdle();
        settleUntil([] { return false; }, 0.2);
        settleUntil(nothingInFlight, 20);
    }

    // Paths of the requests that arrived, in order, among `of`.
    std::vector<std::string> paths(const std::vector<std::string>& of) {
        std::vector<std::string> out;
        for (const auto& r : server().requests())
            for (const auto& p : of)
                if (r.path == api(p)) out.push_back(p);
        return out;
    }
    std::size_t count(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server().requests())
            if (r.path == api(path)) ++n;
        return n;
    }
    std::vector<std::string> chain() {
        return paths({"api/v1/users/" + std::to_string(kUserId), "apis/message/unread", "apis/team/getTeamInfoById",
                      "apis/team/index"});
    }

    // Whether a toast or label shows `text` anywhere in the window.
    bool shows(const std::string& text) const { return window && uitest::find(*window, text) != nullptr; }

    // Lets the page disappear under a pushed screen and appear again.
    void leaveAndReturn() {
        auto other = std::make_shared<BaseViewController>();
        nav->pushViewController(other, false);
        settle(0.5);
        nav->popViewController(false);
        settle(0.5);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KivoraView> home;
};
