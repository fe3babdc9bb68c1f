/*
 * Opens the home page against routed server replies and drives its add menu, shortcuts and tactics
 * board by taps and direct calls. The results are read from the page on top of the navigation
 * stack, from toasts and from the recorded analytics events. Replies and the stored user have to
 * be in place before the page opens, because it loads from them, and settle() then gives requests,
 * fades and pushes time to finish. Tests that compare events first reset the recorder, so that
 * those from opening the page do not count.
 */
#include <gtest/gtest.h>

#include "kit/StandInAnalytics.h"
#include "kivora/app/KivoraViewTesting.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

// Returns the ids in the order they were recorded. Comparing the whole list also catches an event
// that was sent twice or out of turn.
std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}

// Builds the JSON array of a team's members with ids counting up from 600: members(2) gives
// [{"usersId":600},{"usersId":601}], and 0 gives an empty array.
std::string members(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(R"({"usersId":)") + std::to_string(600 + i) + "}";
    return out + "]";
}

}  // namespace

class HomeAddMenuTest : public KivoraViewTest {
protected:
    // A logged-in user of team 42 led by `leader`, with these admins.
    void openAs(std::int64_t leader, const std::string& admins = "[]") {
        // The order matters: the user is stored and the replies are routed before open(), and
        // settle() lets the loading finish before a test looks at the page.
        auto user = storeUser();
        routeChain(leader, admins);
        open(user);
        settle();
    }
    std::string entryLabel(const std::shared_ptr<ui::View>& entry) {
        // Takes the first label found. An entry without one yields an empty string, which fails
        // the comparison in the test instead of crashing it.
        for (auto* l : uitest::findAllOfType<ui::Label>(*entry)) return l->text();
        return {};
    }
};

TEST_F(HomeAddMenuTest, TheScheduleEntryIsAGameForLeadersAndAnActivityForMembers) {
    // The stored user has id 7. He is the leader in the first case, only listed among the admins
    // in the second, and neither in the third, where user 1 leads. The first two must behave
    // alike.
    struct Case {
        const char* who;
        std::int64_t leader;
        const char* admins;
        const char* label;
        int viewType;
    } cases[] = {
        {"captain", kUserId, "[]", "日程", 0},
        {"admin", 1, R"([{"usersId":7}])", "日程", 0},
        {"member", 1, "[]", "活动", 1},
    };
    for (const auto& c : cases) {
        openAs(c.leader, c.admins);
        // Dropped here so that the list at the end of the case holds just the menu tap and the
        // opening of the form.
        kit::Services::standInAnalytics().reset();
        ASSERT_TRUE(home->addButton) << c.who;
        uitest::tap(*home->addButton);
        settle(0.3);
        ASSERT_TRUE(home->backDisolveView) << c.who;
        EXPECT_EQ(entryLabel(home->addMatchOrActivityButtonView), c.label) << c.who;
        EXPECT_EQ(entryLabel(home->addTweetsButtonView), "动态");
        // Worked out from plain numbers, not from the page's constants, so a changed layout shows
        // up here. The frames include the transform: the entries were created at buttonY and are
        // expected 120 and 60 above it.
        const double buttonY = ui::Screen::main().bounds().size.height - 49 - 60;
        EXPECT_DOUBLE_EQ(home->addMatchOrActivityButtonView->frame().y(), buttonY - 120);
        EXPECT_DOUBLE_EQ(home->addTweetsButtonView->frame().y(), buttonY - 60);
        uitest::tap(*home->addMatchOrActivityButtonView);
        settle(1);
        EXPECT_FALSE(home->backDisolveView);
        // The cast gives null for any other page, and the fatal assertion after it stops the test
        // before the pointer is used.
        auto* form = dynamic_cast<KivoraAddGameViewController*>(nav->topViewController());
        ASSERT_TRUE(form) << c.who;
        EXPECT_EQ(form->currentViewType, c.viewType) << c.who;
        EXPECT_EQ(form->isCaptian, c.viewType == 0) << c.who;
        EXPECT_EQ(eventIds(), (std::vector<std::string>{"1072", "4"})) << c.who;
        EXPECT_EQ(kit::Services::standInAnalytics().events().back().attributes.at("首页添加比赛按钮"), "1");
    }
}

