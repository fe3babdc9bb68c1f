/*
 * Drives the manager chooser the way a captain would, from the team page through a tapped row and
 * the confirmation to the reply. The fixture serves canned replies, opens the chooser and records
 * what is sent, while the tests move the clock by hand to check what is on screen at a given
 * moment. They cover the list and its layout, the confirmation, the outcome of each kind of reply,
 * and a back tap just before the screen closes itself.
 */
#include "kivora/team/KivoraMangerChooseViewController.h"

#include "kit/ProgressOverlay.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/team/TeamPageTesting.h"
#include "kivora/team/TeamViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ModalAlert.h"
#include "ui/TableView.h"

namespace teamtest {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kMembership = "apis/team/manageTeamMember";

class ManagerChooserTest : public TeamPageTest {
protected:
    // Pushed from the team page's empty manager slot, as the captain's edit mode does.
    KivoraMangerChooseViewController& openChooser(const std::string& reply = teamReply(1)) {
        // Routed before open(), so that the team page finds its reply when it loads.
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(reply));
        open();
        page->managerDeleteBtnClicked(0);
        drain();
        advance(1);
        drain();
        chooser = std::dynamic_pointer_cast<KivoraMangerChooseViewController>(nav->viewControllers().back());
        EXPECT_TRUE(chooser);
        return *chooser;
    }
    // Returns whether a button with that title was there to press. The clock then moves slightly
    // past the alert's animation, so the next step does not meet an alert that is still leaving.
    bool press(const std::string& title) {
        const bool pressed = uitest::pressAlertButton(title);
        advance(ui::ModalAlert::kAnimationDuration + 0.05);
        drain();
        return pressed;
    }
    // Filtered by path, because the team page's own loading is recorded by the same server.
    std::vector<uitest::RecordedRequest> appointments() {
        std::vector<uitest::RecordedRequest> out;
        for (const auto& r : server().requests())
            if (r.path == api(kMembership)) out.push_back(r);
        return out;
    }
    // Taps row `row`, confirms and waits for the reply.
    void appoint(int row) {
        ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), ui::IndexPath::forRow(row, 0)));
        drain();
        // Pressed without moving the clock, so the half second starts at the reply.
        ASSERT_TRUE(uitest::pressAlertButton("确定"));
        // Ends as soon as the request is recorded. What the reply brings up, an overlay text or an
        // alert, has to be awaited by the caller.
        ASSERT_TRUE(runUntil([&] { return !appointments().empty(); }));
    }
    void TearDown() override {
        // Lets delayed work such as the closing timer run out while the fixture still stands,
        // before the chooser is released.
        advance(5);
        chooser.reset();
        TeamPageTest::TearDown();
    }
    // A strong reference, so the chooser outlives its removal from the navigation stack and can
    // still be compared and read.
    std::shared_ptr<KivoraMangerChooseViewController> chooser;
};

