#pragma once
// The team page's test fixture: a signed-in viewer, a window with a navigation stack, the stub
// server answering the team and the memberships, and the page pushed on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/UserDefaults.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/TeamViewController.h"
#include "testing/NavigationDriver.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace teamtest {

constexpr std::int64_t kTeam = 7;

inline std::string teamReply(int myState = 0, const std::string& signature = "周末踢球", int isFollow = 0) {
    return R"({"status":0,"teamInfo":{"teamId":7,"teamName":"星河FC","signature":")" + signature +
           R"("},"leader":{"usersId":13,"userName":"队长"},"admins":[{"usersId":21,"userName":"管理"}],)"
           R"("members":[{"usersId":31,"userName":"甲"},{"usersId":32,"userName":"乙"}],"myState":)" +
           std::to_string(myState) + R"(,"isFollow":)" + std::to_string(isFollow) + "}";
}

inline std::string mineReply(const std::string& rows) { return R"({"status":0,"datas":[)" + rows + "]}"; }

class TeamPageTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
        root = ui::make<BaseViewController>();
        nav = ui::make<ui::NavigationController>(root);
        window->setRootViewController(nav);
        drain();
        viewer(kTeam, false);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply()));
        server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply("")));
    }
    void TearDown() override {
        page.reset();
        nav.reset();
        root.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    void viewer(std::int64_t mainTeam, bool captain) {
        auto user = logIn(13, "tok");
        auto main = std::make_shared<ModelTeam>();
        main->teamId = mainTeam;
        user->userBelongToMainTeam = mainTeam;
        user->setTeamUserBelongToMainTeamInstance(main);
        base::UserDefaults::standard().setString("isCaptain", captain ? "1" : "0");
    }

    // Pushes the page and waits for its first team load (and the memberships, unless `mode` skips them).
    TeamViewController& open(const std::string& mode = "", std::int32_t sourceVC = 0) {
        page = ui::make<TeamViewController>();
        page->teamID = std::to_string(kTeam);
        page->isfromeMessage = mode;
        page->sourceVC = sourceVC;
        uitest::push(*nav, page);
        const std::size_t expected = mode.empty() ? 2 : 1;
        EXPECT_TRUE(runUntil([&] { return server().requests().size() >= expected && page->teamAllInfo(); }));
        drain();
        return *page;
    }

    std::size_t requestsTo(const char* path) {
        std::size_t n = 0;
        for (const auto& r : server().requests())
            if (r.path == api(path)) ++n;
        return n;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<TeamViewController> page;
};

}  // namespace teamtest
