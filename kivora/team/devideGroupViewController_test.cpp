/*
 * Runs the group list screen against scripted server replies and checks its rows, its requests,
 * its toasts and the records it passes to the picker and the editor. Replies are set before
 * open(), which shows the screen with fixed team and match ids; changing a route later decides
 * what the next read gets. Members travel as shared records: a tap in the picker turns an id
 * negative, and the editor takes the negative ones and turns them positive again, so the tests
 * compare pointers as well as ids. Tests move time on themselves where a toast or the closing
 * editor matters.
 */
#include "kivora/team/devideGroupViewController.h"

#include <chrono>

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/team/GroupListCell.h"
#include "kivora/team/GroupScreensTesting.h"
#include "kivora/team/editGroupViewController.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

using nlohmann::json;
using grouptest::group;
using grouptest::idsOf;
using grouptest::member;
using grouptest::toasts;

namespace {

// The order matters: the expected id lists and the row numbers tapped in the picker follow it, so
// row 1 is 1002.
const json kMembers = json::array({member(1001, "陈志远"), member(1002, "李明轩"), member(1003, "王浩然")});

}  // namespace

class GroupScreenTest : public grouptest::GroupScreensTest {
protected:
    // The ids go in before show(), because the requests sent on opening carry them. Routes must be
    // in place by then too, as the tests read groups and members straight after this call.
    std::shared_ptr<devideGroupViewController> open() {
        auto screen = ui::make<devideGroupViewController>();
        screen->teamID = 1;
        screen->matchID = 501;
        show(screen);
        return screen;
    }
    // Lays the table out first so that the rows have cells to ask for. A row whose cell is of
    // another class adds no title, so the result can be shorter than the row count.
    std::vector<std::string> rowTitles(devideGroupViewController& screen) {
        std::vector<std::string> titles;
        auto& table = *screen.groupTableView();
        table.layoutIfNeeded();
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
            if (auto cell = std::dynamic_pointer_cast<GroupListCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0))))
                titles.push_back(cell->titleLabel().text());
        return titles;
    }
    // A failed ASSERT here leaves this helper but not the calling test, which goes on with
    // whatever state the screen is in.
    void tapNew(devideGroupViewController& screen) {
        ASSERT_TRUE(uitest::tapBarButton(*nav, *screen.navigationItem().rightBarButtonItem()));
        drain();
    }
};

TEST_F(GroupScreenTest, RowsShowTheServersCountAndTheRequestsNameTeamMatchAndYear) {
    serveMembers(kMembers);
    // The count is the server's, whatever the items hold.
    serveGroups(json::array({group(-1, "默认分组", 3, {1001}), group(7, "前锋", 12, {1002, 1003})}));
    auto screen = open();

    EXPECT_EQ(screen->title(), "编辑分组");
    auto right = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->title(), "新建");
    // Group 7 carries two items but a count of 12, and the default group one item but a count of
    // 3, so a title computed from the items would fail here.
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"默认分组（3）", "前锋（12）"}));
    EXPECT_EQ(screen->groupTableView()->rectForRow(ui::IndexPath::forRow(1, 0)).size.height, 47);
    ASSERT_EQ(screen->groups().size(), 2u);
    ASSERT_EQ(screen->groups()[1]->groupItems.size(), 2u);
    EXPECT_EQ(screen->groups()[1]->groupItems[1].usersId, 1003);
    EXPECT_EQ(screen->groups()[1]->createTime, "2026-03-01 10:00:00");

    const auto lists = requestsTo("apis/team/group/list");
    // Opening reads the groups once and the members once. Later tests build their request counts
    // on this.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].queryValue("teamId"), "1");
    EXPECT_EQ(lists[0].queryValue("matchId"), "501");
    const auto liveness = requestsTo("apis/team/getLivenessByTeamId");
    ASSERT_EQ(liveness.size(), 1u);
    EXPECT_EQ(liveness[0].queryValue("teamId"), "1");
    // Computed from base::now() instead of written out, so the expectation moves on with the
    // calendar.
    const int year = base::Calendar().components(base::now()).year;
    EXPECT_EQ(liveness[0].queryValue("year"), std::to_string(year));
    EXPECT_EQ(idsOf(screen->members()), (std::vector<std::int64_t>{1001, 1002, 1003}));
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "group_list"));
}

