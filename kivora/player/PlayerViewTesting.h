#pragma once
// Tests of the player page: the stub server, a window with a stack, a signed-in viewer and
// replies of the profile query.
#include <algorithm>
#include <memory>
#include <string>

#include "base/Dispatch.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "testing/NavigationDriver.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

class PlayerPageTest : public NetTestFixture {
protected:
    void TearDown() override {
        base::dispatch::waitForGlobalIdle();
        if (window) window->setRootViewController(nullptr);
        nav.reset();
        window.reset();
        ModelUser::clear();
        LocationUtil::resetSharedInstanceForTesting();
        NetTestFixture::TearDown();
    }

    // The viewer: signed in (stored session and live user) as `id` with main team `team`.
    void signIn(std::int64_t id, std::int64_t team = 0, const std::string& name = "李四") {
        auto user = logIn(id, "token-" + std::to_string(id));
        user->userBelongToMainTeam = team;
        user->userName = name;
        user->save();
    }

    static std::string profile(std::int64_t id, int follow = 0, const std::string& extra = "") {
        return R"({"status":1,"isFollow":)" + std::to_string(follow) +
               R"(,"mainTeamMatchCount":10,"mainTeamAttendCount":4,"mainTeamSignupCount":8,)" +
               R"("playerData":{"goalCount":5,"assists":3,"yellowCard":1,"redCard":0},)" +
               R"("data":{"usersId":)" + std::to_string(id) +
               R"(,"userName":"王五","userSignature":"踢球","userHeight":175,"userWeight":70,"position":0)" + extra +
               "}}";
    }
    void routeProfile(std::int64_t id, uitest::Reply reply) {
        server().route("GET", api("api/v1/users/" + std::to_string(id)), std::move(reply));
    }

    // Shows `page` (pushed over a plain root, or as the root for a tab) and waits for its header.
    std::shared_ptr<PlayerViewController> show(std::shared_ptr<PlayerViewController> page, bool asRoot = false,
                                               bool wait = true) {
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        nav = std::make_shared<ui::NavigationController>(
            asRoot ? std::static_pointer_cast<ui::ViewController>(page) : std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        if (!asRoot) uitest::push(*nav, page);
        drain();
        if (wait) {
            EXPECT_TRUE(advanceUntil([&] { return page->playerView() != nullptr; }));
            advance(1);  // the loading overlay fades
        }
        return page;
    }

    // Scrolls the page to its end, where the own rows are.
    static void scrollToEnd(PlayerViewController& page) {
        auto* scroll = page.scrollview();
        scroll->setContentOffset({0, std::max(0.0, scroll->contentSize().height - scroll->frame().height())});
    }


    bool hasEvent(const std::string& id) const {
        for (const auto& e : kit::Services::standInAnalytics().events())
            if (e.id == id) return true;
        return false;
    }

    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};
