/*
 * Runs the team page against routed replies for its two requests, the team and the viewer's
 * memberships, and checks what the page makes of them. The team's reply decides the rows, their
 * heights and the right bar item, while the memberships decide the role and the bar below the
 * table. Failed loads are checked for both: what the page says, what it keeps and how it asks
 * again. Most steps are asynchronous, so a test opens the page, waits for a state with runUntil or
 * drain, and only then compares. Loops pop the page after each case, so the next one starts from a
 * new page.
 */
#include "kivora/team/TeamViewController.h"

#include "kivora/team/TeamPageTesting.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/ImvViewController.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/TeamCell_1.h"
#include "kivora/team/RequestView.h"
#include "kivora/team/TeamCell_3.h"
#include "kivora/team/TeamDetailView.h"
#include "kivora/team/TeamView.h"
#include "kivora/web/IconWebViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextLayout.h"
#include "ui/Window.h"

namespace {

using namespace teamtest;

TEST_F(TeamPageTest, LoadsTheTeamAndHostsBothCards) {
    open();
    auto teamLoad = server().requests().front();
    EXPECT_EQ(page->title(), "球队详情");
    ASSERT_TRUE(page->showView());
    EXPECT_EQ(page->showView()->superview(), page->view().get());
    ASSERT_TRUE(page->cell_1());
    ASSERT_TRUE(page->cell_3());
    // The casts give the address of the delegate base within the page, which need not be the
    // address of the page itself.
    EXPECT_EQ(page->cell_1()->header()->delegate().get(), static_cast<TeamViewDelegate*>(page.get()));
    EXPECT_EQ(page->cell_3()->detailView()->delegate().get(), static_cast<TeamDetailViewDelegate*>(page.get()));
    EXPECT_EQ(page->teamAllInfo()->teamInfo->teamName, "星河FC");
    bool sawTeam = false, sawMine = false;
    for (const auto& r : server().requests()) {
        // The ids are part of the check: the team is asked for by the page's team and the
        // memberships by the viewer.
        if (r.path == api(TeamViewController::kTeamPath)) sawTeam = r.queryValue("teamId") == "7";
        if (r.path == api(TeamViewController::kMineTeamPath)) sawMine = r.queryValue("userId") == "13";
    }
    EXPECT_TRUE(sawTeam);
    EXPECT_TRUE(sawMine);
    // The bar lies under the shortened table, both halves on screen.
    const double w = widget::screenWidth();
    // The bar keeps the proportions of a 320-wide design: 47 high at 320 and about 55 at 375.
    const double barHeight = w * 47 / 320;
    EXPECT_DOUBLE_EQ(page->btn1()->frame().minY(), page->showView()->frame().height());
    EXPECT_DOUBLE_EQ(page->btn1()->frame().height(), barHeight);
    EXPECT_DOUBLE_EQ(page->btn2()->frame().minX(), w / 2);
    // Half a point is allowed for the fractions that the width-based height brings.
    EXPECT_LE(page->btn1()->frame().maxY(), page->view()->bounds().height() + 0.5);
    EXPECT_FALSE(page->progressHud()->isShowing());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"球队页面"});
    // Rows are built again on each reload.
    auto firstCard = page->cell_1();
    page->showView()->reloadData();
    page->showView()->layoutIfNeeded();
    EXPECT_NE(page->cell_1(), firstCard);
}