// A reply that can't be read must not look like a team without groups. The failure takes one table
// row that shows the text, while an empty team has no rows and a face of its own.
TEST_F(GroupScreenTest, ABadGroupReplyShowsTheFailureNeverNoGroups) {
    serveMembers(kMembers);
    const char* const failed = ListLoader::kFailureText;
    // The expected text is the reply's own msg where it has one, otherwise kFailureText. The case
    // without a status carries a well-formed group and still counts as failed, so datas alone
    // doesn't make a success.
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        {"no reply", uitest::Reply::dropped(), failed},
        {"no status", uitest::Reply::json(json{{"msg", "x"}, {"datas", json::array({group(7, "前锋", 2, {})})}}.dump()),
         "x"},
        {"refused", uitest::Reply::json(R"({"status": -1, "msg": "没有权限", "datas": []})"), "没有权限"},
        {"datas not a list", uitest::Reply::json(R"({"status": 1, "datas": "前锋"})"), failed},
        {"datas an object", uitest::Reply::json(R"({"status": 1, "datas": {"groupId": 7}})"), failed},
        {"members of the wrong type", uitest::Reply::json(R"({"status": 1, "datas": [1, "前锋", null, [2]]})"), failed},
        {"not JSON", uitest::Reply::json("<html>维护中</html>"), failed},
        {"a JSON list", uitest::Reply::json("[1, 2]"), failed},
        {"an HTTP error", uitest::Reply::json("Internal Server Error", 500), failed},
    };
    // A new screen for each case starts without groups; one that had read some would keep them
    // after a failure, as the next test shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api("apis/team/group/list"), c.reply);
        auto screen = open();
        EXPECT_TRUE(screen->groups().empty());
        EXPECT_TRUE(screen->loader().showsFailureFace());
        // One row although groups() is empty: it is the row of the failure.
        EXPECT_EQ(screen->groupTableView()->numberOfRowsInSection(0), 1);
        screen->groupTableView()->layoutIfNeeded();
        EXPECT_TRUE(uitest::find(*screen->view(), c.text)) << c.text;
        uitest::pop(*nav);
    }
    // A list the reply leaves out is a team without groups.
    server().route("GET", api("apis/team/group/list"), uitest::Reply::json(R"({"status": 1})"));
    // With status 1 and no datas the read succeeds, hence zero rows here against the single row of
    // the failures above.
    auto screen = open();
    EXPECT_TRUE(screen->loader().showsEmptyFace());
    EXPECT_EQ(screen->groupTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(GroupScreenTest, AFailedReadOnComingBackKeepsTheGroupsShown) {
    serveMembers(kMembers);
    serveGroups(json::array({group(7, "前锋", 2, {1002, 1003})}));
    auto screen = open();
    ASSERT_EQ(rowTitles(*screen), (std::vector<std::string>{"前锋（2）"}));
    // Replaces the route served so far, so the first read gave one group and the next one fails.
    server().route("GET", api("apis/team/group/list"), uitest::Reply::json("<html>502</html>", 502));
    // Called directly to set off the read that coming back to the screen makes, without pushing
    // another screen.
    screen->viewWillAppear(false);
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"前锋（2）"}));
    EXPECT_TRUE(screen->loader().failed());
    // The rows stay in the table, so the failure is told by a toast instead of the failure face.
    EXPECT_EQ(toasts(*screen->view()), std::vector<std::string>{ListLoader::kFailureText});
    advance(2);
}

