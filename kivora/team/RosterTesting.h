/*
 * Gives a roster test a logged-in viewer, a navigation stack and a stub server whose statistics
 * routes already answer with no rows. A test puts its own replies and player list in place first,
 * then calls open, which configures the screen, pushes it and drains pending work. After that,
 * cell reads rows from the screen and since picks out the requests made past a chosen point. The
 * roster pointer is null until open has run, so cell cannot be used before it.
 */
#pragma once
// Tests of the team roster: a window with a stack, the four statistics routes of the stub
// server, replies built from short member descriptions, and the screen opened as a team page
// opens it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/PlayerListCell.h"
#include "testing/NavigationDriver.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace rostertest {

inline constexpr const char* kAttendsPath = "apis/team/getUserAttendsByTeamId";
inline constexpr const char* kGainsPath = "apis/team/getUserGainsByTeamId";
inline constexpr const char* kCardsPath = "apis/team/getUserCardsByTeamId";
inline constexpr const char* kLivenessPath = "apis/team/getLivenessByTeamId";
// SetUp registers no route for this path or the next, so a test that reaches them has to supply
// the answers itself.
inline constexpr const char* kJerseyPath = "apis/team/setJerseyNumber";
inline constexpr const char* kMembershipPath = "apis/team/manageTeamMember";
// Also the captain's id in team(), so with the default list the viewer is the captain of the
// roster shown.
inline constexpr std::int64_t kViewer = 13;
inline constexpr std::int64_t kTeam = 7;

inline std::shared_ptr<ModelTeamPlayer> member(std::int64_t id, const std::string& name, bool captain = false,
                                               bool admin = false, std::int64_t jersey = 0) {
    auto p = std::make_shared<ModelTeamPlayer>();
    p->usersId = id;
    p->userName = name;
    p->isCaptain = captain;
    p->isAdmin = admin;
    p->jerseyNumber = jersey;
    return p;
}

inline std::shared_ptr<PlayerListModel> entry(std::int64_t id, const std::string& name) {
    auto p = std::make_shared<PlayerListModel>();
    p->usersId = id;
    p->userName = name;
    return p;
}

// A statistics reply of `rows` (JSON objects without braces), with the liveness count.
inline std::string statsReply(const std::vector<std::string>& rows, int matchCount = 0) {
    std::string out = R"({"status":0,"matchCount":)" + std::to_string(matchCount) + R"(,"datas":[)";
    // The comma goes in front of each row but the first: two rows give [{..},{..}] and none gives
    // []. Rows are pasted in as they are, so quoting and escaping are up to the caller.
    for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? ",{" : "{") + rows[i] + "}";
    return out + "]}";
}

class RosterTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        root = ui::make<BaseViewController>();
        showStack(root, false);
        viewer = logIn(kViewer, "tok");
        viewer->save();
        for (const char* path : {kAttendsPath, kGainsPath, kCardsPath, kLivenessPath})
            server().route("GET", api(path), uitest::Reply::json(statsReply({})));
    }
    // The clock runs on while roster and root are still held, so delayed work that refers to them
    // finishes before they are released.
    void TearDown() override {
        advance(5);  // toasts and alerts finish on the clock
        roster.reset();
        root.reset();
        ScreenTestFixture::TearDown();
    }

    // The captain 13, the admin 21 and two members, as the team page lists them.
    static KivoraNewPlayerListViewController::Members team() {
        // The jersey numbers 10, 5, 9 and 3 are distinct and out of order, so an ordering by
        // number can be told from the listed order.
        return {member(kViewer, "队长", true, false, 10), member(21, "管理", false, true, 5), member(31, "甲", false, false, 9),
                member(32, "乙", false, false, 3)};
    }

    KivoraNewPlayerListViewController& open(KivoraNewPlayerListViewController::Members list = team(), int place = 0,
                                            std::int64_t teamId = kTeam) {
        roster = ui::make<KivoraNewPlayerListViewController>(0);
        // The fields are filled in before the push, so they are in place when the screen is shown.
        roster->playerList = std::move(list);
        roster->teamID = teamId;
        roster->place = place;
        // Counts the stored list because `list` has been moved from by now; team() gives "大名单(4)".
        roster->natitle = "大名单(" + std::to_string(roster->playerList.size()) + ")";
        uitest::push(*nav, roster);
        drain();
        roster->view()->layoutIfNeeded();
        return *roster;
    }

    // Requests after the first `count`.
    std::vector<uitest::RecordedRequest> since(std::size_t count) {
        auto all = server().requests();
        // The clamp keeps the start inside the list: with 6 requests, a count of 4 returns the
        // last two and a count of 9 returns none.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    // The row the table shows at `row`, laid out.
    std::shared_ptr<PlayerListCell> cell(KivoraNewPlayerListViewController::Page page, int row) {
        auto* table = roster->tableView(page);
        // Asks the controller directly instead of searching the table's visible rows. The result
        // is null if the row is some other kind of cell.
        return std::dynamic_pointer_cast<PlayerListCell>(roster->cellForRow(*table, {0, row}));
    }

    static std::string identity() {
        return base::UserDefaults::standard().stringForKey(kivora::defaults::kMyIdentity);
    }

    std::shared_ptr<ModelUser> viewer;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<KivoraNewPlayerListViewController> roster;
};

}  // namespace rostertest
