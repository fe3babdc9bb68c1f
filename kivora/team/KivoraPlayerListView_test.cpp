#include "kivora/team/KivoraPlayerListView.h"

#include <gtest/gtest.h>

#include <map>

#include "kit/ImageManager.h"
#include "kit/PopupMenu.h"
#include "kit/ProgressOverlay.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamPageTesting.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/ModalAlert.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

using namespace teamtest;
using Strings = std::vector<std::string>;
constexpr const char* kMembership = "apis/team/manageTeamMember";

std::shared_ptr<ModelTeamPlayer> member(std::int64_t id, const std::string& name) {
    auto p = std::make_shared<ModelTeamPlayer>();
    p->usersId = id;
    p->userName = name;
    return p;
}

class MemberListTest : public TeamPageTest {
protected:
    // The viewer's session is stored, as the list reads the stored copy.
    void storedViewer(std::int64_t mainTeam, bool captain) {
        viewer(mainTeam, captain);
        CurrentUser::get()->save();
    }
    std::shared_ptr<KivoraPlayerListView> openList(std::int64_t type, std::int64_t team,
                                                   std::vector<std::shared_ptr<ModelTeamPlayer>> players) {
        list = ui::make<KivoraPlayerListView>(type);
        list->playerList = std::move(players);
        list->natitle = "大名单(" + std::to_string(list->playerList.size()) + ")";
        list->teamID = team;
        uitest::push(*nav, list);
        drain();
        return list;
    }
    bool press(const std::string& title) {
        const bool pressed = uitest::pressAlertButton(title);
        advance(ui::ModalAlert::kAnimationDuration + 0.05);
        drain();
        return pressed;
    }
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& p : list->playerList) out.push_back(p->usersId);
        return out;
    }
    void TearDown() override {
        list.reset();
        TeamPageTest::TearDown();
    }
    std::shared_ptr<KivoraPlayerListView> list;
};

TEST_F(MemberListTest, APlainListHasNoTitleRowsOrRequests) {
    list = ui::make<KivoraPlayerListView>();
    uitest::push(*nav, list);
    drain();
    EXPECT_EQ(list->playerListTableType(), 0);
    EXPECT_EQ(list->navigationItem().title(), "");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages().back(), "球队名单页面");
}

TEST_F(MemberListTest, RowsOfAnotherTeamIgnoreTaps) {
    storedViewer(8, true);
    for (std::int64_t type : {0, 1}) {
        SCOPED_TRACE(type);
        openList(type, kTeam, {member(21, "管理"), member(31, "甲")});
        ASSERT_TRUE(uitest::ListDriver::selectRow(*list->tableView(), {0, 1}));
        list->optionClicked(list->playerList[1]);
        drain();
        EXPECT_EQ(uitest::visibleAlert(), nullptr);
        EXPECT_FALSE(list->optionMenu());
        EXPECT_EQ(nav->viewControllers().back(), list);
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(MemberListTest, TypeOneHandsOverTheArmband) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* alert;
        const char* hud;
        bool backOnTeamPage;
    };
    const Case cases[] = {
        {"already captain", uitest::Reply::json(R"({"status":2,"msg":"x"})"), "该人已是队长无法移交袖标", nullptr, false},
        {"done", uitest::Reply::json(R"({"status":3})"), nullptr, "操作成功", true},
        {"other status", uitest::Reply::json(R"({"status":0,"msg":"x"})"), nullptr, "操作失败", false},
        {"dropped", uitest::Reply::dropped(), nullptr, "操作失败", false},
    };
    storedViewer(kTeam, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
        server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply("")));
        server().route("POST", api(kMembership), c.reply);
        open();
        const std::size_t loads = requestCount(TeamViewController::kTeamPath);
        openList(1, kTeam, {member(21, "管理"), member(31, "甲")});
        ASSERT_TRUE(uitest::ListDriver::selectRow(*list->tableView(), {0, 1}));
        drain();
        EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
        EXPECT_EQ(uitest::visibleAlertMessage(), "是否移交袖标给 甲 ?");
        EXPECT_EQ(uitest::visibleAlertButtons(), (Strings{"取消", "确定"}));
        ASSERT_TRUE(press("确定"));
        ASSERT_TRUE(runUntil([&] { return requestCount(kMembership) >= 1; }));
        for (const auto& r : server().requests())
            if (r.path == api(kMembership)) {
                EXPECT_EQ(r.formValue("operationType"), "11");
                EXPECT_EQ(r.formValue("teamId"), "7");
                EXPECT_EQ(r.formValue("userId"), "13");
                EXPECT_EQ(r.formValue("memberId"), "31");
            }
        if (c.alert) {
            ASSERT_TRUE(runUntil([&] { return uitest::visibleAlertMessage() == c.alert; }));
            EXPECT_FALSE(list->progressHud()->isShowing());
            EXPECT_EQ(uitest::visibleAlertButtons(), Strings{"确定"});
            press("确定");
        } else {
            ASSERT_TRUE(runUntil([&] { return list->progressHud()->labelText() == c.hud; }));
        }
        advance(0.6);
        drain();
        EXPECT_EQ(requestCount(kMembership), 1u);
        if (c.backOnTeamPage) {
            EXPECT_EQ(nav->viewControllers().back(), page);
            EXPECT_TRUE(runUntil([&] { return requestCount(TeamViewController::kTeamPath) > loads; })) << "the page reloads";
        } else {
            EXPECT_EQ(nav->viewControllers().back(), list);
            EXPECT_FALSE(list->progressHud()->isShowing());
        }
        while (nav->viewControllers().size() > 1) uitest::pop(*nav);
        drain();
    }
}

