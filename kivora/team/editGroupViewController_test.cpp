/*
 * Opens the group editor directly, without the group screen, and checks what it shows, what it
 * sends and when it closes. The helpers fill the entry fields, then work the real controls: rows
 * are removed and added by touch, and the request's form values are read back from the test
 * server. Records are shared between a test and the editor, so changes of sign show on both sides.
 * Toasts and the timed close run on the test's clock, which is why the tests move time on before
 * they touch a row again or look at the navigation stack.
 */
#include "kivora/team/editGroupViewController.h"

#include <gtest/gtest.h>

#include "kivora/model/GroupRecords.h"
#include "kivora/team/GroupScreensTesting.h"
#include "kivora/team/editMemberCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

using grouptest::idsOf;
using grouptest::record;
using grouptest::toasts;

namespace {

using Members = editGroupViewController::Members;

// Keeps the sign it is given, so -2 makes a record that already carries the picker's mark. Rows
// are later found by names such as 球员2, whatever the sign.
Members teamOf(const std::vector<std::int64_t>& ids) {
    Members list;
    for (auto id : ids) list.push_back(record(id));
    return list;
}

// The items carry nothing but an id, which is enough because the editor matches them with the
// team's records by id and takes the rest from those.
std::shared_ptr<groupModel> groupOf(std::int64_t id, const std::string& name, const std::vector<std::int64_t>& ids) {
    auto g = std::make_shared<groupModel>();
    g->groupId = id;
    g->groupName = name;
    g->groupCount = static_cast<std::int32_t>(ids.size());
    for (auto m : ids) {
        memberModel item;
        item.usersId = m;
        g->groupItems.push_back(item);
    }
    return g;
}

}  // namespace

// Opens the editor in either mode and offers the touches a user would make. The helpers that use
// ASSERT return early on a failure, but the calling test goes on.
class GroupEditorTest : public grouptest::GroupScreensTest {
protected:
    // The group's items and the team are given separately, so a test can have a group member who
    // is missing from the team. Everything is set before show(), where the editor reads it.
    std::shared_ptr<editGroupViewController> openExisting(std::int64_t groupId, const std::vector<std::int64_t>& items,
                                                          const Members& team) {
        auto editor = ui::make<editGroupViewController>();
        editor->titleStr = "前锋";
        editor->model = groupOf(groupId, "前锋", items);
        editor->teamID = 1;
        editor->groupID = groupId;
        editor->editAllArray = team;
        show(editor);
        return editor;
    }
    // groupID stays 0 and there is no model, as for a group that doesn't exist yet. Only members
    // given with a negative id end up in the editor's list.
    std::shared_ptr<editGroupViewController> openNew(const Members& team) {
        auto editor = ui::make<editGroupViewController>();
        editor->titleStr = "新建分组";
        editor->teamID = 1;
        editor->isNew = true;
        editor->temCreateGroupArray = team;
        show(editor);
        return editor;
    }
    void pressSave(editGroupViewController& editor) {
        ASSERT_TRUE(uitest::tapBarButton(*nav, *editor.navigationItem().rightBarButtonItem()));
        drain();
    }
    // The "删除" of the row showing `name`.
    bool removeRow(editGroupViewController& editor, const std::string& name) {
        // Brings the cells up to date after an earlier removal or addition, so the row is looked
        // up in the current list.
        editor.memberTableView().layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<editMemberCell>(uitest::ListDriver::findCell(editor.memberTableView(), name));
        // False stands both for a row that isn't there and for a touch that landed on something
        // else, so callers must check the result.
        if (!cell) return false;
        // Through hit testing: a toast over the list takes the touch.
        for (ui::View* hit = uitest::tap(cell->deleteButton()); hit; hit = hit->superview())
            if (hit == &cell->deleteButton()) return true;
        return false;
    }
    // "新增", a tap on each candidate named, "确定".
    void addRows(editGroupViewController& editor, const std::vector<std::string>& names) {
        ASSERT_NE(uitest::tap(editor.addButton()), nullptr);
        auto* picker = editor.picker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isShown());
        // A tap marks the candidate by turning its id negative, so naming one twice would not
        // choose it twice.
        for (const auto& name : names) {
            picker->selectTableView().layoutIfNeeded();
            auto cell = uitest::ListDriver::findCell(picker->selectTableView(), name);
            ASSERT_NE(cell, nullptr) << name;
            ASSERT_NE(uitest::tap(*cell), nullptr);
        }
        ASSERT_NE(uitest::tap(picker->confirmButton()), nullptr);
        EXPECT_FALSE(picker->isShown());
    }
    void rename(editGroupViewController& editor, const std::string& name) {
        // Emptied first, so that the field ends up with the new name alone, typed as a user would
        // type it.
        editor.nameTextField().setText("");
        ASSERT_TRUE(uitest::type(editor.nameTextField(), name));
    }
};