// The role is 0 for no tie to this team, 2 for a member, 3 for a football baby, 5 for both and 4
// for the captain. The left half is for joining as a player and the right half for joining as a
// football baby, and each is switched off once the viewer is that already. A captain who is a
// football baby has both off.
TEST_F(TeamPageTest, MembershipsDecideTheRoleAndTheBar) {
    struct Case {
        const char* name;
        std::string rows;
        int role;
        bool leftEnabled, rightEnabled;
        const char* reply = nullptr;  // in place of the rows' reply
    };
    // The page shows team 7, so rows with another teamMembersTeamId must not count. In the last
    // case the row for team 8 is passed over and the first row for team 7 gives role 2, although a
    // later one says captain.
    const Case cases[] = {
        {"none", "", 0, true, true},
        // A reply without the list, or with a null one, is a user in no team: the bar is there.
        {"no list", "", 0, true, true, R"({"status":0})"},
        {"null list", "", 0, true, true, R"({"status":0,"datas":null})"},
        {"nulls", "", 0, true, true, R"({"status":null,"datas":null})"},
        {"member", R"({"teamMembersTeamId":7,"teamMembersType":0,"isBaby":0})", 2, false, true},
        {"football baby only", R"({"teamMembersTeamId":7,"teamMembersType":2,"isBaby":1})", 3, true, false},
        {"member and football baby", R"({"teamMembersTeamId":7,"teamMembersType":0,"isBaby":1})", 5, false, false},
        {"captain and football baby", R"({"teamMembersTeamId":7,"teamMembersType":1,"isBaby":1})", 4, false, false},
        {"another team's membership", R"({"teamMembersTeamId":8,"teamMembersType":1,"isBaby":1})", 0, true, true},
        {"first of this team counts",
         R"({"teamMembersTeamId":8,"teamMembersType":1},{"teamMembersTeamId":7,"teamMembersType":0},)"
         R"({"teamMembersTeamId":7,"teamMembersType":1})",
         2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply()));
        server().route("GET", api(TeamViewController::kMineTeamPath),
                       uitest::Reply::json(c.reply ? std::string(c.reply) : mineReply(c.rows)));
        open();
        // Even a reply without a list must leave a record here. That is how an answered load with
        // no teams differs from one that has not come or has failed.
        ASSERT_TRUE(runUntil([&] { return page->mineAllTeam() != nullptr; }));
        EXPECT_FALSE(page->btn1()->isHidden());
        EXPECT_FALSE(page->btn2()->isHidden());
        // Role, touch and text are checked together, since the bar must not offer what it would
        // not accept, nor refuse what it offers.
        EXPECT_EQ(page->selfMemmberType(), c.role);
        EXPECT_EQ(page->btn1()->isUserInteractionEnabled(), c.leftEnabled);
        EXPECT_EQ(page->btn2()->isUserInteractionEnabled(), c.rightEnabled);
        EXPECT_EQ(page->lShenQing()->text(), c.leftEnabled ? TeamViewController::kApplyText : TeamViewController::kJoinedText);
        EXPECT_EQ(page->lbeibi()->text(), c.rightEnabled ? TeamViewController::kBabyText : TeamViewController::kIsBabyText);
        if (!c.leftEnabled) { EXPECT_EQ(page->lShenQing()->textColor(), ui::Color::rgb(100, 100, 100)); }
        uitest::pop(*nav);
        drain();
    }
}

// A view showing `text` that nothing hides.
bool onScreen(ui::View& root, const std::string& text) {
    // The same text can appear in several views, and one that is visible is enough.
    for (ui::View* v : uitest::findAll(root, text)) {
        bool hidden = false;
        // The walk starts at the view itself and goes up to the root, because a hidden ancestor
        // hides everything inside it. Position and transparency are not looked at.
        for (ui::View* up = v; up; up = up->superview()) hidden = hidden || up->isHidden();
        if (!hidden) return true;
    }
    return false;
}

