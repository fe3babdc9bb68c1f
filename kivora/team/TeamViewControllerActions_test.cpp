#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/KivoraMangerChooseViewController.h"
#include "kivora/team/KivoraPlayerListView.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/RequestView.h"
#include "kivora/team/TeamPageTesting.h"
#include "kivora/team/TeamViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ModalAlert.h"
#include "ui/TableView.h"

namespace {

using namespace teamtest;
using Strings = std::vector<std::string>;

constexpr const char* kMembership = "apis/team/manageTeamMember";
const std::string kCaptainRow = R"({"teamMembersTeamId":7,"teamMembersType":1,"isBaby":0})";
const std::string kMemberRow = R"({"teamMembersTeamId":7,"teamMembersType":0,"isBaby":0})";
const std::string kBabyRow = R"({"teamMembersTeamId":7,"teamMembersType":2,"isBaby":1})";
const std::string kMemberBabyRow = R"({"teamMembersTeamId":7,"teamMembersType":0,"isBaby":1})";

class TeamActionsTest : public TeamPageTest {
protected:
    // Opens the page for a viewer with `row` as the membership of this team (empty for none).
    TeamViewController& openWith(const std::string& row, int myState = 1, const std::string& reply = "") {
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(reply.empty() ? teamReply(myState) : reply));
        server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply(row)));
        open();
        EXPECT_TRUE(runUntil([&] { return page->mineAllTeam() != nullptr; }));
        return *page;
    }
    std::vector<uitest::RecordedRequest> requestsOf(const char* path) {
        std::vector<uitest::RecordedRequest> out;
        for (const auto& r : server().requests())
            if (r.path == api(path)) out.push_back(r);
        return out;
    }
    bool popped() { return nav->viewControllers().back() != page; }
    bool toastShows(const std::string& text) { return uitest::find(*page->view(), text) != nullptr; }
    std::vector<std::string> events() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }
    // Presses an alert's or sheet's button and lets it leave, so the next one can show.
    bool press(const std::string& title) {
        const bool pressed = uitest::pressAlertButton(title);
        advance(ui::ModalAlert::kAnimationDuration + 0.05);
        drain();
        return pressed;
    }
    bool press(int index) {
        const bool pressed = uitest::pressAlertButton(index);
        advance(ui::ModalAlert::kAnimationDuration + 0.05);
        drain();
        return pressed;
    }
    void answerMembership(const std::string& body) { server().route("POST", api(kMembership), uitest::Reply::json(body)); }
};