TEST_F(ManagerChooserTest, ListsThePlainMembersUnderTheTwoLines) {
    auto& c = openChooser();
    EXPECT_EQ(c.navigationItem().title(), "选择管理员");
    EXPECT_EQ(c.firstLine()->text(), "管理员有比赛的创建,编辑和球员签到权限,可在球");
    EXPECT_EQ(c.secondLine()->text(), "队日常管理中为队长分担不少工作哦。");
    EXPECT_EQ(c.firstLine()->frame(), (ui::Rect{0, 10, 375, 25}));
    EXPECT_EQ(c.secondLine()->frame(), (ui::Rect{0, 35, 375, 25}));
    EXPECT_EQ(c.tableView()->frame().minY(), 70);
    ASSERT_EQ(c.tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(c.heightForRow(*c.tableView(), ui::IndexPath::forRow(0, 0)), 70);
    // Row 1 is asked for twice to show that two separate cells come back.
    auto first = c.cellForRow(*c.tableView(), ui::IndexPath::forRow(1, 0));
    auto again = c.cellForRow(*c.tableView(), ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(std::dynamic_pointer_cast<KivoraPlayerTableCell>(first));
    EXPECT_NE(first, again) << "rows are never reused";
    EXPECT_TRUE(uitest::ListDriver::findCell(*c.tableView(), "乙"));
    widget::writeShot(nav->view(), "manager-chooser");

    // An empty list shows only the two lines.
    uitest::pop(*nav);
    drain();
    advance(1);
    // With no members in the reply the chooser still opens, just without rows; the leader, 13, is
    // not offered.
    auto& empty = openChooser(
        R"({"status":0,"teamInfo":{"teamId":7},"leader":{"usersId":13},"admins":[],"members":[],"myState":1})");
    EXPECT_EQ(empty.tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(empty.firstLine() && empty.secondLine());
}

TEST_F(ManagerChooserTest, TheConfirmationNamesTheTappedMemberAndCancelSendsNothing) {
    auto& c = openChooser();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*c.tableView(), ui::IndexPath::forRow(1, 0)));
    drain();
    EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
    EXPECT_EQ(uitest::visibleAlertMessage(), "是否将 乙 任命为管理员？");
    EXPECT_EQ(uitest::visibleAlertButtons(), (Strings{"取消", "确定"}));
    ASSERT_TRUE(c.selectedUser());
    // Row 1 is member 32, the "乙" named in the message, so the text and the stored selection
    // agree.
    EXPECT_EQ(c.selectedUser()->usersId, 32);
    ASSERT_TRUE(press("取消"));
    advance(1);
    EXPECT_TRUE(appointments().empty());
    // After a cancel the chooser is still on top, ready for another tap.
    EXPECT_EQ(nav->viewControllers().back(), chooser);
}

TEST_F(ManagerChooserTest, EachReplyHasItsOutcome) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* alert;  // the fixed alert, or nullptr
        const char* hud;
        bool closes;
    };
    // Exactly one of alert and hud is set in each case. The first reply carries its own msg, yet
    // the fixed text is expected, which shows that the server's words are not passed on. Status 3
    // is the one reply that closes the screen.
    const Case cases[] = {
        {"already a manager", uitest::Reply::json(R"({"status":2,"msg":"服务器的话"})"), "该人已是管理员无法再次任命",
         nullptr, false},
        {"appointed", uitest::Reply::json(R"({"status":3})"), nullptr, "操作成功", true},
        {"another status", uitest::Reply::json(R"({"status":0})"), nullptr, "操作失败", false},
        {"unreadable", uitest::Reply::json(R"({"status":)"), nullptr, "操作失败", false},
        {"dropped", uitest::Reply::dropped(), nullptr, "操作失败", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared server, so front() below is this case's request and not
        // the one before. The route is set again for the same reason.
        server().clear();
        server().route("POST", api(kMembership), c.reply);
        openChooser();
        appoint(0);
        const auto sent = appointments().front();
        EXPECT_EQ(sent.formValue("operationType"), "12");
        EXPECT_EQ(sent.formValue("teamId"), "7");
        // userId is the acting captain, 13, and memberId the member in row 0, 31.
        EXPECT_EQ(sent.formValue("userId"), "13");
        EXPECT_EQ(sent.formValue("memberId"), "31");
        if (c.alert) {
            // Shown once the confirmation has left.
            ASSERT_TRUE(advanceUntil([&] { return uitest::visibleAlertMessage() == c.alert; }, 2));
            EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
            EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
            EXPECT_EQ(uitest::visibleAlertButtons(), Strings{"确定"});
            press("确定");
        } else {
            ASSERT_TRUE(runUntil([&] { return chooser->progressHud()->labelText() == c.hud; }));
        }
        if (c.closes) {
            // 0.45 seconds after the reply is still short of the 0.5 delay. The next 0.5 brings
            // the total to 0.95, past it, and the further second lets the pop's animation finish.
            advance(0.45);
            drain();
            EXPECT_EQ(nav->viewControllers().back(), chooser) << "not before half a second";
        }
        advance(0.5);
        drain();
        advance(1);
        // Checks both directions at once: a success must have left the chooser, and the other
        // replies must not have.
        EXPECT_EQ(nav->viewControllers().back() != chooser, c.closes);
        if (c.closes) { EXPECT_EQ(nav->viewControllers().back(), page) << "the team page stays"; }
        while (nav->viewControllers().size() > 1) uitest::pop(*nav);
        drain();
        advance(1);
    }
}

TEST_F(ManagerChooserTest, ABackTapInsideTheHalfSecondLeavesTheTeamPage) {
    server().route("POST", api(kMembership), uitest::Reply::json(R"({"status":3})"));
    openChooser();
    appoint(0);
    ASSERT_TRUE(runUntil([&] { return chooser->progressHud()->labelText() == "操作成功"; }));
    // Popped before the closing timer fires. The fixture still holds the chooser, so the timer
    // finds it alive and has to notice by itself that it is no longer on top.
    uitest::pop(*nav);
    advance(1);
    drain();
    advance(1);
    // A second pop would have removed the team page and left fewer than two controllers.
    ASSERT_GE(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers().back(), page);
}

}  // namespace
}  // namespace teamtest