TEST_F(GroupEditorTest, TheUpdateNamesTheRemovedAndAddedIdsAsTheyDifferFromTheLoadedMembers) {
    // Actions run in the order listed, and each addition opens the picker anew, so the order of
    // added ids follows the actions.
    struct Action {
        bool add;  // else remove
        std::string name;
    };
    // In the last case the team {3, 1, -2, 5, 4} and the items {1, 2, 3} load as 3, 1, -2.
    // Removing 3 and then 2 sends "3,2" in loaded order with the mark stripped, and picking 5 and
    // then 4 sends "5,4". Member 9 of the case before it has no team record, is never loaded and
    // so can't be reported as removed.
    const struct {
        const char* name;
        std::vector<std::int64_t> team, items;
        std::vector<Action> actions;
        const char* removed;  // nullptr: the key is not sent
        const char* added;
    } cases[] = {
        {"one removed", {1, 2, 3}, {1, 2}, {{false, "球员2"}}, "2", nullptr},
        {"one added", {1, 2, 3}, {1, 2}, {{true, "球员3"}}, nullptr, "3"},
        {"both", {1, 2, 3, 4}, {1, 2}, {{false, "球员1"}, {true, "球员4"}, {true, "球员3"}}, "1", "4,3"},
        {"removed and added back", {1, 2, 3}, {1, 2}, {{false, "球员2"}, {true, "球员2"}}, nullptr, nullptr},
        {"unchanged", {1, 2, 3}, {1, 2}, {}, nullptr, nullptr},
        {"a group member missing from the team list stays untouched", {1, 2, 3}, {1, 2, 9}, {{false, "球员1"}}, "1",
         nullptr},
        {"team-list order, absolute ids", {3, 1, -2, 5, 4}, {1, 2, 3}, {{false, "球员3"}, {false, "球员2"},
                                                                        {true, "球员5"}, {true, "球员4"}},
         "3,2", "5,4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's requests, so the count of one below is this case's own.
        server().clear();
        answer("apis/team/group/update", "修改成功");
        auto editor = openExisting(7, c.items, teamOf(c.team));
        for (const auto& a : c.actions) {
            // One name per visit to the picker. Naming 4 and 3 in a single visit would add them in
            // candidate order, as 3, 4, and the "both" case expects "4,3".
            if (a.add) addRows(*editor, {a.name});
            else EXPECT_TRUE(removeRow(*editor, a.name)) << a.name;
        }
        pressSave(*editor);
        const auto sent = requestsTo("apis/team/group/update");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].formValue("teamId"), "1");
        EXPECT_EQ(sent[0].formValue("groupId"), "7");
        EXPECT_EQ(sent[0].formValue("groupName"), "前锋");
        // Looks for the key itself: with nothing removed it must be absent, not sent with an empty
        // value.
        EXPECT_EQ(hasFormKey(sent[0], "userIds4Delete"), c.removed != nullptr);
        EXPECT_EQ(hasFormKey(sent[0], "userIds4Add"), c.added != nullptr);
        if (c.removed) { EXPECT_EQ(sent[0].formValue("userIds4Delete"), c.removed); }
        if (c.added) { EXPECT_EQ(sent[0].formValue("userIds4Add"), c.added); }
        // The reply's msg is short, so the editor is gone after 1.5 seconds.
        wait(1.5);
        EXPECT_NE(nav->topViewController(), editor.get());
    }
}