TEST_F(HomeAddMenuTest, ASecondTapFadesTheMenuAwayAndTurnsTheButtonBack) {
    openAs(kUserId);
    home->addButtonClicked();
    // Held separately because the page lets go of its own pointer as soon as closing begins, while
    // the fade still has to be observed.
    auto backdrop = home->backDisolveView;
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->superview(), home->view().get());
    // Read straight after the call, with no settling: the animation block gives the view its final
    // alpha at once.
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 1);
    EXPECT_NE(home->addButton->transform(), ui::AffineTransform::identity());
    // The backdrop shows a blurred picture of the window.
    auto pictures = uitest::findAllOfType<ui::ImageView>(*backdrop);
    ASSERT_FALSE(pictures.empty());
    ASSERT_TRUE(pictures.front()->image());
    EXPECT_EQ(pictures.front()->frame().size, ui::Screen::main().bounds().size);
    home->addButtonClicked();
    // The alpha drops immediately, but the view leaves the page only when the fade completes,
    // which is why the superview is checked after settling.
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 0);
    EXPECT_EQ(home->addButton->transform(), ui::AffineTransform::identity());
    settle(0.3);
    EXPECT_FALSE(backdrop->superview());
    EXPECT_FALSE(home->backDisolveView);
}

TEST_F(HomeAddMenuTest, ThePostEntryOpensThePostFormForTheMainTeam) {
    // User 1 leads, so the tester is a plain member; posting does not depend on being captain or
    // admin.
    openAs(1);
    home->addButtonClicked();
    uitest::tap(*home->addTweetsButtonView);
    settle(1);
    auto* form = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->userBelongToMainTeam, 42);
    EXPECT_EQ(form->source, 0);
    // The menu opens the form without a picture. Only sharing the tactics board supplies one.
    EXPECT_FALSE(form->image);
    EXPECT_FALSE(home->backDisolveView);
}

TEST_F(HomeAddMenuTest, WithoutATeamTheActionsSayWhatIsMissing) {
    // Takes the team away at each source: the stored user gets 0, the user reply names team 0, and
    // the team reply has a status but no team.
    auto user = storeUser(kUserId, 0);
    routeChain();
    server().route("GET", api("api/v1/users/7"),
                   uitest::Reply::json(R"({"status":1,"data":{"userName":"新人","userBelongToMainTeam":0}})"));
    server().route("GET", api("apis/team/getTeamInfoById"), uitest::Reply::json(R"({"status":1})"));
    open(user);
    settle();
    ASSERT_TRUE(home->addButton);
    // The actions are called directly, so the schedule and post entries are also tried with no
    // menu open. The schedule entry has its own wording; the other five share one text.
    struct Case {
        void (KivoraView::*action)();
        const char* toast;
    } cases[] = {{&KivoraView::addButtonClicked, "还没有加入球队哦"},
                 {&KivoraView::addGameOrActivityBtnClicked, "还没加入球队哦！"},
                 {&KivoraView::addTweetsClicked, "还没有加入球队哦"},
                 {&KivoraView::allMemberBtnClicked, "还没有加入球队哦"},
                 {&KivoraView::scheduleBtnClicked, "还没有加入球队哦"},
                 {&KivoraView::teamFinanceBtnClicked, "还没有加入球队哦"}};
    for (const auto& c : cases) {
        ((*home).*c.action)();
        EXPECT_TRUE(shows(c.toast)) << c.toast;
        // Five cases expect the same words, so time has to pass between them, or the toast of one
        // case could satisfy the next.
        settle(3);
        // One controller on the stack means that only the home page is there and nothing was
        // pushed.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_FALSE(home->backDisolveView);
    }
}

TEST_F(HomeAddMenuTest, AGuestIsSentToTheLogin) {
    // Opened without a stored user, which makes the visitor a guest. The gate has to present the
    // login and not the roster.
    open();
    settle();
    home->allMemberBtnClicked();
    settle(1);
    EXPECT_TRUE(home->presentedViewController());
}

TEST_F(HomeAddMenuTest, TheRosterListsLeaderAdminsAndMembersInThatOrder) {
    auto user = storeUser();
    routeChain();
    // The reply holds 1 leader, 2 admins and 10 members, so 13 entries are expected, with the
    // first member, id 600, at index 3.
    server().route("GET", api("apis/team/getTeamInfoById"),
                   uitest::Reply::json(R"({"status":1,"teamInfo":{"teamId":42},"leader":{"usersId":7},)"
                                       R"("admins":[{"usersId":21},{"usersId":22}],"members":)" + members(10) + "}"));
    open(user);
    settle();
    kit::Services::standInAnalytics().reset();
    ui::View item;
    // The tags are written as numbers here and in the tests below, so they pin the values that
    // tabBarButtonClicked() looks for.
    item.setTag(1000);
    home->tabBarButtonClicked(item);
    settle(1);
    auto* roster = dynamic_cast<KivoraNewPlayerListViewController*>(nav->topViewController());
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->tableType, 0);
    ASSERT_EQ(roster->playerList.size(), 13u);
    EXPECT_EQ(roster->playerList[0]->usersId, 7);
    EXPECT_EQ(roster->playerList[1]->usersId, 21);
    EXPECT_EQ(roster->playerList[2]->usersId, 22);
    EXPECT_EQ(roster->playerList[3]->usersId, 600);
    EXPECT_EQ(roster->natitle, "大名单(13)");
    EXPECT_EQ(roster->teamID, 42);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"1043"}));
    EXPECT_EQ(home->totalMemberList.size(), 13u);
}

