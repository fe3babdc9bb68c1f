// The group text-message notice over the created-match page, driven as a finger against the stub server.
#include "kivora/match/KivoraGroupNoticePanel.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/match/KivoraAddGameConfirmViewController.h"
#include "kivora/match/KivoraShareApplicationView.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/team/GroupScreensTesting.h"
#include "kivora/team/devideGroupViewController.h"
#include "kivora/team/selectMemberCell.h"
#include "kivora/web/IconWebViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PopUpCancels.h"
#include "ui/TableView.h"

namespace {

using Panel = KivoraGroupNoticePanel;
using Page = KivoraAddGameConfirmViewController;
using nlohmann::json;

// The id is the only thing that varies the record: item(12, ...) gets groupItemId 512 and image
// "images/u/12.png". The groupId stays 7 even for entries placed in group 8, so a test can't tell
// groups apart by an item's groupId.
json item(std::int64_t id, const std::string& name) {
    return {{"groupItemId", 500 + id}, {"groupId", 7}, {"usersId", id}, {"userName", name},
            {"userImage", "images/u/" + std::to_string(id) + ".png"}};
}

// The count is taken from the items themselves, so it counts entries, not people: a member listed
// twice adds two. Reply shapes without items or a count are written out by hand in the thin-reply
// test.
json groupOf(std::int64_t id, const std::string& name, const json& items) {
    return {{"groupId", id}, {"teamId", 3}, {"groupName", name}, {"groupCount", items.size()}, {"groupItems", items}};
}

// Five members (12, 34, 56, 78, 90) in "前锋组"; "后卫组" lists 12 twice.
json twoGroups() {
    // The order matters, because tests pick groups and members by row: group row 0 is group 7, row
    // 1 is group 8, and in group 8 the rows 0 and 2 are the same member 12.
    return json::array({groupOf(7, "前锋组", {item(12, "张三"), item(34, "李四"), item(56, "王五"), item(78, "赵六"),
                                             item(90, "孙七")}),
                        groupOf(8, "后卫组", {item(12, "张三"), item(44, "周八"), item(12, "张三")})});
}

// Puts the stub server, a logged-in captain of team 3 and a created-match page together. Replies
// have to be routed before the message button is tapped, since opening the notice loads the groups
// at once in a blocking call.
class GroupNoticeTest : public grouptest::GroupScreensTest {
protected:
    void SetUp() override {
        GroupScreensTest::SetUp();
        kit::Services::standInAnalytics().reset();
        beCaptain(true);
    }
    // Sets the logged-in user's team to 3, the same id openPage() gives to team A. The admin flag
    // is cleared on each call, so beCaptain(false) leaves the user with neither right, and a test
    // for an administrator must set "isAdmin" afterwards.
    void beCaptain(bool captain) {
        auto user = logIn(1001, "tk-1001");
        auto team = std::make_shared<ModelTeam>();
        team->teamId = 3;
        user->setTeamUserBelongToMainTeamInstance(team);
        user->save();
        base::UserDefaults::standard().setString("isCaptain", captain ? "1" : "0");
        base::UserDefaults::standard().setString("isAdmin", "0");
    }
    // Call it before the notice opens; the thin-reply test calls it once per case and counts on
    // the newest reply being the one served.
    void serve(const json& reply) {
        server().route("GET", api("apis/team/group/list"), uitest::Reply::json(reply.dump()));
    }
    void serveQuota(int quota, const json& datas = twoGroups()) {
        serve({{"status", 1}, {"messageCount", quota}, {"datas", datas}});
    }
    // On success "msg" becomes the toast and "data" the new quota, as the sending test checks.
    void answerSend(const json& reply) {
        server().route("POST", api("apis/team/sendMessage"), uitest::Reply::json(reply.dump()));
    }
    std::shared_ptr<Page> openPage() {
        auto m = std::make_shared<ModelMatch>();
        m->matchId = 88;
        m->matchType = 7;
        m->teamA = 3;
        m->teamTeamAInstance = std::make_shared<ModelTeam>();
        m->teamTeamAInstance->teamId = 3;
        m->teamTeamAInstance->teamName = "星河FC";
        page = Page::initWithMatch(m);
        // This flag alone doesn't open the notice: it is set in the refused case too, where
        // "isCaptain" and "isAdmin" are both "0" and the tap ends in a toast.
        page->setCaptain(true);
        show(page);
        return page;
    }
    // The page's text-message button, as a finger taps it.
    Panel& tapMessageButton() {
        // Needs openPage() first. The message button is found by its share target, WechatMoment,
        // not by its title. The page keeps one panel for all taps, so a reference from an earlier
        // tap still shows the state after a later one.
        for (const auto& b : page->shareView()->buttons())
            if (b.target == KivoraShareApplicationView::Target::WechatMoment) uitest::tap(*b.button);
        EXPECT_TRUE(page->groupNotice());
        return *page->groupNotice();
    }
    // The default of 20 is more than the five members of the largest group, so the button offers
    // sending unless a test passes a smaller quota.
    Panel& openNotice(int quota = 20) {
        serveQuota(quota);
        openPage();
        return tapMessageButton();
    }
    static void tapRow(ui::TableView& table, int row) { uitest::ListDriver::selectRow(table, {0, row}); }
    static std::string title(Panel& p) { return p.nameTitleLabel()->text(); }
    // Gives the ids with their sign, so the result shows the selection as well as the order: {12,
    // -44, 12} means only 44 is picked.
    static std::vector<std::int64_t> ids(const groupModel& g) {
        std::vector<std::int64_t> out;
        for (const auto& m : g.groupItems) out.push_back(m.usersId);
        return out;
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& e : kit::Services::standInAnalytics().events()) out.push_back(e.id);
        return out;
    }