TEST_F(TeamActionsTest, MenusByRoleAndWhereEachItemLeads) {
    enum class Menu { Leader, User };
    enum class Leads { Form, ArmbandList, Dissolve, Quit, QuitAtOnce, NotMember };
    struct Case {
        const char* name;
        std::string row;
        Menu menu;
        Strings buttons;
        const char* press;  // nullptr: a plain alert, no sheet
        Leads leads;
    };
    const Strings captain{"编辑球队", "移交队长袖标", "解散球队", "取消"};
    const Strings member{"退出球队", "取消"};
    const Case cases[] = {
        {"captain edits the team", kCaptainRow, Menu::Leader, captain, "编辑球队", Leads::Form},
        {"captain hands over the armband", kCaptainRow, Menu::Leader, captain, "移交队长袖标", Leads::ArmbandList},
        {"captain dissolves", kCaptainRow, Menu::Leader, captain, "解散球队", Leads::Dissolve},
        {"member on the captain's menu", kMemberRow, Menu::Leader, member, "退出球队", Leads::Quit},
        {"no member on the captain's menu", "", Menu::Leader, {"确定"}, nullptr, Leads::NotMember},
        {"member", kMemberRow, Menu::User, member, "退出球队", Leads::Quit},
        {"football baby only", kBabyRow, Menu::User, member, "退出球队", Leads::Quit},
        {"captain of a team that is not the main team", kCaptainRow, Menu::User, member, "退出球队", Leads::Quit},
        {"member and football baby", kMemberBabyRow, Menu::User, member, "退出球队", Leads::QuitAtOnce},
    };
    answerMembership(R"({"status":3,"msg":"不可以"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        answerMembership(R"({"status":3,"msg":"不可以"})");
        openWith(c.row);
        c.menu == Menu::Leader ? page->leaderOptionCikced() : page->userOptionClicked();
        drain();
        EXPECT_EQ(uitest::visibleAlertButtons(), c.buttons);
        if (!c.press) {
            EXPECT_EQ(uitest::visibleAlertMessage(), "你还未加入该球队");
            press("确定");
        } else {
            EXPECT_EQ(uitest::visibleAlertTitle(), "请选择");
            ASSERT_TRUE(press(c.press));
        }
        drain();
        auto top = nav->viewControllers().back();
        switch (c.leads) {
        case Leads::Form: {
            auto form = std::dynamic_pointer_cast<NewTeamController>(top);
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->isfrombianjiqiudui);
            EXPECT_FALSE(form->isfromcreat);
            EXPECT_EQ(form->teamAllInfo, page->teamAllInfo());
            uitest::pop(*nav);
            break;
        }
        case Leads::ArmbandList: {
            auto list = std::dynamic_pointer_cast<KivoraPlayerListView>(top);
            ASSERT_TRUE(list);
            EXPECT_EQ(list->playerListTableType(), 1);
            std::vector<std::int64_t> ids;
            for (const auto& p : list->playerList) ids.push_back(p->usersId);
            EXPECT_EQ(ids, (std::vector<std::int64_t>{21, 31, 32})) << "managers, then members; not the captain";
            EXPECT_EQ(list->natitle, "大名单(3)");
            EXPECT_EQ(list->teamID, 7);
            uitest::pop(*nav);
            break;
        }
        case Leads::Dissolve:
            EXPECT_EQ(uitest::visibleAlertMessage(), "确定要解散该球队？");
            EXPECT_EQ(uitest::visibleAlertButtons(), (Strings{"取消", "解散!"}));
            press("取消");
            break;
        case Leads::Quit:
            EXPECT_EQ(uitest::visibleAlertTitle(), "");
            EXPECT_EQ(uitest::visibleAlertMessage(), "确定要退出该球队？");
            EXPECT_EQ(uitest::visibleAlertButtons(), (Strings{"取消", "退出!"}));
            press("取消");
            break;
        case Leads::QuitAtOnce:
            EXPECT_EQ(uitest::visibleAlert(), nullptr);
            ASSERT_TRUE(runUntil([&] { return !requestsOf(kMembership).empty(); }));
            EXPECT_EQ(requestsOf(kMembership).front().formValue("operationType"), "10");
            break;
        case Leads::NotMember:
            EXPECT_EQ(top, page);
            break;
        }
        drain();
        advance(2);
        if (c.leads != Leads::QuitAtOnce) { EXPECT_TRUE(requestsOf(kMembership).empty()) << "cancelled"; }
        while (nav->viewControllers().size() > 1) uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamActionsTest, EachConfirmationSendsItsForm) {
    struct Case {
        const char* name;
        std::string row;
        void (*start)(TeamViewController&);
        const char* menuItem;  // pressed on the menu first, when there is one
        const char* message;
        const char* confirm;
        const char* path;
        uitest::Pairs fields;
    };
    const Case cases[] = {
        {"apply", "", [](TeamViewController& p) { p.beMembersClick(); }, nullptr, "确定申请加入球队？", "确定", kMembership,
         {{"teamId", "7"}, {"userId", "13"}, {"memberId", "13"}, {"state", "2"}, {"operationType", "0"}}},
        {"football baby", "", [](TeamViewController& p) { p.beBabyClick(); }, nullptr, "确定申请成为足球宝贝？", "确定",
         kMembership, {{"teamId", "7"}, {"userId", "13"}, {"memberId", "13"}, {"state", "2"}, {"operationType", "5"}}},
        {"quit", kMemberRow, [](TeamViewController& p) { p.userOptionClicked(); }, "退出球队", "确定要退出该球队？",
         "退出!", kMembership,
         {{"teamId", "7"}, {"userId", "13"}, {"memberId", "13"}, {"type", "3"}, {"state", "1"}, {"operationType", "10"}}},
        {"dissolve", kCaptainRow, [](TeamViewController& p) { p.leaderOptionCikced(); }, "解散球队", "确定要解散该球队？",
         "解散!", TeamViewController::kDissolvePath, {{"teamId", "7"}, {"userId", "13"}}},
        {"remove a manager", kCaptainRow, [](TeamViewController& p) { p.managerDeleteBtnClicked(1); }, nullptr,
         "确定将 管理 移除管理员队伍？", "确定", kMembership,
         {{"teamId", "7"}, {"userId", "13"}, {"memberId", "21"}, {"operationType", "13"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        answerMembership(R"({"status":-1})");
        server().route("POST", api(TeamViewController::kDissolvePath), uitest::Reply::json(R"({"status":-1})"));
        openWith(c.row);
        c.start(*page);
        drain();
        if (c.menuItem) {
            press(c.menuItem);
            drain();
        }
        EXPECT_EQ(uitest::visibleAlertMessage(), c.message);
        ASSERT_TRUE(press(c.confirm));
        ASSERT_TRUE(runUntil([&] { return !requestsOf(c.path).empty(); }));
        const auto sent = requestsOf(c.path).front();
        EXPECT_EQ(sent.method, "POST");
        for (const auto& [key, value] : c.fields) EXPECT_EQ(sent.formValue(key), value) << key;
        for (const char* absent : {"type", "state", "isBaby", "memberId"}) {
            bool expected = false;
            for (const auto& f : c.fields) expected |= f.first == absent;
            if (!expected) { EXPECT_EQ(sent.formValue(absent), "") << absent; }
        }
        advance(2);
        while (nav->viewControllers().size() > 1) uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamActionsTest, TheApplyControlFollowsTheStanding) {
    struct Case {
        int myState;
        const char* message;  // nullptr: the invitation share
        const char* button;
    };
    const Case cases[] = {{-1, "确定申请加入球队？", "确定"},
                          {0, "确定申请加入球队？", "确定"},
                          {3, "确定申请加入球队？", "确定"},
                          {1, nullptr, nullptr},
                          {2, "申请处理中，24小时后方可再次提出申请哦", "确认"},
                          {9, "服务器繁忙，请稍后再试", "确认"}};
    uitest::Reply logo;
    const auto png = ui::Image::named("icon_team_nil")->pngData();
    logo.body.assign(png.begin(), png.end());
    logo.contentType = "image/png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myState);
        server().clear();
        server().route("GET", "/vantor_api/upload/badge.png", logo);
        const std::string reply = R"({"teamInfo":{"teamId":7,"teamName":"星河FC","teamImage":"/upload/badge.png"},"myState":)" +
                                  std::to_string(c.myState) + "}";
        openWith("", c.myState, reply);
        page->applyButtonClicked();
        drain();
        if (c.message) {
            EXPECT_EQ(uitest::visibleAlertMessage(), c.message);
            EXPECT_EQ(uitest::visibleAlertButtons().back(), c.button);
            press(0);
        } else {
            EXPECT_EQ(uitest::visibleAlert(), nullptr);
            ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
            const auto config = kit::Services::standInShare().configuration();
            EXPECT_NE(config.weChat.url.find("invitation?teamId=7"), std::string::npos) << config.weChat.url;
            EXPECT_NE(config.title.find("星河FC"), std::string::npos) << config.title;
            EXPECT_EQ(requestsOf("upload/badge.png").size(), 1u) << "the badge travels with the invitation";
            kit::Services::standInShare().cancelSheet();
        }
        drain();
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamActionsTest, MembershipRequestOutcomes) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* label;  // the result label's text, nullptr: a toast
        const char* toast;
        bool closes;
    };
    const Case cases[] = {
        {"done", uitest::Reply::json(R"({"status":0,"msg":"ok"})"), "操作成功", nullptr, true},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"已申请过"})"), nullptr, "已申请过", false},
        {"garbled", uitest::Reply::json("<html>oops"), nullptr, "操作失败", false},
        {"dropped", uitest::Reply::dropped(), "操作失败", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("POST", api(kMembership), c.reply);
        openWith("");
        const std::size_t loads = requestCount(TeamViewController::kTeamPath);
        page->beMembersClick();
        drain();
        EXPECT_EQ(uitest::visibleAlertMessage(), "确定申请加入球队？");
        ASSERT_TRUE(press("确定"));
        ASSERT_TRUE(runUntil([&] { return !requestsOf(kMembership).empty(); }));
        ASSERT_TRUE(runUntil([&] { return (page->lab() && page->lab()->alpha() > 0) || (c.toast && toastShows(c.toast)); }));
        if (c.label) {
            EXPECT_EQ(page->lab()->text(), c.label);
            EXPECT_EQ(page->lab()->superview(), c.closes ? static_cast<ui::View*>(page->showView()) : page->view().get());
        } else {
            EXPECT_TRUE(toastShows(c.toast));
        }
        if (c.closes) {
            EXPECT_FALSE(popped());
            EXPECT_TRUE(runUntil([&] { return requestCount(TeamViewController::kTeamPath) == loads + 1; })) << "reloaded";
            advance(1.6);
            drain();
            EXPECT_TRUE(popped());
        } else {
            advance(3);
            drain();
            EXPECT_FALSE(popped());
            EXPECT_EQ(requestCount(TeamViewController::kTeamPath), loads);
            uitest::pop(*nav);
        }
        drain();
    }
}

TEST_F(TeamActionsTest, TheAnswerBarAcceptsOrDeclines) {
    struct Case {
        bool baby;
        bool accept;
        uitest::Pairs fields;
    };
    const Case cases[] = {
        {false, true, {{"type", "0"}, {"operationType", "2"}}},
        {true, true, {{"isBaby", "1"}, {"operationType", "7"}}},
        {false, false, {{"type", "0"}, {"state", "0"}, {"operationType", "4"}}},
    };
    for (const auto& c : cases) {
        server().clear();
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply()));
        answerMembership(R"({"status":0})");
        page = ui::make<TeamViewController>();
        page->teamID = "7";
        page->isfromeMessage = TeamViewController::kAddAgree;
        page->isBabyChuli = c.baby;
        uitest::push(*nav, page);
        ASSERT_TRUE(runUntil([&] { return page->teamAllInfo() != nullptr; }));
        drain();
        if (c.accept && !c.baby) { EXPECT_TRUE(widget::writeShot(window, "team-page-answer-bar")); }
        ASSERT_TRUE(page->requestView());
        uitest::tap(c.accept ? *page->requestView()->acceptButton() : *page->requestView()->declineButton());
        ASSERT_TRUE(runUntil([&] { return !requestsOf(kMembership).empty(); }));
        const auto sent = requestsOf(kMembership).front();
        for (const auto& [key, value] : c.fields) EXPECT_EQ(sent.formValue(key), value) << key;
        EXPECT_EQ(sent.formValue("userId"), "13");
        // The reply may still be on its way when the server has the request: move the clock
        // until the page closes.
        EXPECT_TRUE(advanceUntil([&] { return popped(); }));
    }
}