TEST_F(HomeAddMenuTest, TheScheduleAndFeeShortcutsOpenTheTeamsPages) {
    openAs(kUserId);
    home->scheduleBtnClicked();
    settle(1);
    auto* schedule = dynamic_cast<KivoraMyGameView*>(nav->topViewController());
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->mtitle, "球队赛程");
    EXPECT_EQ(schedule->requetID, "42");
    EXPECT_EQ(schedule->requestType, "teamId");
    EXPECT_FALSE(schedule->isPersonalSchedulePage);
    EXPECT_FALSE(schedule->isHistoryGameStyle);
    // The schedule is taken off the stack first, so that the page found on top afterwards can only
    // be the one for the fees.
    nav->popViewController(false);
    settle(1);

    // Clears the "1044" of the schedule, leaving the fee shortcut's event alone in the list.
    kit::Services::standInAnalytics().reset();
    ui::View item;
    item.setTag(1002);
    home->tabBarButtonClicked(item);
    settle(1);
    auto* fees = dynamic_cast<KivoraTeamFinanceViewController*>(nav->topViewController());
    ASSERT_TRUE(fees);
    EXPECT_TRUE(fees->isCaptainOrAdmin);
    EXPECT_EQ(fees->teamId, 42);
    EXPECT_EQ(fees->memberList.size(), 3u);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"1046"}));
    // Other tags do nothing.
    item.setTag(1003);
    // The count stays at 1, so an unknown tag sends no event.
    home->tabBarButtonClicked(item);
    EXPECT_EQ(eventIds().size(), 1u);
}

TEST_F(HomeAddMenuTest, TheTacticsBoardOpensOverTheWindowUnderTheTeamsKey) {
    openAs(kUserId);
    kit::Services::standInAnalytics().reset();
    ui::View item;
    item.setTag(1001);
    // The second round shows that a dismissed board does not stand in the way of a new one.
    for (int i = 0; i < 2; ++i) {
        home->tabBarButtonClicked(item);
        // This copy keeps the board reachable after the dismissal, which clears the page's own
        // pointer at once.
        auto board = home->formationView;
        ASSERT_TRUE(board);
        EXPECT_EQ(board->saveKey(), "team42");
        EXPECT_EQ(board->playerList().size(), 3u);
        EXPECT_EQ(board->frame(), ui::Screen::main().bounds());
        EXPECT_EQ(board->pointInWindow().y, ui::Screen::main().bounds().size.height / 2);
        EXPECT_TRUE(board->isDescendantOf(window.get()));
        EXPECT_FALSE(board->isCaptain());
        home->disMissFormationViewView();
        EXPECT_DOUBLE_EQ(board->alpha(), 0);
        settle(0.5);
        EXPECT_FALSE(board->superview());
    }
    // One "5" for each opening: the id comes from the action itself, since the table of shortcuts
    // has none for this tag.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"5", "5"}));
}

TEST_F(HomeAddMenuTest, TheBoardsPictureIsPostedOrSharedWithATitleBar) {
    openAs(kUserId);
    const ui::Size screen = ui::Screen::main().bounds().size;
    auto board = ui::Image::filled(screen, ui::Color::rgb(0, 120, 0));
    auto picture = KivoraView::composeFormationPicture(*board);
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->size().width, screen.width);
    // The tolerance allows for rounding to whole pixels, as 0.8 of a height is often a fraction:
    // 667 gives 533.6.
    EXPECT_NEAR(picture->size().height, 0.8 * screen.height, 0.5);

    kit::Services::standInAnalytics().reset();
    home->shareFormationImage(board, "weChatMoment", true);
    home->shareFormationImage(board, "weChatFriends", true);
    // No branch handles this platform, so the list below must hold just the two events of the
    // shares before it.
    home->shareFormationImage(board, "qq", true);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"32", "32"}));
    home->shareFormationImage(board, "news", true);
    settle(1);
    // Still two events, because the route to the post form reports nothing itself.
    EXPECT_EQ(eventIds().size(), 2u);
    auto* form = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->image);
    EXPECT_NEAR(form->image->size().height, 0.8 * screen.height, 0.5);
    EXPECT_EQ(form->userBelongToMainTeam, 42);
}