// Status 0 is accepted like 1. Of the three entries in datas the one without an id goes, and the
// one without a groupCount shows 0.
TEST_F(GroupScreenTest, AnyStatusButARefusalWithDatasGivesRowsAndWrongTypedItemsAreLeftOut) {
    serveMembers(kMembers);
    server().route("GET", api("apis/team/group/list"),
                   uitest::Reply::json(R"({"status": 0, "datas": [{"groupId": 7, "groupName": "后卫", "groupCount": 2,
                       "groupItems": [{"usersId": 1002}, 5, "x", {"usersId": "1003"}]}, {"groupName": null},
                       {"groupId": -1, "groupName": "默认"}]})"));
    auto screen = open();
    // A group without its id is left out; the default group's id is negative.
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"后卫（2）", "默认（0）"}));
    // Four items came in: 5 and "x" are dropped, and the id sent as the text "1003" is read as the
    // number 1003.
    ASSERT_EQ(screen->groups()[0]->groupItems.size(), 2u);
    EXPECT_EQ(screen->groups()[0]->groupItems[1].usersId, 1003);
}

TEST_F(GroupScreenTest, ComingBackFromTheEditorReadsTheGroupsAgain) {
    serveMembers(kMembers);
    serveGroups(json::array({group(7, "前锋", 2, {1002, 1003})}));
    answer("apis/team/group/update", "修改成功");
    auto screen = open();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*screen->groupTableView(), ui::IndexPath::forRow(0, 0)));
    uitest::settle(0.5);
    auto* editor = dynamic_cast<editGroupViewController*>(nav->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleStr, "前锋");
    EXPECT_EQ(editor->groupID, 7);
    EXPECT_EQ(editor->teamID, 1);
    EXPECT_FALSE(editor->isNew);
    // The same object, not an equal one: the editor works on the group as this screen lists it.
    EXPECT_EQ(editor->model, screen->groups()[0]);
    // The team's members of the year, the same records, not the group's items.
    ASSERT_EQ(editor->editAllArray.size(), 3u);
    EXPECT_EQ(editor->editAllArray[0], screen->members()[0]);
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1002, 1003}));

    // Set before the save, so that the read after the editor closes already finds the renamed
    // group and the new one.
    serveGroups(json::array({group(7, "锋线", 2, {1002, 1003}), group(8, "门将", 1, {1001})}));
    ASSERT_TRUE(uitest::tapBarButton(*nav, *editor->navigationItem().rightBarButtonItem()));
    EXPECT_EQ(requestsTo("apis/team/group/update").size(), 1u);
    // The reply's msg is short, so the editor closes 1.5 seconds after it; by then the list has
    // been read a second time.
    wait(1.5);
    ASSERT_EQ(nav->topViewController(), screen.get());
    EXPECT_EQ(requestsTo("apis/team/group/list").size(), 2u);
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"锋线（2）", "门将（1）"}));
}

TEST_F(GroupScreenTest, NewReloadsTheMembersSoEarlierMarksAreGone) {
    serveMembers(kMembers);
    serveGroups(json::array());
    auto screen = open();
    tapNew(*screen);
    auto* picker = screen->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isShown());
    // The picker hangs in the window itself, not in the screen's view.
    EXPECT_EQ(picker->memberBackView().superview(), window.get());
    ASSERT_EQ(picker->selectTableView().numberOfRowsInSection(0), 3);
    ASSERT_TRUE(uitest::ListDriver::selectRow(picker->selectTableView(), ui::IndexPath::forRow(1, 0)));
    // Copies the list but not the records, so the copy still shows what happens to their ids
    // later. The tap on row 1 turned 1002 into -1002.
    const auto marked = screen->members();
    EXPECT_EQ(idsOf(marked), (std::vector<std::int64_t>{1001, -1002, 1003}));

    ASSERT_NE(uitest::tap(picker->cancelButton()), nullptr);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(marked[1]->usersId, -1002) << "cancelling keeps the marks";

    tapNew(*screen);
    // One request from opening and one from each of the two taps on the button.
    EXPECT_EQ(requestsTo("apis/team/getLivenessByTeamId").size(), 3u);
    EXPECT_EQ(idsOf(screen->members()), (std::vector<std::int64_t>{1001, 1002, 1003}));
    // Compares pointers. The mark is gone because the record was replaced, not because its id was
    // turned back; the old record in the copy is still another object.
    EXPECT_NE(screen->members()[1], marked[1]) << "a new list of new records";
    // The picker made on the first tap is used again and must hold the new list.
    EXPECT_EQ(picker->members(), screen->members());
    EXPECT_TRUE(picker->isShown());
}

