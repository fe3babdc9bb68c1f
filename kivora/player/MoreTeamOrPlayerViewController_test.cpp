/*
 * Drives the list of recommended teams or players against a stubbed server, checking which entries
 * it shows, how a follow is marked and undone, and what a tapped row opens. A helper builds a
 * numbered list, open() hands it to a fresh page and pushes that page, and the tests then act on
 * rows and read the flags back from the same list object. The page skips the first three entries,
 * so row r stands for RecommendMarr[r + 3], whose id is r + 4. The indexes and ids expected below
 * follow from that.
 */
#include "kivora/player/MoreTeamOrPlayerViewController.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipListTesting.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FindPlayerTableViewCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using Page = MoreTeamOrPlayerViewController;

// Entries are numbered from 1, so index 5 holds id 6 and a name ending in 6; a wrong row offset
// then shows up as a wrong name or id.
std::shared_ptr<FindTeamListModel> recommended(bool teams, int n) {
    auto model = std::make_shared<FindTeamListModel>();
    for (int i = 1; i <= n; ++i) {
        if (teams) {
            FindTeamModel t;
            t.teamId = i, t.teamName = "推荐队" + std::to_string(i);
            model->RecommendMarr.emplace_back(t);
        } else {
            FindPlayerModel p;
            p.usersId = i, p.userName = "推荐员" + std::to_string(i), p.userGender = 1, p.position = 3;
            model->RecommendMarr.emplace_back(p);
        }
    }
    return model;
}

// Both record types carry isFollow, so one generic visitor reads it whichever of them the row
// holds.
int isFollow(const FindTeamListModel::Row& row) {
    return std::visit([](const auto& e) { return e.isFollow; }, row);
}

// The list pages share the championship fixture's window, stack and sign-in.
class RecommendedTest : public ChampionshipListTest {
protected:
    void TearDown() override {
        // A follow still waiting for its answer may finish first, so that the reply does not
        // arrive once the page is gone. The page is then released before the base fixture shuts
        // down.
        if (page) advanceUntil([&] { return page->followsRunning() == 0; });
        advance(3);
        page.reset();
        ChampionshipListTest::TearDown();
    }
    void open(bool teams, int n = 10) {
        list = recommended(teams, n);
        page = ui::make<Page>();
        // The list and the kind are set before the push, so the page has both when its view is
        // built.
        page->teamListModel = list;
        page->isTeam = teams;
        push(page);
        window->layoutIfNeeded();
    }
    ui::TableView& table() { return *page->tableView(); }
    // The two cell classes name their button differently, hence the two casts. Null comes back
    // when the row has no cell of either class.
    ui::Button* followButton(int row) {
        auto cell = table().cellForRowAtIndexPath({0, row});
        if (auto t = std::dynamic_pointer_cast<FindTeamTableViewCell>(cell)) return t->attentionButton();
        if (auto p = std::dynamic_pointer_cast<FindPlayerTableViewCell>(cell)) return p->attentionBtn();
        return nullptr;
    }
    std::vector<std::string> events() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }
    template <class T>
    T* top() { return dynamic_cast<T*>(nav->topViewController()); }

    std::shared_ptr<FindTeamListModel> list;
    std::shared_ptr<Page> page;
};

TEST_F(RecommendedTest, TenEntriesShowTheFourthToTheTenth) {
    signIn(21);
    open(true);
    EXPECT_TRUE(uitest::find(*window, Page::kTeamsTitle));
    // Ten entries less the three skipped ones leave seven rows: row 0 is entry 4 and row 6 is
    // entry 10.
    ASSERT_EQ(table().numberOfRowsInSection(0), 7);
    auto first = std::dynamic_pointer_cast<FindTeamTableViewCell>(table().cellForRowAtIndexPath({0, 0}));
    auto last = std::dynamic_pointer_cast<FindTeamTableViewCell>(table().cellForRowAtIndexPath({0, 6}));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->teamNameLabel()->text(), "推荐队4");
    EXPECT_EQ(last->teamNameLabel()->text(), "推荐队10");
    nav->popToRootViewController(false);
    drain();
    open(false);
    EXPECT_TRUE(uitest::find(*window, Page::kPlayersTitle));
    EXPECT_TRUE(uitest::find(*window, "推荐员4"));
    widget::writeShot(page->view(), "recommended-players");
}

