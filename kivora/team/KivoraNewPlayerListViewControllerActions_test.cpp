/*
 * Checks the roster's row menu, kick, hand-over and jersey save against a scripted server, by
 * tapping and typing as a user would. Tests that reach the server set its reply first, then open
 * the roster, act, and look for the request and its effect. What was sent is read back from the
 * recorded form values; the outcome is read from the list, the title, the overlay, alerts and
 * toasts. Table-driven tests open and pop the screen for each case while the record of requests
 * keeps growing, so they compare counts before and after.
 */
#include "kit/PopupMenu.h"
#include "kit/ProgressOverlay.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/team/RosterTesting.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace rostertest {
namespace {

using Page = KivoraNewPlayerListViewController::Page;

// Joins the ids in list order, so that one string comparison such as "104,13,105" checks both
// membership and order. Entries must not be null.
std::string ids(const KivoraNewPlayerListViewController::Members& list) {
    std::string out;
    for (const auto& m : list) out += (out.empty() ? "" : ",") + std::to_string(m->usersId);
    return out;
}

// Adds a long list and the menu-and-confirm steps to the shared roster fixture.
class RosterActionsTest : public RosterTest {
protected:
    // Twelve entries: the viewer captain first.
    static KivoraNewPlayerListViewController::Members twelve() {
        KivoraNewPlayerListViewController::Members list{member(kViewer, "队长", true)};
        // Member 100 + i sits at position i with number 20 - i, so the numbers fall from 19 to 9
        // as the positions rise. An ascending sort therefore turns these eleven around.
        for (int i = 1; i < 12; ++i) list.push_back(member(100 + i, "队员" + std::to_string(i), false, false, 20 - i));
        return list;
    }
    // Opens the menu of the member `id` and confirms `item`.
    void act(std::int64_t id, const char* item) {
        // Looked up by id, so a case still finds its member if the order of the list changes. A
        // failed ASSERT leaves only this helper; the calling test runs on.
        const int at = roster->getCellIndexInListWithId(id);
        ASSERT_GE(at, 0);
        roster->optionClicked(roster->playerList[at]);
        ASSERT_TRUE(roster->menu() && roster->menu()->isShowing());
        ASSERT_TRUE(uitest::tap(*uitest::find(*roster->menu(), item)));
        ASSERT_TRUE(uitest::pressAlertButton("确定"));
    }
    // Counts what the server has recorded so far, earlier cases of the same test included, so
    // callers take a value before acting and wait for it to grow.
    std::size_t membershipRequests() { return requestsTo(kMembershipPath).size(); }
};

TEST_F(RosterActionsTest, TheMenuSitsByTheRowOnAScrolledTableAndNotForAStranger) {
    open(twelve());
    ASSERT_EQ(identity(), "1");
    auto* table = roster->tableView(Page::Roster);
    // Scrolled so that a row's place in the content and its place on screen differ by 140. On an
    // unscrolled table, a menu that ignored the offset would still look right.
    uitest::ListDriver::scrollTo(*table, {0, 140});
    roster->view()->layoutIfNeeded();
    auto row = uitest::ListDriver::findCell(*table, "队员5");
    ASSERT_TRUE(row);
    auto* option = std::dynamic_pointer_cast<PlayerListCell>(row)->optionButton();
    ASSERT_TRUE(option);
    ASSERT_TRUE(uitest::tap(*option));
    ASSERT_TRUE(roster->menu() && roster->menu()->isShowing());
    // The fifth member after the captain is at position 5, counted from 0.
    EXPECT_EQ(roster->index(), 5);
    // The menu opens by the row that was tapped, wherever the table was scrolled.
    const ui::Rect box = roster->menu()->menuBox().convertRectTo(roster->menu()->menuBox().bounds(), nullptr);
    // Both boxes are converted to the same outer coordinates before they are compared. The
    // tolerance of a row's height plus 60 lets the menu open a little above or below the row.
    const ui::Rect rowOnScreen = row->convertRectTo(row->bounds(), nullptr);
    EXPECT_LT(std::abs(box.minY() - rowOnScreen.minY()), rowOnScreen.height() + 60) << box << " " << rowOnScreen;
    EXPECT_EQ(roster->menu()->titles(), (std::vector<std::string>{"踢出球队", "移交队长袖标"}));
    roster->menu()->dismiss();

    // No own option button, and nothing for a member gone from the list.
    EXPECT_FALSE(cell(Page::Roster, 0)->optionButton());
    // Id 999 is not in the list, so the call must return before it builds a menu: the same
    // dismissed one stays in place.
    auto stranger = member(999, "外人");
    const auto before = roster->menu();
    roster->optionClicked(stranger);
    EXPECT_EQ(roster->menu(), before);
    EXPECT_FALSE(before->isShowing());
}

TEST_F(RosterActionsTest, AKickRemovesTheMemberWhenDone) {
    // The roster is of team 7 while the viewer's main team is another.
    auto main = std::make_shared<ModelTeam>();
    // Team 99 is there to be wrong: the request has to carry 7, the team of the open roster.
    main->teamId = 99;
    viewer->setTeamUserBelongToMainTeamInstance(main);
    server().route("POST", api(kMembershipPath), uitest::Reply::json(R"({"status":0,"msg":"ok"})"));
    open(twelve());
    act(105, "踢出球队");
    // The answered question is gone and a successful kick brings up no second alert.
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    ASSERT_TRUE(runUntil([&] { return roster->playerList.size() == 11; }));
    EXPECT_EQ(roster->getCellIndexInListWithId(105), -1);
    EXPECT_EQ(roster->title(), "大名单(11)");
    EXPECT_EQ(roster->tableView(Page::Roster)->numberOfRowsInSection(0), 11);
    const auto sent = requestsTo(kMembershipPath).back();
    EXPECT_EQ(sent.formValue("teamId"), "7");
    // The kicked member's id travels in both userId and memberId; the viewer's id is in neither.
    EXPECT_EQ(sent.formValue("userId"), "105");
    EXPECT_EQ(sent.formValue("memberId"), "105");
    EXPECT_EQ(sent.formValue("type"), "3");
    EXPECT_EQ(sent.formValue("state"), "1");
    EXPECT_EQ(sent.formValue("operationType"), "9");
}

// The kicked member has to be found by id once the answer arrives, not by the position it had when
// the menu opened.
TEST_F(RosterActionsTest, AKickDoneAfterAResortRemovesTheRightMember) {
    auto reply = uitest::Reply::json(R"({"status":0})");
    // The delay holds the answer back long enough for the sort below to come first.
    reply.delay = std::chrono::milliseconds(300);
    server().route("POST", api(kMembershipPath), reply);
    open(twelve());
    act(103, "踢出球队");
    roster->sortColumn(1);  // jersey numbers ascending: the order changes while the kick runs
    // Makes sure the sort really moved the member. With the viewer first, as the last check
    // expects, 103 (number 17) goes to position 9 and 109 (number 11) takes position 3, so erasing
    // by the old position would remove 109.
    ASSERT_NE(roster->getCellIndexInListWithId(103), 3);
    ASSERT_TRUE(runUntil([&] { return roster->playerList.size() == 11; }));
    EXPECT_EQ(roster->getCellIndexInListWithId(103), -1);
    EXPECT_EQ(roster->getCellIndexInListWithId(kViewer), 0) << ids(roster->playerList);
}

// A refusal shows the server's text or the general failure text, and a dropped connection shows
// nothing. In all four cases the list and title keep twelve.
TEST_F(RosterActionsTest, ARefusedOrDroppedKickKeepsTheRow) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;  // null: nothing shown
    } cases[] = {
        {"refused with a text", uitest::Reply::json(R"({"status":-1,"msg":"不能踢出自己"})"), "不能踢出自己"},
        {"refused without one", uitest::Reply::json(R"({"status":-3})"), "操作失败"},
        {"not JSON", uitest::Reply::json("oops"), "操作失败"},
        {"dropped", uitest::Reply::dropped(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(kMembershipPath), c.reply);
        open(twelve());
        const auto before = membershipRequests();
        act(104, "踢出球队");
        ASSERT_TRUE(runUntil([&] { return membershipRequests() > before; }));
        if (c.toast) {
            ASSERT_TRUE(runUntil([&] { return uitest::find(*roster->view(), c.toast) != nullptr; }));
        } else {
            // The condition never holds, so this simply runs for 0.3 seconds and gives an unwanted
            // toast time to appear before its absence is checked.
            runUntil([] { return false; }, 0.3);
            EXPECT_EQ(uitest::find(*roster->view(), "操作失败"), nullptr);
        }
        EXPECT_EQ(roster->playerList.size(), 12u);
        EXPECT_EQ(roster->title(), "大名单(12)");
        // Time moves on and the screen is popped, so the next case does not find this one's toast.
        advance(5);
        uitest::pop(*nav);
        drain();
    }
}