// The captain of the main team whose memberships do not load: the page must not offer him to
// apply to his own team, nor answer his menu as if he were no member.
TEST_F(TeamPageTest, AFailedMembershipLoadIsToldNeverTakenForAnOutsider) {
    const struct {
        const char* name;
        uitest::Reply reply;
        // The server's own message when it refuses with one, otherwise the page's general text.
        const char* says;
    } failures[] = {
        {"a list of another kind", uitest::Reply::json("[1,2]"), TeamViewController::kLoadFailed},
        {"not JSON", uitest::Reply::json("oops"), TeamViewController::kLoadFailed},
        {"dropped", uitest::Reply::dropped(), TeamViewController::kLoadFailed},
        {"HTML 500", uitest::Reply::json("<html>500</html>", 500), TeamViewController::kLoadFailed},
        {"a text for the list", uitest::Reply::json(R"({"status":0,"datas":"x"})"), TeamViewController::kLoadFailed},
        {"wrong types", uitest::Reply::json(R"({"status":0,"datas":[{"teamMembersTeamId":{},"isBaby":[]}]})"),
         TeamViewController::kLoadFailed},
        {"an object for the list", uitest::Reply::json(R"({"status":0,"datas":{}})"), TeamViewController::kLoadFailed},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"请重新登录"})"), "请重新登录"},
    };
    // The good answer that follows each failure; type 1 for team 7 makes the viewer captain, role
    // 4.
    const std::string captainRow = R"({"teamMembersTeamId":7,"teamMembersType":1,"isBaby":0})";
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        server().clear();
        viewer(kTeam, true);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
        server().route("GET", api(TeamViewController::kMineTeamPath), f.reply);
        open();
        ASSERT_TRUE(runUntil([&] { return page->membershipLoader().failed(); }));
        drain();
        window->layoutIfNeeded();
        // Role 0 is also what an outsider has, so the role alone cannot tell the two apart. The
        // failed state of the loader and the hidden bar do.
        EXPECT_EQ(page->selfMemmberType(), 0);
        EXPECT_TRUE(page->btn1()->isHidden());
        EXPECT_TRUE(page->btn2()->isHidden());
        EXPECT_FALSE(onScreen(*window, TeamViewController::kApplyText));
        EXPECT_FALSE(onScreen(*window, TeamViewController::kBabyText));
        EXPECT_TRUE(onScreen(*window, f.says)) << "the failure is told";
        // Gives the notice time to go before the menu is used.
        advance(3);

        // His menu says the load failed and asks again; the answer that comes makes him captain.
        server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply(captainRow)));
        // Counted before the menu is used, so the check below proves that it sent exactly one new
        // request.
        const auto asked = requestCount(TeamViewController::kMineTeamPath);
        page->leaderOptionCikced();
        drain();
        // No alert may come up: one would be an answer to the menu based on memberships that are
        // not known.
        EXPECT_EQ(uitest::visibleAlertMessage(), "");
        ASSERT_TRUE(runUntil([&] { return page->selfMemmberType() == 4; }));
        // The role has arrived, so a second request caused by the same tap would show in this
        // count.
        EXPECT_EQ(requestCount(TeamViewController::kMineTeamPath), asked + 1);
        EXPECT_FALSE(page->btn1()->isHidden());
        EXPECT_EQ(page->lShenQing()->text(), TeamViewController::kJoinedText);
        advance(3);
        uitest::pop(*nav);
        drain();
    }
    // Coming back to a page whose memberships failed asks again.
    server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::dropped());
    open();
    ASSERT_TRUE(runUntil([&] { return page->membershipLoader().failed(); }));
    server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply(captainRow)));
    // Pushing a screen and popping it makes the page disappear and appear again, without any tap
    // on it.
    uitest::push(*nav, ui::make<BaseViewController>());
    drain();
    uitest::pop(*nav);
    ASSERT_TRUE(runUntil([&] { return page->selfMemmberType() == 4; }));
}

// Being captain counts only when the viewer's main team is the one shown: main team 7 with
// captaincy gives the edit item. Otherwise myState 1 gives the options item, and states 0 and 2
// give none. So the captain of team 8 with myState 1 gets options here, and with 0 gets nothing.
TEST_F(TeamPageTest, TheRightBarItemFollowsCaptaincyAndStanding) {
    struct Case {
        const char* name;
        std::int64_t mainTeam;
        bool captain;
        int myState;
        const char* title;  // nullptr: none
    };
    const Case cases[] = {
        {"captain of the main team", kTeam, true, 1, TeamViewController::kEditTitle},
        {"member", kTeam, false, 1, TeamViewController::kOptionsTitle},
        {"captain of another team", 8, true, 1, TeamViewController::kOptionsTitle},
        {"neither", 8, true, 0, nullptr},
        {"pending", kTeam, false, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer(c.mainTeam, c.captain);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(c.myState)));
        open();
        auto item = page->navigationItem().rightBarButtonItem();
        // A null title stands for no item at all, not for an item without text.
        if (c.title) {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->title(), c.title);
        } else {
            EXPECT_FALSE(item);
        }
        uitest::pop(*nav);
        drain();
    }
    // Compared as a literal, because the spaces inside and at the end belong to the title.
    EXPECT_EQ(std::string(TeamViewController::kOptionsTitle), "选 项 ");
}