TEST_F(GroupEditorTest, EditingShowsTheGroupsMembersInTeamOrderAndRecomputesOnEverySave) {
    // The first save gets no answer, so the editor stays for a second one.
    server().route("POST", api("apis/team/group/update"), uitest::Reply::dropped());
    auto team = teamOf({4, 2, 9, 1});
    // The team order decides: 2 stands before 1 in the team although the group names 1 first, and
    // 5 is missing because the team has no such member.
    auto editor = openExisting(7, {1, 2, 5}, team);
    EXPECT_EQ(editor->title(), "前锋");
    EXPECT_EQ(editor->nameTextField().text(), "前锋");
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(editor->temMemberDataArray()[0], team[1]) << "the records themselves";
    EXPECT_EQ(idsOf(editor->temMemberDataArray2()), (std::vector<std::int64_t>{2, 1}));
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "group_editor"));

    ASSERT_TRUE(removeRow(*editor, "球员2"));
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1}));
    pressSave(*editor);
    // Lets the failure toast go, since it would take the touch meant for the next row.
    advance(3);
    // Long enough for the longer toast, hence the wait of 2.5 seconds at the end.
    answer("apis/team/group/update", "这是一条超过十八个字的服务器返回的很长的提示信息");
    ASSERT_TRUE(removeRow(*editor, "球员1"));
    pressSave(*editor);
    const auto sent = requestsTo("apis/team/group/update");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].formValue("userIds4Delete"), "2");
    // The first save got no answer and the baseline didn't move, so 2 is named again together with
    // 1.
    EXPECT_EQ(sent[1].formValue("userIds4Delete"), "2,1") << "against the members as loaded";
    wait(2.5);
    EXPECT_NE(nav->topViewController(), editor.get());
}

TEST_F(GroupEditorTest, CandidatesAreTheTeamMembersNotListedAndTheirMarksAreCleared) {
    // Member 2 comes in already marked, as if left over from the group screen's picker.
    auto team = teamOf({1, -2, 3, 4});
    auto editor = openExisting(7, {1}, team);
    ASSERT_NE(uitest::tap(editor->addButton()), nullptr);
    // 1 is in the group and not offered; -2 is offered as 2, since marks are cleared while the
    // candidates are gathered.
    EXPECT_EQ(idsOf(editor->temEditAllArray()), (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(editor->picker()->selectTableView().numberOfRowsInSection(0), 3);
    // Row 2 is member 4 and row 0 is member 2, tapped in that order to show that the order of taps
    // doesn't carry over.
    ASSERT_TRUE(uitest::ListDriver::selectRow(editor->picker()->selectTableView(), ui::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(uitest::ListDriver::selectRow(editor->picker()->selectTableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(uitest::tap(editor->picker()->confirmButton()), nullptr);
    // Appended in candidate order and still marked.
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1, -2, -4}));
    EXPECT_EQ(editor->memberTableView().numberOfRowsInSection(0), 3);

    // Cancelling changes nothing; the listed members are no candidates.
    ASSERT_NE(uitest::tap(editor->addButton()), nullptr);
    // Members 2 and 4 are listed with negative ids and are still recognised, because the list and
    // the team share their records.
    EXPECT_EQ(idsOf(editor->temEditAllArray()), (std::vector<std::int64_t>{3}));
    ASSERT_NE(uitest::tap(editor->picker()->cancelButton()), nullptr);
    EXPECT_FALSE(editor->picker()->isShown());
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1, -2, -4}));
}

TEST_F(GroupEditorTest, ANewGroupTakesTheMarkedMembersAndSendsThemOnce) {
    answer("apis/team/group/add", "创建成功");
    // Members 3 and 2 are marked and 1 is not, so the editor starts with 3, 2 in the team's order.
    auto team = teamOf({-3, 1, -2});
    auto editor = openNew(team);
    EXPECT_EQ(editor->title(), "新建分组");
    EXPECT_EQ(editor->nameTextField().text(), "");
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{3, 2}));
    // The test's own list changed too: the editor unmarks the shared records, not copies of them.
    EXPECT_EQ(idsOf(team), (std::vector<std::int64_t>{3, 1, 2}));

    // The blank inside the name has to reach the server unchanged.
    rename(*editor, "周末 队");
    pressSave(*editor);
    const auto sent = requestsTo("apis/team/group/add");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("teamId"), "1");
    EXPECT_EQ(sent[0].formValue("groupName"), "周末 队");
    EXPECT_EQ(sent[0].formValue("userIds"), "3,2");
    EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{"创建成功"});
    wait(1.5);
    EXPECT_NE(nav->topViewController(), editor.get());
}

TEST_F(GroupEditorTest, ANewGroupWithEveryMemberRemovedSendsNothingAndStays) {
    // Both members are marked, so the list starts with two rows and the removals below empty it.
    auto editor = openNew(teamOf({-1, -2}));
    rename(*editor, "空组");
    ASSERT_TRUE(removeRow(*editor, "球员1"));
    ASSERT_TRUE(removeRow(*editor, "球员2"));
    EXPECT_TRUE(editor->temMemberDataArray().empty());
    pressSave(*editor);
    // Longer than the longest time to a close, so an editor still on top afterwards isn't going to
    // close by itself.
    wait(3);
    // Looks at requests of any kind, not just at those that add a group.
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(nav->topViewController(), editor.get());
}