    // Replaced by each openPage(); tapMessageButton() and the toast checks work on the latest one.
    std::shared_ptr<Page> page;
};

TEST_F(GroupNoticeTest, OnlyACaptainOrAdministratorOfTeamAOpensIt) {
    beCaptain(false);
    serveQuota(20);
    openPage();
    auto& notice = tapMessageButton();
    EXPECT_FALSE(notice.isOpen());
    EXPECT_EQ(grouptest::toasts(*page->view()), std::vector<std::string>{"仅队长/管理员有权操作哦"});
    // The right is checked before loading, so a refused tap costs no request, yet the opening
    // event is still logged.
    EXPECT_TRUE(requestsTo("apis/team/group/list").empty());
    EXPECT_EQ(events(), std::vector<std::string>{"1088"});

    // An administrator may.
    base::UserDefaults::standard().setString("isAdmin", "1");
    advance(3);  // the toast has gone and no longer takes the touch
    tapMessageButton();
    EXPECT_TRUE(notice.isOpen());
}

TEST_F(GroupNoticeTest, GroupsShowCountsAndNamesAndAGroupOpensWithEverybodyPicked) {
    auto& notice = openNotice();
    ASSERT_TRUE(notice.isOpen());
    EXPECT_EQ(notice.backDisolveView()->superview(), window.get());
    // The tags 1 and 2 are those of kConfirmPageTags; the hub's pair would be 100 and 200.
    EXPECT_EQ(notice.groupTableView()->tag(), 1);
    auto request = requestsTo("apis/team/group/list").at(0);
    EXPECT_EQ(request.queryValue("teamId"), "3");
    EXPECT_EQ(request.queryValue("matchId"), "88");
    EXPECT_EQ(notice.messageInfoLabel()->text(), "本月剩余短信20条");
    auto& groups = *notice.groupTableView();
    EXPECT_TRUE(uitest::ListDriver::findCell(groups, "前锋组（5）"));
    EXPECT_TRUE(uitest::ListDriver::findCell(groups, "张三，李四，王五，赵六，孙七"));
    EXPECT_TRUE(uitest::ListDriver::findCell(groups, "后卫组（3）"));
    EXPECT_TRUE(widget::writeShot(window, "group-notice-groups"));

    tapRow(groups, 0);
    ASSERT_TRUE(notice.isMemberPanelOpen());
    EXPECT_EQ(notice.memberTableView()->tag(), 2);
    EXPECT_EQ(title(notice), "前锋组（5/5）");
    // Opening the group negates each id in its own records, so all five count as picked and the
    // title starts at 5/5.
    EXPECT_EQ(ids(*notice.groupMemberModel()), (std::vector<std::int64_t>{-12, -34, -56, -78, -90}));
    EXPECT_EQ(notice.sentButton()->currentTitle(), "群发短信");
    EXPECT_TRUE(widget::writeShot(window, "group-notice-members"));
    // Rows 1 and 3 are members 34 and 78. Their ids turn positive again, which leaves 12, 56 and
    // 90 picked: 3 of 5.
    tapRow(*notice.memberTableView(), 1);
    tapRow(*notice.memberTableView(), 3);
    EXPECT_EQ(title(notice), "前锋组（3/5）");
    auto row = std::dynamic_pointer_cast<selectMemberCell>(uitest::ListDriver::findCell(*notice.memberTableView(), "李四"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->selectImage().image()->name(), "icon_noselect");
}

TEST_F(GroupNoticeTest, AMemberListedTwiceChangesBothRows) {
    auto& notice = openNotice();
    tapRow(*notice.groupTableView(), 1);
    // Row 2 is the second entry of member 12. The tap flips row 0 as well, so {-12, -44, -12}
    // becomes {12, -44, 12} and one pick remains.
    tapRow(*notice.memberTableView(), 2);
    EXPECT_EQ(ids(*notice.groupMemberModel()), (std::vector<std::int64_t>{12, -44, 12}));
    EXPECT_EQ(notice.selectCount(), 1);
    tapRow(*notice.memberTableView(), 0);
    EXPECT_EQ(ids(*notice.groupMemberModel()), (std::vector<std::int64_t>{-12, -44, -12}));
    // Picks are counted by entry, so the two rows of member 12 count twice and the title reads 3/3
    // for two people.
    EXPECT_EQ(title(notice), "后卫组（3/3）");
}

TEST_F(GroupNoticeTest, AShortQuotaLeadsToTheTopUpPageInsteadOfSending) {
    auto& notice = openNotice(0);
    tapRow(*notice.groupTableView(), 1);
    // Down to one picked member: still more than nothing left.
    tapRow(*notice.memberTableView(), 0);
    // Row 0 has already unpicked both entries of 12, leaving only 44. These two taps take the
    // count from 1 to 0 and back to 1, so the button's title is checked after it has passed
    // through an empty selection.
    tapRow(*notice.memberTableView(), 1);
    tapRow(*notice.memberTableView(), 1);
    EXPECT_EQ(notice.selectCount(), 1);
    EXPECT_EQ(notice.sentButton()->currentTitle(), "短信不足，前去兑换");
    uitest::tap(*notice.sentButton());
    wait(0.5);
    // Going to the top-up page closes the whole notice, dim layer included, rather than leaving it
    // on the window above the new screen.
    EXPECT_FALSE(notice.isOpen());
    EXPECT_FALSE(notice.backDisolveView());
    auto topUp = dynamic_cast<IconWebViewController*>(nav->topViewController());
    ASSERT_TRUE(topUp);
    EXPECT_EQ(topUp->title(), "短信");
    // rfind with position 0 is a prefix test: the path and the team id are fixed, while the rest
    // of the query may vary.
    EXPECT_EQ(topUp->openUrl.rfind(AppConfig::apiBaseUrl() + "activity/goods_detail/13?teamId=3&", 0), 0u) << topUp->openUrl;
    EXPECT_TRUE(requestsTo("apis/team/sendMessage").empty());
}

TEST_F(GroupNoticeTest, AQuotaEqualToTheSelectionSendsAndNobodyPickedOnlyToasts) {
    auto& notice = openNotice(5);
    tapRow(*notice.groupTableView(), 0);
    // Five picked against a quota of 5 is still enough; the button changes to topping up only when
    // the picks exceed the quota.
    EXPECT_EQ(notice.sentButton()->currentTitle(), "群发短信");
    // Each tap unpicks one member, ending at 0. Zero picks don't exceed the quota, so the title
    // stays on sending, and the empty selection is only caught when the button is tapped.
    for (int row = 0; row < 5; ++row) tapRow(*notice.memberTableView(), row);
    EXPECT_EQ(notice.sentButton()->currentTitle(), "群发短信");
    uitest::tap(*notice.sentButton());
    EXPECT_EQ(grouptest::toasts(*notice.memberBackView()), std::vector<std::string>{"没有选择队员哦"});
    EXPECT_EQ(uitest::visibleAlertTitle(), "");
}

TEST_F(GroupNoticeTest, SendingPostsThePositiveIdsAndClosesTheMemberPanelWithTheToast) {
    // The two messages are 17 and 18 characters long and differ by one final character. That is
    // where the delay before the member panel closes steps from 1.5 to 2.5 seconds, so changing
    // either text can move it off the boundary.
    const struct {
        std::string msg;
        double delay;
    } cases[] = {{"发送成功，短信已经发出去了啦哈哈哈", 1.5}, {"发送成功，短信已经发出去了啦哈哈哈哈", 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // The server's request log grows over both rounds, so the check is for one request more
        // than before, not for a total of one.
        const auto before = requestsTo("apis/team/sendMessage").size();
        answerSend({{"status", 1}, {"msg", c.msg}, {"data", 17}});
        auto& notice = openNotice();
        tapRow(*notice.groupTableView(), 0);
        // Unpicks 56, 78 and 90. The remaining -12 and -34 must go out as their absolute values,
        // "12,34".
        for (int row : {2, 3, 4}) tapRow(*notice.memberTableView(), row);
        uitest::tap(*notice.sentButton());
        EXPECT_EQ(uitest::visibleAlertTitle(), "确定群发短信通知？");
        ASSERT_TRUE(uitest::pressAlertButton("发送"));
        auto sent = requestsTo("apis/team/sendMessage");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().formValue("userIds"), "12,34");
        EXPECT_EQ(sent.back().formValue("teamId"), "3");
        EXPECT_EQ(sent.back().formValue("matchId"), "88");
        EXPECT_EQ(sent.back().formValue("groupId"), "7");
        // The quota comes from the reply's "data", not from subtracting: 20 less the two picked
        // members would be 18, but the server says 17. Both panels' labels must follow it.
        EXPECT_EQ(notice.messageCount(), 17);
        EXPECT_EQ(notice.messageInfoLabel()->text(), "本月剩余短信17条");
        EXPECT_EQ(notice.playerMessageInfoLabel()->text(), "本月剩余短信17条");
        EXPECT_EQ(grouptest::toasts(*notice.memberBackView()), std::vector<std::string>{c.msg});
        // Stops 0.1 seconds short of the delay to show the panel still open, then steps over it.
        // Only the member panel closes; the group panel stays.
        advance(c.delay - 0.1);
        EXPECT_TRUE(notice.isMemberPanelOpen());
        advance(0.1);
        EXPECT_FALSE(notice.isMemberPanelOpen());
        EXPECT_TRUE(notice.isOpen());
        notice.removeClick();
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(GroupNoticeTest, AFailedOrUnreadableSendToastsAndKeepsEverything) {
    // A refusal, an array and a plain string all count as failure. The refusal's own "msg" is not
    // shown; the toast is the fixed failure text in all three cases.
    for (const json& reply : {json{{"status", 0}, {"msg", "余额不足"}}, json::array({1}), json("x")}) {
        SCOPED_TRACE(reply.dump());
        answerSend(reply);
        auto& notice = openNotice();
        tapRow(*notice.groupTableView(), 0);
        tapRow(*notice.memberTableView(), 0);
        uitest::tap(*notice.sentButton());
        ASSERT_TRUE(uitest::pressAlertButton("发送"));
        // The failure toast is on the page's view, unlike the success toast, which is on the
        // member panel.
        EXPECT_EQ(grouptest::toasts(*page->view()), std::vector<std::string>{"发送失败"});
        EXPECT_EQ(notice.messageCount(), 20);
        EXPECT_EQ(ids(*notice.groupMemberModel()), (std::vector<std::int64_t>{12, -34, -56, -78, -90}));
        // Three seconds is longer than both close delays, so a close timer wrongly started by a
        // failed send would show up here.
        advance(3);
        EXPECT_TRUE(notice.isMemberPanelOpen());
        notice.removeClick();
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(GroupNoticeTest, CancelKeepsTheGroupsMembersAndAReopenedPanelOutlivesAnEarlierSendsTimer) {
    answerSend({{"status", 1}, {"msg", "发送成功"}, {"data", 15}});
    auto& notice = openNotice();
    tapRow(*notice.groupTableView(), 0);
    tapRow(*notice.memberTableView(), 0);
    uitest::tap(*notice.cancelButton());
    EXPECT_FALSE(notice.isMemberPanelOpen());
    EXPECT_TRUE(uitest::ListDriver::findCell(*notice.groupTableView(), "张三，李四，王五，赵六，孙七"));
    // Reopening picks everybody again, so the unpicking of member 12 before the cancel doesn't
    // carry over. The names and the five records are also intact, because cancelling doesn't empty
    // the group.
    tapRow(*notice.groupTableView(), 0);
    EXPECT_EQ(title(notice), "前锋组（5/5）");
    EXPECT_EQ(notice.groupDataArray()[0]->groupItems.size(), 5u);

    uitest::tap(*notice.sentButton());
    ASSERT_TRUE(uitest::pressAlertButton("发送"));
    // The toast covers the member panel: close by the dim layer and open the group again.
    uitest::tapAt(*window, {5, 5});
    EXPECT_FALSE(notice.isOpen());
    // Reopens the same panel object while the first send's close delay, 1.5 seconds for so short a
    // message, has not yet run out.
    tapMessageButton();
    tapRow(*notice.groupTableView(), 0);
    // Two seconds passes the moment the old timer would have fired. Closing the notice has to stop
    // that timer, or it would close the newly opened member panel.
    advance(2);
    EXPECT_TRUE(notice.isMemberPanelOpen());
}

// The cancel key (the window's Escape) takes the frontmost panel as its own button would: a
// group's members go back to the groups (取消), the groups close the notice (the close button).
TEST_F(GroupNoticeTest, TheCancelKeyClosesTheFrontPanelFirstAndLeavesThePage) {
    auto& notice = openNotice();
    tapRow(*notice.groupTableView(), 0);
    ASSERT_TRUE(notice.isMemberPanelOpen());
    // One cancel closes one layer, so the same call is made twice: first only the member panel
    // goes, then the notice, with the page staying on top of the navigation throughout.
    const struct {
        const char* after;
        bool open, members;
    } steps[] = {{"the member panel goes", true, false}, {"the notice goes", false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        EXPECT_EQ(notice.isOpen(), step.open);
        EXPECT_EQ(notice.isMemberPanelOpen(), step.members);
        EXPECT_EQ(nav->topViewController(), page.get());
    }
    EXPECT_FALSE(notice.backDisolveView()) << "the dim layer goes with it";
    // Closing also drops the loaded groups; the next opening fetches them again.
    EXPECT_EQ(notice.groupDataArray().size(), 0u);
    EXPECT_FALSE(ui::PopUpCancels::cancelFrontmost()) << "nothing left: the key would go back a screen";
    EXPECT_TRUE(requestsTo("apis/team/sendMessage").empty());
}

TEST_F(GroupNoticeTest, EditGroupsClosesTheNoticeAndOpensTheGroupScreen) {
    auto& notice = openNotice();
    uitest::tap(*notice.editButton());
    wait(0.5);
    EXPECT_FALSE(notice.isOpen());
    // Editing logs its own event after the opening's, and both ids are compared in order.
    EXPECT_EQ(events(), (std::vector<std::string>{"1088", "1089"}));
    auto groups = dynamic_cast<devideGroupViewController*>(nav->topViewController());
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->teamID, 3);
    EXPECT_EQ(groups->matchID, 88);
}

TEST_F(GroupNoticeTest, ThinOrBadRepliesShowWhatCanBeReadAndTheDimLayerCloses) {
    // A quota is only ever the server's: a reply that gives none, or does not read, shows none
    // and says the load failed.
    const char* const failed = ListLoader::kFailureText;
    // Here "content" tells whether the group panel gets built at all. Status 0 is still readable,
    // and a quota sent as the text "6" is accepted, while status -1 shows the server's own
    // message. Entries of "datas" that are not objects are skipped, so an object and a 5 give one
    // group.
    const struct {
        const char* name;
        json reply;
        bool content;
        const char* quota;  // or the failure's toast
        std::size_t groups;
    } cases[] = {
        {"status only", {{"status", 1}, {"messageCount", 4}}, true, "本月剩余短信4条", 0},
        {"status 0, quota as text", {{"status", 0}, {"messageCount", "6"}, {"datas", json::array()}}, true,
         "本月剩余短信6条", 0},
        {"groups without items and odd records",
         {{"status", 1}, {"messageCount", 3}, {"datas", json::array({{{"groupId", 9}, {"groupName", "空组"}}, 5})}},
         true, "本月剩余短信3条", 1},
        {"a quota that is no number", {{"status", 0}, {"messageCount", "abc"}, {"datas", json::array()}}, false, failed, 0},
        {"no quota", {{"status", 1}, {"datas", json::array()}}, false, failed, 0},
        {"refused", {{"status", -1}, {"msg", "没有权限"}, {"messageCount", 5}, {"datas", json::array()}}, false,
         "没有权限", 0},
        {"datas of the wrong type", {{"status", 1}, {"messageCount", 5}, {"datas", "x"}}, false, failed, 0},
        {"null datas is no group", {{"status", 1}, {"messageCount", 5}, {"datas", nullptr}}, true, "本月剩余短信5条", 0},
        {"no status", {{"messageCount", 9}}, false, failed, 0},
        {"not an object", json::array({1, 2}), false, failed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.reply);
        openPage();
        auto& notice = tapMessageButton();
        ASSERT_TRUE(notice.isOpen());
        // A failed load leaves the dim layer open without a group table, so the table pointer is
        // null and must be checked before use.
        EXPECT_EQ(notice.groupTableView() != nullptr, c.content);
        if (c.content) {
            EXPECT_EQ(notice.messageInfoLabel()->text(), c.quota);
            EXPECT_EQ(notice.groupTableView()->numberOfRowsInSection(0), static_cast<int>(c.groups));
        } else {
            EXPECT_TRUE(uitest::find(*window, c.quota)) << c.quota;
            // A missing quota must not appear as a quota of zero, which would tell the user that
            // the messages are used up.
            EXPECT_FALSE(uitest::find(*window, "本月剩余短信0条"));
        }
        if (c.groups) {
            EXPECT_TRUE(uitest::ListDriver::findCell(*notice.groupTableView(), "空组（0）"));
            tapRow(*notice.groupTableView(), 0);
            EXPECT_EQ(title(notice), "空组（0/0）");
        }
        // The point lies near the window's corner, outside the panels, so the touch reaches the
        // dim layer. This has to work even when the load failed and there is no panel with a close
        // button.
        uitest::tapAt(*window, {5, 5});
        EXPECT_FALSE(notice.isOpen());
        nav->popToRootViewController(false);
        drain();
    }
    // A dropped connection gives no reply body at all; the notice must still open and close as it
    // does for an unreadable one.
    server().route("GET", api("apis/team/group/list"), uitest::Reply::dropped());
    openPage();
    auto& notice = tapMessageButton();
    EXPECT_TRUE(notice.isOpen());
    EXPECT_FALSE(notice.groupTableView());
    uitest::tapAt(*window, {5, 5});
    EXPECT_FALSE(notice.isOpen());
}

TEST(GroupNoticeQuota, TheNumberIsInTheAccentColour) {
    for (int count : {0, 20, 1234}) {
        auto text = Panel::quotaText(count);
        const std::size_t digits = std::to_string(count).size();
        // Positions count characters, not bytes: six characters stand before the number. For 20
        // the digits are at 6 and 7, so 5 and 8 must be white; for 1234 the last digit is at 9 and
        // white resumes at 10.
        EXPECT_EQ(text.attributesAt(5).color, ui::Color::white());
        EXPECT_EQ(text.attributesAt(6).color, widget::colors::kAccent);
        EXPECT_EQ(text.attributesAt(5 + digits).color, widget::colors::kAccent);
        EXPECT_EQ(text.attributesAt(6 + digits).color, ui::Color::white());
    }
}

}  // namespace