TEST_F(TeamPageTest, EveryAppearanceReloadsExceptAfterTheLogoViewer) {
    open();
    EXPECT_EQ(requestCount(TeamViewController::kTeamPath), 1u);
    // Back from a pushed screen. The reload's reply rebuilds the card: wait for it to be applied,
    // so that the logo tapped below is the one on screen.
    const auto firstLoad = page->teamAllInfo();
    uitest::push(*nav, ui::make<BaseViewController>());
    drain();
    uitest::pop(*nav);
    // The reply handled, not only the request sent: until then the loading overlay takes the taps.
    ASSERT_TRUE(runUntil([&] {
        // Three conditions: the request was sent, its reply has replaced the record, and the
        // overlay is gone. The request count alone would let the tap below land on a card about to
        // be replaced.
        return requestCount(TeamViewController::kTeamPath) == 2 && page->teamAllInfo() != firstLoad &&
               !page->progressHud()->isShowing();
    }));
    drain();
    // The logo viewer, opened by a tap on the card's logo and closed by a tap on the picture.
    ASSERT_TRUE(page->cell_1()->header()->teamLogo());
    uitest::tap(*page->cell_1()->header()->teamLogo());
    drain();
    auto* viewer = dynamic_cast<ImvViewController*>(page->presentedViewController());
    ASSERT_TRUE(viewer);
    // The flag is down while the viewer is open, so the appearance that follows its closing does
    // not load again.
    EXPECT_FALSE(page->pageNeedReresh());
    // The viewer fades in first; the tap that closes it comes after that.
    advance(ImvViewController::kFadeDuration);
    uitest::tap(*viewer->imv());
    drain();
    EXPECT_EQ(page->presentedViewController(), nullptr);
    drain();
    // Still two after the viewer has closed, and the flag is up again. The push and pop that
    // follow must therefore bring the third request.
    EXPECT_EQ(requestCount(TeamViewController::kTeamPath), 2u);
    EXPECT_TRUE(page->pageNeedReresh());
    uitest::push(*nav, ui::make<BaseViewController>());
    drain();
    uitest::pop(*nav);
    ASSERT_TRUE(runUntil([&] { return requestCount(TeamViewController::kTeamPath) == 3; }));
    // The memberships load once.
    EXPECT_EQ(requestCount(TeamViewController::kMineTeamPath), 1u);
}