TEST_F(MemberListTest, TypeZeroRemovesAMemberOnlyWhenDone) {
    storedViewer(kTeam, true);
    // A refused removal keeps the row.
    server().route("POST", api(kMembership), uitest::Reply::json(R"({"status":-1,"msg":"不能踢出"})"));
    openList(0, kTeam, {member(13, "队长"), member(31, "甲"), member(32, "乙")});
    list->tableView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<KivoraPlayerTableCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->memberType(), 3);
    ASSERT_TRUE(row->optionArea()) << "the captain sees the option mark";
    uitest::tap(*row->optionArea());
    drain();
    ASSERT_TRUE(list->optionMenu() && list->optionMenu()->isShowing());
    EXPECT_EQ(list->optionMenu()->titles(), Strings{"踢出球队"});
    EXPECT_EQ(list->index(), 1);
    uitest::tap(*list->optionMenu()->itemButtons()[0]);
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "确定将 甲 移出球队?");
    press("确定");
    ASSERT_TRUE(runUntil([&] { return uitest::find(*list->view(), "不能踢出") != nullptr; }));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{13, 31, 32}));
    for (const auto& r : server().requests())
        if (r.path == api(kMembership)) {
            EXPECT_EQ(r.formValue("operationType"), "9");
            EXPECT_EQ(r.formValue("userId"), "31");
            EXPECT_EQ(r.formValue("memberId"), "31");
            EXPECT_EQ(r.formValue("type"), "3");
            EXPECT_EQ(r.formValue("state"), "1");
        }

    // Done after the list was reordered: the member is found by id, and the title counts what is left.
    server().route("POST", api(kMembership), uitest::Reply::json(R"({"status":0})"));
    list->optionClicked(list->playerList[2]);
    drain();
    EXPECT_EQ(list->index(), 2);
    uitest::tap(*list->optionMenu()->itemButtons()[0]);
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "确定将 乙 移出球队?");
    std::swap(list->playerList[1], list->playerList[2]);
    press("确定");
    ASSERT_TRUE(runUntil([&] { return list->playerList.size() == 2; }));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{13, 31}));
    EXPECT_EQ(list->navigationItem().title(), "大名单(2)");
}

TEST_F(MemberListTest, TheOptionMenuIsAnchoredToTheRowAndTheFirstMatch) {
    storedViewer(kTeam, true);
    std::vector<std::shared_ptr<ModelTeamPlayer>> many;
    for (int i = 0; i < 300; ++i) many.push_back(member(100 + i, "球员" + std::to_string(i)));
    many.push_back(member(105, "又一个"));
    openList(0, kTeam, many);
    list->tableView()->setContentOffset({0, 800});
    list->tableView()->layoutIfNeeded();
    EXPECT_LT(list->tableView()->visibleCells().size(), 20u) << "only the rows on screen are made";
    list->optionClicked(list->playerList.back());
    drain();
    EXPECT_EQ(list->index(), 5) << "a member listed twice is the first entry";
    ASSERT_TRUE(list->optionMenu());
    list->optionMenu()->dismiss();
}

TEST_F(MemberListTest, ABrokenAvatarIsAskedForOnceHoweverOftenItsRowComesBack) {
    storedViewer(kTeam, false);
    std::vector<std::shared_ptr<ModelTeamPlayer>> many;
    for (int i = 0; i < 60; ++i) {
        many.push_back(member(100 + i, "球员" + std::to_string(i)));
        many.back()->userImage = server().baseUrl() + "broken/" + std::to_string(100 + i) + ".png";
    }
    openList(0, kTeam, many);
    auto& table = *list->tableView();
    const double bottom = table.contentSize().height - table.bounds().height();
    ASSERT_GT(bottom, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (double y : {bottom / 2, bottom, bottom / 2, 0.0}) {
            table.setContentOffset({0, y});
            table.layoutIfNeeded();
            // Every load on screen has failed before the list moves on.
            ASSERT_TRUE(runUntil([] { return kit::ImageManager::shared().runningCount() == 0; }));
        }
    }
    std::map<std::string, int> asked;
    for (const auto& r : server().requests())
        if (r.path.rfind("/broken/", 0) == 0) ++asked[r.path];
    EXPECT_GE(asked.size(), 20u) << "the rows all along the list were shown";
    for (const auto& [path, times] : asked) EXPECT_EQ(times, 1) << path;
}

TEST_F(MemberListTest, TypeZeroOpensThePlayerPage) {
    storedViewer(kTeam, false);
    openList(0, kTeam, {member(13, "队长"), member(31, "甲")});
    ASSERT_TRUE(uitest::ListDriver::selectRow(*list->tableView(), {0, 1}));
    drain();
    auto player = std::dynamic_pointer_cast<PlayerViewController>(nav->viewControllers().back());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->userID, "31");
    EXPECT_TRUE(player->isSub);
}

TEST_F(MemberListTest, Picture) {
    storedViewer(kTeam, true);
    openList(1, kTeam, {member(21, "管理"), member(31, "甲"), member(32, "乙")});
    EXPECT_TRUE(widget::writeShot(window, "member-list-armband"));
}

}  // namespace