TEST_F(TeamActionsTest, QuitIsDoneFromStatusFourAndClosesEitherWay) {
    for (int status : {3, 4}) {
        SCOPED_TRACE(status);
        server().clear();
        base::UserDefaults::standard().setString("teamChanged", "0");
        kit::Services::standInAnalytics().reset();
        answerMembership(R"({"status":)" + std::to_string(status) + R"(,"msg":"队长不能退出"})");
        openWith(kMemberRow);
        page->userOptionClicked();
        drain();
        press("退出球队");
        drain();
        press("退出!");
        const char* toast = status == 4 ? "退出球队成功！" : "队长不能退出";
        ASSERT_TRUE(runUntil([&] { return toastShows(toast); }));
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), status == 4 ? "1" : "0");
        const auto ids = events();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "40"), status == 4 ? 1 : 0);
        advance(1.6);
        drain();
        EXPECT_TRUE(popped());
        EXPECT_EQ(nav->viewControllers().size(), 1u) << "closed once";
    }
}

TEST_F(TeamActionsTest, DissolveIsDoneFromStatusZero) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;
        bool done;
    };
    const Case cases[] = {
        {"zero", uitest::Reply::json(R"({"status":0})"), "球队解散成功！", true},
        {"refused without a msg", uitest::Reply::json(R"({"status":-1})"), "服务器繁忙，请稍后再试", false},
        {"refused", uitest::Reply::json(R"({"status":-2,"msg":"还有未结清的费用"})"), "还有未结清的费用", false},
        {"garbled", uitest::Reply::json("not json"), "服务器繁忙，请稍后再试", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        base::UserDefaults::standard().setString("teamChanged", "0");
        server().route("POST", api(TeamViewController::kDissolvePath), c.reply);
        openWith(kCaptainRow);
        page->leaderOptionCikced();
        drain();
        press("解散球队");
        drain();
        press("解散!");
        ASSERT_TRUE(runUntil([&] { return toastShows(c.toast); }));
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), c.done ? "1" : "0");
        advance(1.6);
        drain();
        EXPECT_TRUE(popped());
    }
    // A dropped connection keeps the page.
    server().clear();
    server().route("POST", api(TeamViewController::kDissolvePath), uitest::Reply::dropped());
    openWith(kCaptainRow);
    page->leaderOptionCikced();
    drain();
    press("解散球队");
    drain();
    press("解散!");
    ASSERT_TRUE(runUntil([&] { return page->lab() && page->lab()->text() == "操作失败"; }));
    advance(2);
    drain();
    EXPECT_FALSE(popped());
}