TEST_F(TeamPageTest, AnswerModesSkipTheMembershipsAndShowTheirBar) {
    const double visible = ui::Screen::main().bounds().height() - (page ? 0 : 0);
    for (const char* mode : {TeamViewController::kAddAgree, TeamViewController::kAddChart}) {
        SCOPED_TRACE(mode);
        server().clear();
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply()));
        open(mode);
        drain();
        // In these modes the viewer answers a request or a message, so the page neither asks for
        // memberships nor adds the two halves of the bar.
        EXPECT_EQ(requestCount(TeamViewController::kMineTeamPath), 0u);
        EXPECT_EQ(page->selfMemmberType(), 0);
        EXPECT_EQ(page->btn1()->superview(), nullptr);
        EXPECT_EQ(page->btn2()->superview(), nullptr);
        // The screen less the navigation bar with its 20 points of status bar, less 55 for the
        // answer bar. With a 667-high screen and a 44-high navigation bar that would be 667 - 64 -
        // 55 = 548.
        const double tableHeight = visible - (page->navigationBarHeight() + 20) - 55;
        EXPECT_DOUBLE_EQ(page->showView()->frame().height(), tableHeight);
        auto& subviews = page->view()->subviews();
        ui::View* front = nullptr;
        // The last subview is drawn in front, so the search runs backwards. The progress overlay
        // may lie above everything and is passed over.
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
            if ((*it).get() != page->progressHud().get()) {
                front = it->get();
                break;
            }
        if (std::string(mode) == TeamViewController::kAddAgree) {
            ASSERT_TRUE(page->requestView());
            EXPECT_EQ(front, static_cast<ui::View*>(page->requestView()));
            // The answer bar starts where the table ends, so it covers no row.
            EXPECT_DOUBLE_EQ(page->requestView()->frame().minY(), tableHeight);
        } else {
            ASSERT_TRUE(page->chartView());
            EXPECT_EQ(front, page->chartView());
            EXPECT_EQ(page->chartView()->text(), "给他留言");
        }
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamPageTest, DelegateAnswersOpenTheirScreens) {
    open();
    // Reads the stack afresh at each call, since every step below changes it.
    auto top = [&] { return nav->viewControllers().back(); };
    auto back = [&] {
        uitest::pop(*nav);
        drain();
    };

    // This word comes in place of a user id when the team has no football baby. The page must
    // answer with an alert and push nothing.
    page->babyOrTeamClick("NoBaby");
    drain();
    EXPECT_EQ(uitest::visibleAlertTitle(), "");
    EXPECT_EQ(uitest::visibleAlertMessage(), "您的球队暂无足球宝贝");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
    uitest::pressAlertButton("确定");
    // Time for the alert to close before the top of the stack is compared.
    advance(1);
    EXPECT_EQ(top(), page);

    // Any other text is taken as the user's id and opens that player.
    page->babyOrTeamClick("44");
    drain();
    auto baby = std::dynamic_pointer_cast<PlayerViewController>(top());
    ASSERT_TRUE(baby);
    EXPECT_EQ(baby->userID, "44");
    EXPECT_TRUE(baby->isSub);
    EXPECT_TRUE(baby->hidesBottomBarWhenPushed());
    back();

    page->capTainImageViewClick("13");
    drain();
    auto captain = std::dynamic_pointer_cast<PlayerViewController>(top());
    ASSERT_TRUE(captain);
    EXPECT_EQ(captain->userID, "13");
    EXPECT_EQ(captain->isfromeMessage, "isfromFindteam");
    back();

    // Both entries lead to the same schedule screen for this team; only the history flag differs.
    for (bool history : {false, true}) {
        history ? page->winProgressGestureRecognizer() : page->teamScheduleBtnClicked();
        drain();
        auto schedule = std::dynamic_pointer_cast<KivoraMyGameView>(top());
        ASSERT_TRUE(schedule);
        EXPECT_EQ(schedule->mtitle, "球队赛程");
        EXPECT_EQ(schedule->requetID, "7");
        EXPECT_EQ(schedule->requestType, "teamId");
        EXPECT_FALSE(schedule->isPersonalSchedulePage);
        EXPECT_EQ(schedule->isHistoryGameStyle, history);
        back();
    }

    page->iconCilck();
    drain();
    auto coins = std::dynamic_pointer_cast<IconWebViewController>(top());
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->title(), "球币");
    // The trailing & makes sure the id is exactly 7 and that more parameters follow it.
    EXPECT_NE(coins->openUrl.find("activity/goods?teamId=7&"), std::string::npos);
    back();

    // Both labels open the same list and differ only in place, 3 for the score and 2 for the
    // attendance rate, so they are run through member pointers.
    for (auto [place, open] : {std::pair{3, &TeamViewController::scoreLableGestureRecognizer},
                               std::pair{2, &TeamViewController::AttenRateLableGestureRecognizer}}) {
        ((*page).*open)();
        drain();
        auto roster = std::dynamic_pointer_cast<KivoraNewPlayerListViewController>(top());
        ASSERT_TRUE(roster);
        EXPECT_EQ(roster->tableType, 0);
        EXPECT_EQ(roster->place, place);
        EXPECT_EQ(roster->teamID, 7);
        // The number in the title is the length of the list checked below, four players.
        EXPECT_EQ(roster->natitle, "大名单(4)");
        std::vector<std::int64_t> ids;
        for (const auto& p : roster->playerList) ids.push_back(p->usersId);
        // Compared as a whole, so the order matters as well as who is in it.
        EXPECT_EQ(ids, (std::vector<std::int64_t>{13, 21, 31, 32}));
        back();
    }
}

TEST_F(TeamPageTest, TheRosterCopesWithoutLeaderOrAdmins) {
    server().route("GET", api(TeamViewController::kTeamPath),
                   uitest::Reply::json(R"({"teamInfo":{"teamId":7},"admins":null,"members":[{"usersId":31}]})"));
    open();
    page->scoreLableGestureRecognizer();
    drain();
    auto roster = std::dynamic_pointer_cast<KivoraNewPlayerListViewController>(nav->viewControllers().back());
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->playerList.size(), 1u);
    EXPECT_EQ(roster->natitle, "大名单(1)");
}