// Success is status 3 for a hand-over, and status 0, which completes a kick, counts as a failure
// here. Status 2 brings an alert.
TEST_F(RosterActionsTest, HandOverReadsItsStatus) {
    // The team after the hand-over: 104 leads and the viewer, 13, is now an administrator.
    const std::string refreshed =
        R"({"status":0,"teamInfo":{"teamId":7},"leader":{"usersId":104,"userName":"新队长","isCaptain":true},)"
        R"("admins":[{"usersId":13,"userName":"队长","isAdmin":true}],"members":[{"usersId":105,"userName":"乙"}]})";
    struct Case {
        const char* name;
        const char* reply;
        bool alert;
        bool refresh;
        const char* hudText;
    } cases[] = {
        {"already captain", R"({"status":2,"msg":"服务器的话"})", true, false, nullptr},
        {"done", R"({"status":3})", false, true, "操作成功"},
        {"another status", R"({"status":0,"msg":"x"})", false, false, "操作失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(kMembershipPath), uitest::Reply::json(c.reply));
        server().route("GET", api("apis/team/getTeamInfoById"), uitest::Reply::json(refreshed));
        open(twelve());
        const auto refreshesBefore = requestsTo("apis/team/getTeamInfoById").size();
        const auto before = membershipRequests();
        act(104, "移交队长袖标");
        // Checked straight after the confirmation, before any reply is waited for: the overlay is
        // up from the moment the request is sent.
        EXPECT_EQ(roster->progressHud()->labelText(), "正在处理");
        ASSERT_TRUE(runUntil([&] { return membershipRequests() > before; }));
        const auto sent = requestsTo(kMembershipPath).back();
        EXPECT_EQ(sent.formValue("operationType"), "11");
        EXPECT_EQ(sent.formValue("teamId"), "7");
        EXPECT_EQ(sent.formValue("memberId"), "104");
        if (c.alert) {
            // The alert has a fixed text of its own; the msg in the reply must not show up.
            ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlertMessage() == "该人已是队长无法移交袖标"; }));
            EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
            EXPECT_EQ(uitest::visibleAlertMessage(), "该人已是队长无法移交袖标");
            EXPECT_TRUE(uitest::pressAlertButton("确定"));
        }
        if (c.refresh) {
            ASSERT_TRUE(runUntil([&] { return ids(roster->playerList) == "104,13,105"; }));
            // The refreshed flags make the viewer role 2, so the option buttons of a captain must
            // be gone from the rebuilt rows.
            EXPECT_EQ(identity(), "2");
            auto own = cell(Page::Roster, 1);
            EXPECT_FALSE(own->optionButton());
            EXPECT_FALSE(cell(Page::Roster, 2)->optionButton());
            EXPECT_TRUE(cell(Page::Roster, 2)->numberField()->isEnabled()) << "an administrator edits every number";
        } else {
            // Waits until the overlay is down, then checks that no refresh was sent and the old
            // list still stands.
            advanceUntil([&] { return !roster->progressHud()->isShowing(); });
            EXPECT_EQ(requestsTo("apis/team/getTeamInfoById").size(), refreshesBefore);
            EXPECT_EQ(roster->playerList.size(), 12u);
            if (c.hudText) { EXPECT_EQ(roster->progressHud()->labelText(), c.hudText); }
        }
        advance(2);
        uitest::pop(*nav);
        drain();
    }
}