// Runs names through the editor's checks and then through the form encoding. Blanks pass because
// just an empty name is refused; &, =, + and % have a meaning in form data and must arrive as
// typed; 300 characters show that the editor sets no limit of length.
TEST_F(GroupEditorTest, TheNameIsCheckedThenSentAsTyped) {
    const struct {
        std::string name;
        const char* toast;  // nullptr: sent
    } cases[] = {
        {"", "请输入分组名称"},
        {"前锋\U0001F600", "分组名称不要带表情哦"},
        {"   ", nullptr},
        {"A&B=前锋+后卫 100%", nullptr},
        {std::string(300, 'x'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        answer("apis/team/group/update", "ok");
        auto editor = openExisting(7, {1}, teamOf({1}));
        rename(*editor, c.name);
        pressSave(*editor);
        const auto sent = requestsTo("apis/team/group/update");
        if (c.toast) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{c.toast});
            // A refused name stays in the field for the user to correct.
            EXPECT_EQ(editor->nameTextField().text(), c.name);
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].formValue("groupName"), c.name);
        }
        // Long enough for the toast to go and for a sent update to close the editor. One whose
        // name was refused is still there and is popped by hand, so the next case starts from the
        // same stack.
        wait(3);
        if (nav->topViewController() == editor.get()) uitest::pop(*nav);
    }
}

TEST_F(GroupEditorTest, TheDefaultGroupsAndANewGroupKeepTheirRules) {
    answer("apis/team/group/update", "修改成功");
    // Saving is refused for negative ids and deleting for 0 as well, so id 0 separates the two
    // rules. The new group has id 0 too but must get its own text, which shows that the mode is
    // asked before the id.
    const struct {
        const char* name;
        std::int64_t groupId;
        bool isNew;
        const char* saveToast;  // nullptr: the update is sent
        const char* deleteToast;
    } cases[] = {
        {"group 0 saves but is not deleted", 0, false, nullptr, "默认分组不可删除"},
        {"a negative id does neither", -1, false, "默认分组不可修改", "默认分组不可删除"},
        {"a new group is not deleted", 0, true, nullptr, "分组未建立，不可删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        // The new group needs one marked member, or its save would end without a request.
        auto editor = c.isNew ? openNew(teamOf({-1})) : openExisting(c.groupId, {1}, teamOf({1}));
        // A new group's name field starts empty, and an empty name would be refused before
        // anything is sent.
        if (c.isNew) rename(*editor, "新组");
        ASSERT_NE(uitest::tap(editor->deleteGroupButton()), nullptr);
        EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{c.deleteToast});
        // The refusal comes before the question, so no alert may appear.
        EXPECT_EQ(uitest::visibleAlert(), nullptr);
        // Waits out the toast of the delete attempt, so the next check finds the save's toast
        // alone.
        advance(3);
        if (c.saveToast) {
            pressSave(*editor);
            EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{c.saveToast});
            EXPECT_TRUE(server().requests().empty());
            wait(3);
            EXPECT_EQ(nav->topViewController(), editor.get());
            uitest::pop(*nav);
        } else {
            answer(c.isNew ? "apis/team/group/add" : "apis/team/group/update", "ok");
            pressSave(*editor);
            // Exactly one request in all, so the refused delete sent nothing either.
            EXPECT_EQ(server().requests().size(), 1u);
            wait(1.5);
            EXPECT_NE(nav->topViewController(), editor.get());
        }
    }
}

TEST_F(GroupEditorTest, DeletingAsksFirstAndClosesAfterTheReply) {
    answer("apis/team/group/delete", "删除成功");
    auto editor = openExisting(7, {1}, teamOf({1}));
    ASSERT_NE(uitest::tap(editor->deleteGroupButton()), nullptr);
    EXPECT_EQ(uitest::visibleAlertTitle(), "");
    EXPECT_EQ(uitest::visibleAlertMessage(), "确定删除分组？");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"取消", "删除"}));
    // Cancelling first shows that the question alone sends nothing; the same editor can then ask
    // again.
    ASSERT_TRUE(uitest::pressAlertButton("取消"));
    uitest::settle(0.5);
    EXPECT_TRUE(requestsTo("apis/team/group/delete").empty());

    ASSERT_NE(uitest::tap(editor->deleteGroupButton()), nullptr);
    ASSERT_TRUE(uitest::pressAlertButton("删除"));
    drain();
    const auto sent = requestsTo("apis/team/group/delete");
    // One request after two questions: the cancelled one left nothing behind.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("groupId"), "7");
    EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{"删除成功"});
    wait(1.5);
    EXPECT_NE(nav->topViewController(), editor.get());
}