TEST_F(RecommendedTest, AFollowIsMarkedAtOnceAndUndoneWhenRefused) {
    struct Case {
        bool teams;
        const char* path;
        uitest::Reply reply;
        const char* toast;  // nullptr: the request layer's failure text
        int marked;
    };
    // The cases cover a follow accepted for each kind, one refused by status 0 with the server's
    // own message, and one failing with a 500 whose body is not JSON. The last column is the flag
    // expected at the end, so both failures must return to 0.
    const Case cases[] = {
        {true, "apis/team/follow", uitest::Reply::json(R"({"status":1})"), "关注球队成功！", 1},
        {false, "apis/user/follow", uitest::Reply::json(R"({"status":1})"), "关注球员成功！", 1},
        {true, "apis/team/follow", uitest::Reply::json(R"({"status":0,"msg":"已关注过"})"), "已关注过", 0},
        {false, "apis/user/follow", uitest::Reply::json("Internal Server Error", 500), nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + std::to_string(c.marked));
        server().route("POST", api(c.path), c.reply);
        // Each case opens a new page on a new list, so a mark left by an earlier case cannot
        // satisfy this one.
        open(c.teams);
        ui::Button* button = followButton(2);
        ASSERT_TRUE(button);
        uitest::tap(*button);
        EXPECT_EQ(isFollow(list->RecommendMarr[5]), 1) << "marked before the answer";
        ASSERT_TRUE(advanceUntil([&] { return page->followsRunning() == 0; }));
        drain();
        ASSERT_FALSE(requestsTo(c.path).empty());
        // Row 2 is index 5 and so id 6. The newest request is the one to check, as two of the
        // cases post to the team path.
        EXPECT_EQ(requestsTo(c.path).back().formValue(c.teams ? "teamId" : "userId"), "6");
        // The text for a failed request is not fixed here but read from the page, and the check
        // for emptiness keeps the search from running on a blank string.
        const std::string toast = c.toast ? c.toast : page->serverResult();
        EXPECT_FALSE(toast.empty());
        EXPECT_TRUE(uitest::find(*window, toast)) << toast;
        EXPECT_EQ(isFollow(list->RecommendMarr[5]), c.marked);
        EXPECT_EQ(followButton(2)->isSelected(), c.marked == 1);
        nav->popToRootViewController(false);
        advance(3);
    }
}

TEST_F(RecommendedTest, AFollowedRowIgnoresItsButton) {
    server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status":1})"));
    open(true);
    // Index 3 is row 0. The flag is changed behind the page's back, so the table is reloaded for
    // the row to take it up before the tap.
    std::get<FindTeamModel>(list->RecommendMarr[3]).isFollow = 1;
    table().reloadData();
    window->layoutIfNeeded();
    uitest::tap(*followButton(0));
    // Time runs on before the check, so that a request sent a little later would still be caught.
    advance(1);
    EXPECT_TRUE(requestsTo("apis/team/follow").empty());
}

TEST_F(RecommendedTest, RowsOpenForASignedInUserAndAGuestGetsTheLogin) {
    open(true);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 1}));
    drain();
    // Nobody has signed in yet: the login is presented over the stack, which still holds two
    // controllers, the root and the list, so no team page was pushed.
    EXPECT_TRUE(nav->presentedViewController());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->dismiss(false);
    nav->popToRootViewController(false);
    drain();

    signIn(21);
    open(true);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 1}));
    drain();
    auto* team = top<FindTeamViewController>();
    ASSERT_TRUE(team);
    EXPECT_EQ(team->sourceVC, 4);
    // Row 1 is index 4 and id 5. The page remembers the index in RecommendMarr, 4, rather than the
    // row or the id.
    EXPECT_EQ(team->teamID, "5");
    EXPECT_EQ(page->lastOpened(), 4);
    EXPECT_EQ(events().back(), "37");
    nav->popToRootViewController(false);
    drain();

    open(false);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 2}));
    drain();
    auto* player = top<PlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isSub);
    EXPECT_EQ(player->sourceVC, 1);
    EXPECT_EQ(player->userID, "6");
    EXPECT_EQ(player->chartName, "推荐员6");
    EXPECT_EQ(events().back(), "34");
}

TEST_F(RecommendedTest, UnfollowingOnAnOpenedPlayerPageShowsTheRowUnfollowedAndAFollowMarksIt) {
    signIn(21);
    // The stubbed profile says the player is followed, in step with the flag set on the list entry
    // below, so a tap on that page's button asks for an unfollow.
    server().route("GET", api("api/v1/users/6"),
                   uitest::Reply::json(R"({"status":1,"isFollow":1,"data":{"usersId":6,"userName":"推荐员6"}})"));
    server().route("POST", api("apis/user/unFollow"), uitest::Reply::json(R"({"status":1})"));
    open(false);
    std::get<FindPlayerModel>(list->RecommendMarr[5]).isFollow = 1;
    table().reloadData();
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 2}));
    drain();
    auto* player = top<PlayerViewController>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(advanceUntil([&] { return player->playerView() && player->playerView()->followBtn(); }));
    advance(1);
    uitest::tap(*player->playerView()->followBtn());
    // The list entry has to drop to 0 while the player page is still on top; the row's button is
    // looked at after the return.
    ASSERT_TRUE(advanceUntil([&] { return isFollow(list->RecommendMarr[5]) == 0; }));
    advance(3);
    nav->popViewController(false);
    drain();
    window->layoutIfNeeded();
    EXPECT_FALSE(followButton(2)->isSelected());

    // The notification names no player: the mark goes to the row opened last.
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChangeAttentionUI);
    EXPECT_EQ(isFollow(list->RecommendMarr[5]), 1);
    EXPECT_TRUE(followButton(2)->isSelected());
    // The entry before it stays unmarked, which shows that the post did not reach the neighbouring
    // row.
    EXPECT_EQ(isFollow(list->RecommendMarr[4]), 0);
}

}  // namespace