// Each case edits the viewer's number, 10, and ends the editing. A failed save leaves the typed
// text in the field while the member keeps 10.
TEST_F(RosterActionsTest, JerseyNumbersAreSavedFromTheRow) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        int backspaces;
        const char* typed;
        const char* sent;
        bool saved;
        const char* shown;
    } cases[] = {
        {"accepted", uitest::Reply::json(R"({"status":0})"), 2, "07", "7", true, "7"},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"号码已被占用"})"), 2, "5", "5", false, "5"},
        {"no status", uitest::Reply::json(R"({"msg":"?"})"), 2, "8", "8", false, "8"},
        {"HTTP error", uitest::Reply::json(R"({"status":0})", 500), 2, "8", "8", false, "8"},
        {"dropped", uitest::Reply::dropped(), 2, "8", "8", false, "8"},
        {"emptied sends 0", uitest::Reply::json(R"({"status":0})"), 2, "", "0", true, "0"},
        {"unchanged still sends", uitest::Reply::json(R"({"status":0})"), 0, "", "10", true, "10"},
        {"longer than two is refused", uitest::Reply::json(R"({"status":0})"), 2, "123", "12", true, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(kJerseyPath), c.reply);
        open();
        auto row = cell(Page::Roster, 0);  // the viewer's own row, number 10
        row->setFrame({0, 0, row->frame().width(), row->frame().height()});
        // The row goes into the window so that focus and typing reach its field; it is taken out
        // again at the end of the case.
        window->addSubview(row);
        ui::TextField& field = *row->numberField();
        ASSERT_TRUE(field.isEnabled());
        ASSERT_TRUE(uitest::focus(field));
        // Puts the caret after the last digit, so two backspaces clear the 10.
        field.setSelectedRange({field.text().size(), 0});
        if (c.backspaces) uitest::deleteBackward(field, c.backspaces);
        uitest::type(field, c.typed);
        const auto before = requestsTo(kJerseyPath).size();
        ASSERT_TRUE(uitest::endEditing(field));
        // No waiting is needed: the save blocks until its reply or failure, so the request is on
        // record when editing has ended.
        ASSERT_EQ(requestsTo(kJerseyPath).size(), before + 1) << "sent once, however the connection ends";
        const auto sent = requestsTo(kJerseyPath).back();
        EXPECT_EQ(sent.formValue("jerseyNumber"), c.sent);
        EXPECT_EQ(sent.formValue("usersId"), "13");
        EXPECT_EQ(sent.formValue("teamId"), "7");
        EXPECT_EQ(field.text(), c.shown);
        // For "07" the member ends up with 7; after a refusal it still has 10, whatever the field
        // shows.
        EXPECT_EQ(roster->playerList[0]->jerseyNumber, c.saved ? std::stoll(c.sent) : 10);
        EXPECT_TRUE(uitest::find(*roster->view(), c.saved ? "编辑成功" : "编辑失败"));
        row->removeFromSuperview();
        advance(5);
        uitest::pop(*nav);
        drain();
    }
}

}  // namespace
}  // namespace rostertest
