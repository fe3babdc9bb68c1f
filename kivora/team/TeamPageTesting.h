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
#include "kivora/base/ScreenTestFixture.h"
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

class TeamPageTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        root = ui::make<BaseViewController>();
        showStack(root, false);
        viewer(kTeam, false);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply()));
        server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply("")));
    }
    void TearDown() override {
        page.reset();
        root.reset();
        ScreenTestFixture::TearDown();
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
        EXPECT_TRUE(waitForReply([&] { return server().requests().size() >= expected && page->teamAllInfo(); }));
        return *page;
    }

    // How many requests went to `path`.

    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<TeamViewController> page;
};

}  // namespace teamtest