TEST_F(TeamActionsTest, ManagerSlots) {
    const std::string twoAdmins =
        R"({"teamInfo":{"teamId":7,"teamName":"星河FC"},"leader":{"usersId":13},)"
        R"("admins":[{"usersId":21,"userName":"管理甲"},{"usersId":22,"userName":"管理乙"}],)"
        R"("members":[{"usersId":31,"userName":"甲"}],"myState":1})";
    openWith(kCaptainRow, 1, twoAdmins);
    page->managerDeleteBtnClicked(2);
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "确定将 管理乙 移除管理员队伍？");
    ASSERT_TRUE(page->seletedManager());
    EXPECT_EQ(page->seletedManager()->usersId, 22);
    press("取消");
    drain();
    page->managerDeleteBtnClicked(3);
    drain();
    EXPECT_EQ(uitest::visibleAlert(), nullptr) << "past the managers";

    // Slot 0 appoints through the chooser.
    page->managerDeleteBtnClicked(0);
    drain();
    auto chooser = std::dynamic_pointer_cast<KivoraMangerChooseViewController>(nav->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->teamID, 7);
    ASSERT_EQ(chooser->playerList.size(), 1u);
    EXPECT_EQ(chooser->playerList[0]->usersId, 31);
    EXPECT_NE(&chooser->playerList, &page->teamAllInfo()->members);
    uitest::pop(*nav);
    ASSERT_TRUE(runUntil([&] { return requestCount(TeamViewController::kTeamPath) == 2; }));
    drain();

    for (int status : {3, 0}) {
        SCOPED_TRACE(status);
        answerMembership(R"({"status":)" + std::to_string(status) + "}");
        const std::size_t loads = requestCount(TeamViewController::kTeamPath);
        page->managerDeleteBtnClicked(1);
        drain();
        press("确定");
        const char* text = status == 3 ? "操作成功" : "操作失败";
        ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == text; }));
        advanceUntil([&] { return requestCount(TeamViewController::kTeamPath) > loads; }, 1);
        EXPECT_EQ(requestCount(TeamViewController::kTeamPath), loads + (status == 3 ? 1 : 0));
        runUntil([&] { return !page->progressHud()->isShowing(); });
        EXPECT_FALSE(popped());
    }
}