TEST_F(GroupScreenTest, ConfirmNeedsAMarkThenOpensTheEditorWithTheMarkedRecords) {
    serveMembers(kMembers);
    serveGroups(json::array());
    auto screen = open();
    tapNew(*screen);
    auto* picker = screen->picker();
    ASSERT_NE(picker, nullptr);

    ASSERT_NE(uitest::tap(picker->confirmButton()), nullptr);
    // The toast lies in the picker's own view, since the picker covers the screen.
    EXPECT_EQ(toasts(picker->memberBackView()), std::vector<std::string>{"您还没有选择球员"});
    EXPECT_TRUE(picker->isShown());
    EXPECT_EQ(nav->topViewController(), screen.get());
    // Moves time past the toast, which could otherwise take the touches meant for the picker.
    advance(2);

    ASSERT_TRUE(uitest::ListDriver::selectRow(picker->selectTableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(uitest::ListDriver::selectRow(picker->selectTableView(), ui::IndexPath::forRow(2, 0)));
    EXPECT_TRUE(widget::writeShot(window, "group_picker"));
    ASSERT_NE(uitest::tap(picker->confirmButton()), nullptr);
    uitest::settle(0.5);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(picker->backDisolveView().superview(), nullptr);
    auto* editor = dynamic_cast<editGroupViewController*>(nav->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isNew);
    EXPECT_EQ(editor->titleStr, "新建分组");
    EXPECT_EQ(editor->teamID, 1);
    // The editor gets the whole list of three, marked or not, and picks out the marked ones
    // itself.
    ASSERT_EQ(editor->temCreateGroupArray.size(), 3u);
    EXPECT_EQ(editor->temCreateGroupArray[2], screen->members()[2]);
    // The editor takes the marked records and unmarks them.
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1001, 1003}));
    // Index 1 in the editor is index 2 here, since the unmarked 1002 was skipped. Both lists point
    // at one record, so the editor's unmarking shows in this screen too.
    EXPECT_EQ(editor->temMemberDataArray()[1], screen->members()[2]);
}

TEST_F(GroupScreenTest, WithoutAMemberListNewSaysTheLoadFailedAndKeepsTheMembersRead) {
    for (const char* bad : {"<html></html>", R"({"status": -1, "msg": "没有权限"})", R"({"status": 1, "datas": "x"})"}) {
        SCOPED_TRACE(bad);
        server().route("GET", api("apis/team/getLivenessByTeamId"), uitest::Reply::json(bad));
        serveGroups(json::array({group(7, "前锋", 2, {1002})}));
        auto screen = open();
        tapNew(*screen);
        // Either no picker was made or it isn't shown; both are fine, as long as no empty list
        // comes up.
        EXPECT_TRUE(screen->picker() == nullptr || !screen->picker()->isShown()) << "no empty picker";
        const std::string text = screen->membersLoader().failureText();
        EXPECT_EQ(toasts(*screen->view()), std::vector<std::string>{text});
        // A failed load must not read like the reminder to choose a player, which would send the
        // user looking for a list that isn't there.
        EXPECT_NE(text, devideGroupViewController::kNoPlayerChosen);
        advance(2);
        uitest::pop(*nav);
    }
    // A failed reload on 新建 keeps the members read before.
    serveMembers(kMembers);
    auto screen = open();
    ASSERT_EQ(screen->members().size(), 3u);
    // Set after opening, so the first read succeeded and just the reload fails.
    server().route("GET", api("apis/team/getLivenessByTeamId"), uitest::Reply::dropped());
    tapNew(*screen);
    EXPECT_EQ(idsOf(screen->members()), (std::vector<std::int64_t>{1001, 1002, 1003}));
    advance(2);
}
