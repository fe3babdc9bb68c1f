#pragma once
// The finance screens' tests: a window with a navigation stack, the viewer's session and role on
// the team's book, the team's routes on the stub server, and waits for a reply to be handled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/finance/FinanceTestData.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace finance_test {

enum class Role { Captain, Admin, Member, AdminElsewhere };

class FinanceScreenTest : public NetTestFixture {
protected:
    static constexpr std::int64_t kTeam = 1;
    static constexpr std::int64_t kViewer = 7;

    static std::string funds() { return api("api/v1/teams/1/funds"); }
    static std::string fund(std::int64_t id) { return funds() + "/" + std::to_string(id); }
    static std::string fee(std::int64_t fundId, std::int64_t feeId) {
        return fund(fundId) + "/fees/" + std::to_string(feeId);
    }
    static std::string arrears() { return funds() + "/arrearage"; }
    static std::string remind() { return arrears() + "/remind"; }

    void SetUp() override {
        NetTestFixture::SetUp();
        viewer(Role::Captain);
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    // The stored session and the role flags the role tests read.
    void viewer(Role role) {
        auto user = logIn(kViewer, "token-7");
        auto main = std::make_shared<ModelTeam>();
        main->teamId = role == Role::AdminElsewhere ? kTeam + 1 : kTeam;
        user->setTeamUserBelongToMainTeamInstance(main);
        user->save();
        auto& store = base::UserDefaults::standard();
        store.setString("isCaptain", role == Role::Captain ? "1" : "0");
        store.setInteger("isAdmin", role == Role::Admin || role == Role::AdminElsewhere ? 1 : 0);
    }

    void route(const std::string& method, const std::string& path, const std::string& body) {
        server().route(method, path, uitest::Reply::json(body));
    }
    // Until `n` requests went to the path and the overlay is done with the reply.
    void waitFor(const std::string& method, const std::string& path, std::size_t n, kit::ProgressOverlay& hud) {
        ASSERT_TRUE(advanceUntil([&] { return server().requestsTo(method, path).size() >= n && !hud.isShowing(); }))
            << method << " " << path << " x" << n;
        advance(0.5);
    }
    static std::vector<std::string> eventIds() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }
    bool toastShows(const std::string& text) { return uitest::find(*window, text) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace finance_test