TEST_F(TeamPageTest, ALongerSignatureGivesATallerFirstRow) {
    ui::TextStyle style;
    // The expected height is measured here on its own, so this font must match the one the page
    // measures the signature with.
    style.font = ui::Font::systemFont(13);
    const double w = widget::screenWidth();
    double previous = 0;
    for (std::string signature : {"短", "一支在周末踢球的业余球队，欢迎热爱足球的朋友加入我们一起训练比赛",
                                  "一支在周末踢球的业余球队，欢迎热爱足球的朋友加入我们一起训练比赛，"
                                  "每周六下午在城东体育场，每周三晚上在学校操场，赛后聚餐，费用均摊，新人免费试训两次"}) {
        SCOPED_TRACE(signature);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(0, signature)));
        open();
        // The signature wraps at the screen width less 120, which is 200 on a 320-wide screen, and
        // 270 is added for the rest of the card. A text measured 32 high would give a row of 302.
        const double expected = ui::TextLayout::measure(signature, style, {w - 120, 1000}).height + 270;
        EXPECT_DOUBLE_EQ(page->headerHeight(), expected);
        EXPECT_DOUBLE_EQ(page->cell_1()->frame().height(), expected);
        // The statistics row keeps its height whatever the signature is.
        EXPECT_DOUBLE_EQ(page->cell_3()->frame().height(), 492);
        // Each sample must take more lines than the one before; two of equal height would fail
        // here even with a correct row.
        EXPECT_GT(expected, previous);
        previous = expected;
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TeamPageTest, AFailedFirstLoadShowsTheFailureFaceWhichATapAsksAgain) {
    // A broken connection, an error page, a refusal and a readable reply without a team all count
    // as failed. Only the refusal brings its own text.
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        {"dropped", uitest::Reply::dropped(), TeamViewController::kLoadFailed},
        {"HTML 502", uitest::Reply::json("<html>502</html>", 502), TeamViewController::kLoadFailed},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"球队不存在"})"), "球队不存在"},
        {"no team", uitest::Reply::json(R"({"status":0,"msg":"ok","teamInfo":null})"), TeamViewController::kLoadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        auto slow = c.reply;
        // The delay keeps the first load pending long enough for the loading face to be seen.
        slow.delay = std::chrono::milliseconds(100);
        server().route("GET", api(TeamViewController::kTeamPath), slow);
        page = ui::make<TeamViewController>();
        page->teamID = "7";
        // Not through the driver: its settling would outlast the notice.
        nav->pushViewController(page, false);
        drain();
        auto& table = *page->showView();
        // Asks the page for its first row directly. A row that is not the notice cell gives a text
        // that matches no expected one, so a card in its place fails the comparison instead of
        // crashing.
        auto faceText = [&] {
            auto face = std::dynamic_pointer_cast<NodataTableViewCell>(page->cellForRow(table, {0, 0}));
            return face ? face->noticeStr() : std::string("(no face)");
        };
        // While the first load is out, the loading face, never a blank page.
        EXPECT_EQ(table.superview(), page->view().get());
        EXPECT_EQ(faceText(), RecordLoader::kLoadingText);
        ASSERT_TRUE(runUntil([&] { return page->teamLoader().failed(); }));
        EXPECT_EQ(page->progressHud()->labelText(), c.text);
        // A single row holds the face, whether loading or failed; with a team there are two, the
        // card and the statistics.
        EXPECT_EQ(page->numberOfRows(table, 0), 1);
        EXPECT_EQ(faceText(), c.text);
        // The notice must go by itself within a second and a half, while the face stays to be
        // tapped.
        advanceUntil([&] { return !page->progressHud()->isShowing(); }, 1.5);
        EXPECT_FALSE(page->progressHud()->isShowing());

        // A tap on the face asks again and brings the team.
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
        // Selecting the row is what a tap on the face does. The route was changed first, so this
        // request meets the good reply.
        page->didSelectRow(table, {0, 0});
        ASSERT_TRUE(runUntil([&] { return page->teamAllInfo() != nullptr; }));
        EXPECT_EQ(page->numberOfRows(table, 0), 2);
        // A load that succeeds also clears the failed state.
        EXPECT_FALSE(page->teamLoader().failed());
        uitest::pop(*nav);
        advance(2);
    }
}