// Pins the close to the length of the message. Each of these characters is one UTF-16 unit, so 17
// units still get the short time and 18 the long one; an empty msg counts as short.
TEST_F(GroupEditorTest, TheCloseWaitsForTheToastOfItsMessage) {
    const struct {
        std::string msg;
        double closesAfter;
    } cases[] = {
        {"一二三四五六七八九十一二三四五六七", 1.5},    // 17 units
        {"一二三四五六七八九十一二三四五六七八", 2.5},  // 18 units
        {"", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        answer("apis/team/group/update", c.msg);
        auto editor = openExisting(7, {1}, teamOf({1}));
        pressSave(*editor);
        // Stops just short of the expected moment and then steps onto it, so a close that comes
        // too early fails as surely as one that comes too late.
        advance(c.closesAfter - 0.05);
        EXPECT_EQ(nav->topViewController(), editor.get());
        advance(0.05);
        EXPECT_NE(nav->topViewController(), editor.get());
        // Lets the pop finish before the next case shows its editor on the same stack.
        uitest::settle(0.5);
    }
}

TEST_F(GroupEditorTest, ADroppedRequestShowsTheFailureTextAndKeepsTheEdits) {
    server().route("POST", api("apis/team/group/update"), uitest::Reply::dropped());
    auto editor = openExisting(7, {1, 2}, teamOf({1, 2}));
    // Changes both the name and the members, so that the end of the test can tell whether either
    // was lost.
    rename(*editor, "新名字");
    ASSERT_TRUE(removeRow(*editor, "球员2"));
    pressSave(*editor);
    ASSERT_EQ(requestsTo("apis/team/group/update").size(), 1u);
    const auto shown = toasts(*editor->view());
    ASSERT_EQ(shown.size(), 1u);
    // The text comes from the request controller, so the test asks just that there is one.
    EXPECT_FALSE(shown[0].empty());
    // Twice the longer closing time, enough to show that no close was started.
    wait(5);
    EXPECT_EQ(nav->topViewController(), editor.get());
    EXPECT_EQ(editor->nameTextField().text(), "新名字");
    EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1}));
}

// Only a save or delete the server did closes the editor; any other shows why and keeps the
// captain's input for another try.
TEST_F(GroupEditorTest, ARefusedOrUnreadableReplyShowsItsTextAndKeepsTheEditor) {
    // A body that isn't JSON is shown as it came, and an empty one gives the failure text. A
    // refusal shows its msg, or a text of its own when msg is empty or left out. The two fallback
    // texts are different strings: the comma is full width in the first and plain in the other.
    const struct {
        const char* body;
        int httpStatus;
        const char* shown;
    } cases[] = {
        {"Bad Gateway", 502, "Bad Gateway"},
        {"", 502, "服务器忙，请稍后再试"},
        {R"({"status":-1,"msg":"您不是队长"})", 200, "您不是队长"},
        {R"({"status":-1,"msg":""})", 200, "服务器忙,请稍后再试"},
        {R"({"status":-2})", 200, "服务器忙,请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Save and delete share the handling of replies, so both routes give the same body and the
        // test expects the same toast from both.
        for (const char* path : {"apis/team/group/update", "apis/team/group/delete"})
            server().route("POST", api(path), uitest::Reply::json(c.body, c.httpStatus));
        auto editor = openExisting(7, {1, 2}, teamOf({1, 2}));
        rename(*editor, "新名字");
        ASSERT_TRUE(removeRow(*editor, "球员2"));
        pressSave(*editor);
        EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{c.shown});
        // Covers the toast and the longer closing time. The delete button is then touched in the
        // same editor, with the edits still in place.
        wait(3);
        ASSERT_EQ(nav->topViewController(), editor.get());
        EXPECT_EQ(editor->nameTextField().text(), "新名字");
        EXPECT_EQ(idsOf(editor->temMemberDataArray()), (std::vector<std::int64_t>{1}));
        ASSERT_NE(uitest::tap(editor->deleteGroupButton()), nullptr);
        ASSERT_TRUE(uitest::pressAlertButton("删除"));
        drain();
        EXPECT_EQ(toasts(*editor->view()), std::vector<std::string>{c.shown});
        wait(3);
        EXPECT_EQ(nav->topViewController(), editor.get());
        // The editor stayed open through both refusals, so it is taken off by hand before the next
        // case.
        uitest::pop(*nav);
        uitest::settle(0.5);
    }
}
