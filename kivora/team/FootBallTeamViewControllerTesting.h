/*
 * Builds canned discover replies and runs the find page against them on a navigation stack. SetUp
 * prepares the session, address book and stub routes, and a test then calls open, which pushes the
 * page and lets the first load run. The routes are in place before any page exists, so a test that
 * wants other replies has to replace them before open.
 */
#pragma once
// The find page's fixture: a signed-in user with one contact, the discover, search and follow
// routes of the stub server, and a window with a navigation stack.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "kit/DeviceData.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "testing/NavigationDriver.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace findpage {

using json = nlohmann::json;
inline constexpr const char* kTeams = "apis/discover/discoverTeam";
inline constexpr const char* kPlayers = "apis/discover/discoverUser";

// `n` teams or players from id `first`, named after `prefix`.
inline json entries(bool teams, const std::string& prefix, int n, int first = 1) {
    // Ids run on from `first`: entries(true, "附近", 2, 100) gives teams 100 and 101 with 10 and 11
    // members; n of 0 gives an empty array, not null.
    json out = json::array();
    for (int i = 0; i < n; ++i) {
        const std::string name = prefix + std::to_string(first + i);
        if (teams)
            out.push_back({{"teamId", first + i}, {"teamName", name}, {"memberCount", 10 + i}, {"fromWhere", "通讯录"}});
        else
            out.push_back({{"usersId", first + i}, {"userName", name}, {"userGender", 1}, {"fromWhere", "通讯录"},
                           {"userBirthday", "1990-06-01 00:00:00"}, {"position", 3}});
    }
    return out;
}

// Both totals equal the lengths of the lists passed in, so this reply never announces more entries
// than it carries.
inline std::string discover(const json& recommended, const json& nearby) {
    return json{{"status", 1}, {"listRecommend", recommended}, {"listNearBy", nearby},
                {"recommendTotal", recommended.size()}, {"nearByTotal", nearby.size()}}
        .dump();
}

class Fixture : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        // The page reads the stored session for its login test.
        logIn(42, "tok")->save();
        kit::DeviceData::setContactsAuthorization(kit::Authorization::Authorized);
        // A single contact with one number, set along with the access answer before the page can
        // read the address book.
        kit::DeviceData::setPeople({{"张", "", {"13800138002"}}});
        for (bool teams : {true, false})
            server().route("POST", api(teams ? kTeams : kPlayers),
                           uitest::Reply::json(discover(entries(teams, "推荐", 3), entries(teams, "附近", 2, 100))));
        showStack();
    }
    void TearDown() override {
        // The page is null if the test never opened it or already closed it; otherwise follow
        // requests still running are answered before it is released.
        if (page) advanceUntil([&] { return page->followsRunning() == 0; });
        advance(3);
        page.reset();
        ScreenTestFixture::TearDown();
    }
    void open(bool teams) {
        page = ui::make<FootBallTeamViewController>();
        // Set before the push, so the kind is known by the time the view loads.
        page->VCtype = teams ? 0 : 1;
        uitest::push(*nav, page);
        advance(0.5);
        window->layoutIfNeeded();
    }
    void close() {
        nav->popToRootViewController(false);
        advance(3);
        page.reset();
    }
    // Valid only between open and close, as it dereferences the page.
    ui::TableView& table() { return *page->mainTableView(); }

    std::shared_ptr<FootBallTeamViewController> page;
};

}  // namespace findpage