TEST_F(TeamPageTest, APullDownOverTheFailureFaceAsksAgain) {
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json("<html>500</html>", 500));
    page = ui::make<TeamViewController>();
    page->teamID = "7";
    // Pushed directly, as in the test above, so the page is met with its first load still on the
    // way.
    nav->pushViewController(page, false);
    drain();
    ASSERT_TRUE(runUntil([&] { return page->teamLoader().failed(); }));
    // Replaced before the pull, so the second request succeeds.
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
    ASSERT_TRUE(page->refreshHeader());
    page->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(runUntil([&] { return page->teamAllInfo() != nullptr; }));
    // The header must stop by the time the team is there, or it would go on spinning over the
    // loaded page.
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    advance(2);
}

TEST_F(TeamPageTest, AGarbledReplyAfterAGoodOneKeepsThePage) {
    viewer(kTeam, true);
    open();
    // Both loads are finished first, so that nothing but the garbled replies can change the page
    // afterwards.
    ASSERT_TRUE(runUntil([&] { return page->mineAllTeam() != nullptr; }));
    // The record and the card are kept to be compared by identity: equal pointers below mean that
    // neither was replaced, not merely that they look alike.
    auto info = page->teamAllInfo();
    auto card = page->cell_1();
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
    // A readable reply without the team is a failed load as well, never an empty team.
    const struct {
        const char* reply;
        const char* text;  // what the page says of it
    } garbled[] = {
        {R"(["not","a","team"])", TeamViewController::kLoadFailed},
        {R"({"status":1})", TeamViewController::kLoadFailed},
        {R"({"status":-1,"msg":"x"})", "x"},
        {R"({"status":1,"msg":"ok","teamInfo":null,"members":[]})", TeamViewController::kLoadFailed},
    };
    for (const auto& g : garbled) {
        SCOPED_TRACE(g.reply);
        server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(g.reply));
        // Loads again without leaving the page, so the rows on screen can be compared across the
        // failure.
        page->netRequest();
        ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == g.text; }));
        // The loader tells a failure that has an earlier record to fall back on from a failed
        // first load, which shows the face instead.
        EXPECT_TRUE(page->teamLoader().failedOverRecord());
        EXPECT_EQ(page->teamAllInfo(), info);
        EXPECT_EQ(page->cell_1(), card);
        EXPECT_EQ(page->showView()->superview(), page->view().get());
        ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
        // The item depends on the team's record too, so it must survive the failure along with the
        // cards.
        EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), TeamViewController::kEditTitle);
        advanceUntil([&] { return !page->progressHud()->isShowing(); }, 1.5);
        // Two neighbouring cases expect the same text. Without this the wait of the second would
        // be met at once by the text of the first, before its reply had come.
        page->progressHud()->setLabelText("");
    }
}

// Numbers sent as strings are read as numbers: myState "1" becomes 1 and gives the options item,
// and the status "0" does not make the load fail. A null list of members is accepted as well.
TEST_F(TeamPageTest, WrongTypesMapAsTheModelsDo) {
    server().route("GET", api(TeamViewController::kTeamPath),
                   uitest::Reply::json(R"({"status":"0","teamInfo":{"teamId":"7","teamName":"星河FC"},)"
                                       R"("members":null,"myState":"1"})"));
    open();
    EXPECT_EQ(page->teamAllInfo()->myState, 1);
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), TeamViewController::kOptionsTitle);
}

TEST_F(TeamPageTest, Pictures) {
    viewer(kTeam, true);
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
    server().route("GET", api(TeamViewController::kMineTeamPath),
                   uitest::Reply::json(mineReply(R"({"teamMembersTeamId":7,"teamMembersType":1,"isBaby":0})")));
    open();
    // The memberships come apart from the team, and the bar in the picture depends on them.
    ASSERT_TRUE(runUntil([&] { return page->selfMemmberType() == 4; }));
    drain();
    EXPECT_TRUE(widget::writeShot(window, "team-page-captain"));
    uitest::pop(*nav);
    drain();

    // Now a viewer whose main team is another one and who has no memberships, so the second
    // picture shows the page as a visitor sees it.
    viewer(8, false);
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(0, "周末踢球", 1)));
    server().route("GET", api(TeamViewController::kMineTeamPath), uitest::Reply::json(mineReply("")));
    open("", 1);
    // Checked before the picture is taken, so that it is certain to be of a card with the follow
    // button.
    ASSERT_TRUE(page->cell_1()->header()->followBtn());
    EXPECT_TRUE(widget::writeShot(window, "team-page-visitor"));
}

}  // namespace