TEST_F(TeamActionsTest, FollowAndUnfollowTellTheListsAndToast) {
    struct Case {
        const char* name;
        bool follow;
        bool fromAttention;
        uitest::Reply reply;
        const char* toast;  // nullptr: the request controller's failure text
        const char* posted;  // nullptr: nothing
    };
    const Case cases[] = {
        {"follow", true, false, uitest::Reply::json(R"({"status":1})"), "关注球队成功！", "changeAttentionUI"},
        {"unfollow", false, false, uitest::Reply::json(R"({"status":1})"), "取消关注球队成功！", "cancleAttentionUI"},
        {"follow from the follows list", true, true, uitest::Reply::json(R"({"status":1})"), "关注球队成功！",
         "AttentionTeamChange"},
        {"unfollow from the follows list", false, true, uitest::Reply::json(R"({"status":1})"), "取消关注球队成功！",
         "AttentionTeamChange"},
        {"refused", true, false, uitest::Reply::json(R"({"status":-1,"msg":"已经关注过了"})"), "已经关注过了", nullptr},
        {"dropped", true, false, uitest::Reply::dropped(), nullptr, nullptr},
    };
    std::vector<std::string> posted;
    std::vector<base::NotificationCenter::Token> tokens;
    for (const char* name : {"changeAttentionUI", "cancleAttentionUI", "AttentionTeamChange"})
        tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, [&posted, name](const base::Notification&) { posted.push_back(name); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        posted.clear();
        kit::Services::standInAnalytics().reset();
        const char* path = c.follow ? "apis/team/follow" : "apis/team/unFollow";
        server().route("POST", api(path), c.reply);
        openWith(kMemberRow);
        page->isFromAttention = c.fromAttention;
        const std::size_t loads = requestCount(TeamViewController::kTeamPath);
        c.follow ? page->followTeam("99") : page->unFollowTeam("8");
        ASSERT_TRUE(runUntil([&] { return !page->serverResult().empty(); }));
        drain();
        const auto sent = requestsOf(path);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().formValue("teamId"), c.follow ? "7" : "8") << "follow uses the page's team";
        const std::string toast = c.toast ? c.toast : page->requestVC().requestFailMsg();
        EXPECT_FALSE(toast.empty());
        EXPECT_TRUE(toastShows(toast)) << toast;
        EXPECT_EQ(posted, c.posted ? Strings{c.posted} : Strings{});
        const auto ids = events();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "1074"), c.follow ? 1 : 0);
        advance(3);
        EXPECT_EQ(requestCount(TeamViewController::kTeamPath), loads) << "no reload";
        EXPECT_FALSE(popped());
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamActionsTest, ADelayedCloseDoesNothingOnceThePageIsGone) {
    answerMembership(R"({"status":4})");
    openWith(kMemberBabyRow);
    page->userOptionClicked();
    drain();
    press("退出球队");
    ASSERT_TRUE(runUntil([&] { return toastShows("退出球队成功！"); }));
    uitest::pop(*nav);
    drain();
    std::weak_ptr<TeamViewController> gone = page;
    page.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    auto other = ui::make<BaseViewController>();
    uitest::push(*nav, other);
    advance(2);
    drain();
    EXPECT_EQ(nav->viewControllers().back(), other);
}

}  // namespace
