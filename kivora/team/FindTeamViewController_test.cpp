// The team page for outsiders: its contexts, following, the apply panel, the answer bar and links.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamHeadTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

using Page = FindTeamViewController;

std::string teamReply(int isFollow, bool withLeader = true) {
    std::string leader = withLeader ? R"("leader": {"usersId": 1, "userName": "赵队"},)" : "";
    return R"({"status": 0, "teamInfo": {"teamId": 5, "teamName": "青松联队", "signature": "周末见"},)" + leader +
           R"("admins": [{"usersId": 2, "userName": "钱管"}], "members": [{"usersId": 3, "userName": "孙一"},
           {"usersId": 4, "userName": "李二"}], "scoreWin": 3, "scoreTie": 1, "scoreLoss": 2, "isFollow": )" +
           std::to_string(isFollow) + "}";
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The form without the default parameters every request carries.
uitest::Pairs ownFields(const uitest::Pairs& form) {
    static const std::vector<std::string> kDefaults{"api", "deviceId", "login_token", "lat", "lon",
                                                    "login_user_id", "uuid", "referer", "version"};
    uitest::Pairs out;
    for (const auto& pair : form)
        if (std::find(kDefaults.begin(), kDefaults.end(), pair.first) == kDefaults.end()) out.push_back(pair);
    return out;
}

class FindTeamViewControllerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
        window = ui::make<ui::Window>(ui::Screen::main().bounds());
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status": 1})"));
        server().route("POST", api("apis/team/unFollow"), uitest::Reply::json(R"({"status": 1})"));
        server().route("GET", api("web/chat/chatPage"), uitest::Reply::json("<html></html>"));
        drain();
    }
    void TearDown() override {
        tokens.clear();
        // The late timers of a closed page run before it goes.
        advance(2);
        page.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }
    // Opens a new page and waits for its team.
    void open(std::int32_t source, const std::string& reply) {
        server().route("GET", api(Page::kLoadPath), uitest::Reply::json(reply));
        page = ui::make<Page>();
        page->teamID = "5";
        page->sourceVC = source;
        uitest::push(*nav, page);
        ASSERT_TRUE(advanceUntil([&] { return page->teamAllInfo() != nullptr; }));
        advance(0.5);
    }
    void close() {
        nav->popToRootViewController(false);
        advance(2);
    }
    void observe() {
        for (const char* name : {kivora::notification::kAttentionTeamChange, kivora::notification::kChangeAttentionUI,
                                 kivora::notification::kCancleAttentionUI})
            tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const base::Notification&) { posted.push_back(name); }));
    }
    FindTeamHeadTableViewCell* header() {
        return dynamic_cast<FindTeamHeadTableViewCell*>(
            page->mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).get());
    }
    void tapFollow() { header()->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); }
    bool toastShown(const char* text) {
        return advanceUntil([&] { return uitest::find(*page->view(), text) != nullptr; });
    }
    bool contactBarShown() { return page->chartView() && page->chartView()->superview() == page->view().get(); }
    std::size_t events(const std::string& id) {
        const auto all = kit::Services::standInAnalytics().events();
        return std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.id == id; });
    }

    // The apply panel.
    void openPanel() {
        ASSERT_TRUE(page->navigationRightBtn());
        uitest::tap(*page->navigationRightBtn());
        ASSERT_TRUE(page->applyJoinTeamView());
        ASSERT_EQ(page->applyJoinTeamView()->superview(), window.get());
    }
    void tapPanel(const char* title) {
        auto* button = uitest::find(*page->applyJoinTeamView(), title);
        ASSERT_TRUE(button);
        uitest::tap(*button);
        drain();
    }
    void typeReason(const std::string& text) {
        ASSERT_TRUE(uitest::focus(*page->reasonTextField()));
        ASSERT_TRUE(uitest::type(*page->reasonTextField(), text));
    }
    double content() const { return page->contentHeight(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Page> page;
    std::vector<base::NotificationCenter::Token> tokens;
    std::vector<std::string> posted;
};

TEST_F(FindTeamViewControllerTest, EachContextShowsItsBarsAndAnswersAFollowItsOwnWay) {
    struct Case {
        std::int32_t source;
        std::vector<std::string> onFollow, onUnfollow;
        bool barMoves;
    };
    const Case cases[] = {
        {0, {}, {}, false},
        {1, {}, {}, true},
        {2, {}, {}, false},
        {3, {"AttentionTeamChange"}, {"AttentionTeamChange"}, true},
        {4, {"changeAttentionUI"}, {"cancleAttentionUI"}, true},
    };
    observe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const bool invitation = c.source == 2;
        // A followed team: the contact bar from the load, except on an invitation.
        open(c.source, teamReply(1));
        EXPECT_EQ(page->navigationRightBtn() != nullptr, !invitation);
        EXPECT_EQ(page->agreeView() != nullptr, invitation);
        EXPECT_EQ(contactBarShown(), !invitation);
        EXPECT_DOUBLE_EQ(page->mainTableView()->frame().height(), content() - (invitation ? 55 : 40));
        if (invitation) {
            EXPECT_DOUBLE_EQ(page->agreeView()->frame().origin.y, content() - 55);
            EXPECT_DOUBLE_EQ(page->agreeView()->frame().height(), 55);
        } else {
            EXPECT_DOUBLE_EQ(page->chartView()->frame().origin.y, content() - 38);
        }
        close();

        // Not followed yet: follow, then unfollow.
        open(c.source, teamReply(0));
        EXPECT_FALSE(contactBarShown());
        EXPECT_DOUBLE_EQ(page->mainTableView()->frame().height(), content() - (invitation ? 55 : 0));
        const std::size_t followEvents = events(Page::kFollowEvent);
        posted.clear();
        tapFollow();
        ASSERT_TRUE(toastShown(Page::kFollowed));
        EXPECT_EQ(posted, c.onFollow);
        EXPECT_EQ(contactBarShown(), c.barMoves);
        if (c.barMoves) { EXPECT_DOUBLE_EQ(page->mainTableView()->frame().height(), content() - 40); }
        EXPECT_EQ(page->teamAllInfo()->isFollow, 1);
        advance(2);

        posted.clear();
        tapFollow();
        ASSERT_TRUE(toastShown(Page::kUnfollowed));
        EXPECT_EQ(posted, c.onUnfollow);
        EXPECT_EQ(page->teamAllInfo()->isFollow, 0);
        if (c.barMoves) {
            EXPECT_TRUE(contactBarShown()) << "fading out";
            advance(Page::kContactAnimation - 0.1);
            EXPECT_TRUE(contactBarShown());
            advance(0.15);
        }
        EXPECT_FALSE(contactBarShown());
        EXPECT_DOUBLE_EQ(page->mainTableView()->frame().height(), content() - (invitation ? 55 : 0));
        EXPECT_EQ(events(Page::kFollowEvent), followEvents + 1) << "the follow only";
        close();
    }
}

TEST_F(FindTeamViewControllerTest, ARefusedFollowChangesNothingButTheToastAndPutsTheButtonBack) {
    observe();
    for (const auto& reply : {uitest::Reply::json(R"({"status": 0, "msg": "关注失败了"})"), uitest::Reply::json("<html>")}) {
        server().route("POST", api("apis/team/follow"), reply);
        open(4, teamReply(0));
        tapFollow();
        ASSERT_TRUE(header()->followBtn()->isSelected());
        ASSERT_TRUE(advanceUntil([&] { return !page->serverResult().empty(); }));
        EXPECT_NE(page->serverResult(), "1");
        EXPECT_TRUE(uitest::find(*page->view(), page->serverResult()));
        EXPECT_FALSE(header()->followBtn()->isSelected());
        EXPECT_FALSE(contactBarShown());
        EXPECT_EQ(page->teamAllInfo()->isFollow, 0);
        close();
    }
    EXPECT_TRUE(posted.empty());

    // A refused unfollow keeps the bar and the followed button.
    server().route("POST", api("apis/team/unFollow"), uitest::Reply::json(R"({"status": 0, "msg": "稍后再试"})"));
    open(4, teamReply(1));
    tapFollow();
    ASSERT_TRUE(toastShown("稍后再试"));
    EXPECT_TRUE(header()->followBtn()->isSelected());
    EXPECT_TRUE(contactBarShown());
    EXPECT_TRUE(posted.empty());
}

TEST_F(FindTeamViewControllerTest, QuickTapsSendTheirRequestsOneAfterTheOther) {
    auto slow = uitest::Reply::json(R"({"status": 1})");
    slow.delay = std::chrono::milliseconds(200);
    server().route("POST", api("apis/team/follow"), slow);
    open(4, teamReply(0));
    std::size_t sentWhenFollowAnswered = 0;
    tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kChangeAttentionUI,
        [&](const base::Notification&) { sentWhenFollowAnswered = server().requests().size(); }));
    const std::size_t before = server().requests().size();
    tapFollow();
    tapFollow();
    ASSERT_TRUE(toastShown(Page::kUnfollowed));
    EXPECT_EQ(sentWhenFollowAnswered, before + 1) << "the unfollow waited for the follow";
    const auto sent = server().requests();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent[before].path, api("apis/team/follow"));
    EXPECT_EQ(sent[before + 1].path, api("apis/team/unFollow"));
    EXPECT_EQ(sent[before + 1].formValue("teamId"), "5");
    EXPECT_EQ(page->teamAllInfo()->isFollow, 0);
    advance(1);
    EXPECT_FALSE(contactBarShown());
}

TEST_F(FindTeamViewControllerTest, AnUnreadTeamLeavesEveryButtonActingOnNothing) {
    server().route("GET", api(Page::kLoadPath), uitest::Reply::json("<html>"));
    page = ui::make<Page>();
    page->teamID = "5";
    page->sourceVC = 4;
    uitest::push(*nav, page);
    ASSERT_TRUE(advanceUntil([&] { return page->progressHud()->labelText() == Page::kLoadFailed; }));
    const std::size_t sent = server().requests().size();
    tapFollow();
    EXPECT_FALSE(header()->followBtn()->isSelected());
    uitest::tap(*page->navigationRightBtn());
    EXPECT_EQ(page->applyJoinTeamView(), nullptr);
    for (int tag : {FindTeamHeadTableViewCell::kScheduleTag, FindTeamHeadTableViewCell::kPlayersTag,
                    FindTeamHeadTableViewCell::kAlbumTag})
        header()->linkButton(tag)->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    advance(1);
    EXPECT_EQ(nav->topViewController(), page.get());
    EXPECT_EQ(server().requests().size(), sent);
}

TEST_F(FindTeamViewControllerTest, AReplyWithoutLeaderShowsTheRestAndTheBarOpensNothing) {
    open(1, teamReply(1, false));
    header()->linkButton(FindTeamHeadTableViewCell::kPlayersTag)->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    advance(1);
    auto* roster = dynamic_cast<KivoraNewPlayerListViewController*>(nav->topViewController());
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->natitle, "大名单(3)");
    nav->popViewController(false);
    advance(1);
    uitest::tap(*page->chartView());
    advance(1);
    EXPECT_EQ(nav->topViewController(), page.get());
    EXPECT_EQ(events(Page::kContactEvent), 1u);
}

// --- Apply ---------------------------------------------------------------------------------------

TEST_F(FindTeamViewControllerTest, TheReasonIsCutAtFortyUnitsWithoutSplittingACharacter) {
    open(1, teamReply(0));
    openPanel();
    EXPECT_TRUE(page->navigationRightBtn()->isSelected());
    EXPECT_EQ(page->maskView()->frame(), window->bounds());
    const double h = ui::Screen::main().bounds().height();
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().origin.y, (h - 170) / 2 - 50 + 64);
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().width(), 276);

    const std::string forty = repeat("球", 40);
    typeReason(forty);
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().origin.y, 74) << "lifted while editing";
    EXPECT_EQ(page->reasonStr(), forty);
    EXPECT_EQ(uitest::find(*page->applyJoinTeamView(), Page::kReasonTooLong), nullptr);

    ASSERT_TRUE(uitest::type(*page->reasonTextField(), "队"));
    EXPECT_EQ(page->reasonStr(), forty);
    EXPECT_EQ(page->reasonTextField()->text(), forty);
    EXPECT_TRUE(uitest::find(*page->applyJoinTeamView(), Page::kReasonTooLong));
    EXPECT_FALSE(page->reasonTextField()->isFirstResponder());
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().origin.y, (h - 170) / 2 - 50);

    // An emoji of two units across the limit goes whole.
    page->reasonTextField()->setText("");
    typeReason(repeat("球", 39));
    ASSERT_TRUE(uitest::type(*page->reasonTextField(), "⚽😀"));
    EXPECT_EQ(page->reasonStr(), repeat("球", 39) + "⚽");
    page->reasonTextField()->setText("");
    typeReason(repeat("球", 39));
    ASSERT_TRUE(uitest::type(*page->reasonTextField(), "😀"));
    EXPECT_EQ(page->reasonStr(), repeat("球", 39));
    EXPECT_EQ(base::utf16Length(page->reasonTextField()->text()), 39u);
    EXPECT_TRUE(widget::writeShot(window, "find-team-apply-panel"));
}

TEST_F(FindTeamViewControllerTest, TheMaskCoversTheWindowSoOnlyThePanelButtonsCloseIt) {
    open(1, teamReply(0));
    openPanel();
    uitest::tapAt(*window, {5, 5});
    drain();
    EXPECT_EQ(page->applyJoinTeamView()->superview(), window.get());
    EXPECT_EQ(server().requests().size(), 1u);
    tapPanel(Page::kCancelTitle);
    EXPECT_EQ(page->applyJoinTeamView()->superview(), nullptr);
    EXPECT_EQ(page->maskView()->superview(), nullptr);
    EXPECT_FALSE(page->navigationRightBtn()->isSelected());
    // One tap opens it again.
    openPanel();
}

TEST_F(FindTeamViewControllerTest, AnEmptyOrSpacesOnlyReasonIsAskedForAndNothingIsSent) {
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        open(1, teamReply(0));
        openPanel();
        if (*typed) typeReason(typed);
        tapPanel(Page::kConfirmTitle);
        ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlert() != nullptr; }));
        EXPECT_EQ(uitest::visibleAlertTitle(), Page::kAlertTitle);
        EXPECT_EQ(uitest::visibleAlertMessage(), Page::kNoReason);
        EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{Page::kAlertButton});
        EXPECT_EQ(page->applyJoinTeamView()->superview(), nullptr);
        ASSERT_TRUE(uitest::pressAlertButton(Page::kAlertButton));
        advance(1);
        close();
    }
    EXPECT_TRUE(requestsTo("apis/team/manageTeamMember").empty());
}

TEST_F(FindTeamViewControllerTest, AnEmojiIsRefusedAndEmptiesTheField) {
    open(1, teamReply(0));
    openPanel();
    typeReason("想踢球😀");
    tapPanel(Page::kConfirmTitle);
    EXPECT_TRUE(uitest::find(*page->view(), Page::kReasonEmoji));
    EXPECT_EQ(page->reasonStr(), "");
    EXPECT_EQ(page->reasonTextField()->text(), "");
    EXPECT_TRUE(requestsTo("apis/team/manageTeamMember").empty());
}

TEST_F(FindTeamViewControllerTest, ASuccessfulApplicationSendsTheReasonAsTypedAndEmptiesThePanel) {
    server().route("POST", api("apis/team/manageTeamMember"), uitest::Reply::json(R"({"status": 3, "msg": "已申请"})"));
    open(1, teamReply(0));
    openPanel();
    typeReason(" 想 踢球 ");
    tapPanel(Page::kConfirmTitle);
    // The request ran before the tap returned.
    auto sent = requestsTo("apis/team/manageTeamMember");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ownFields(sent[0].form), (uitest::Pairs{{"teamId", "5"}, {"memberId", "42"}, {"operationType", "0"}, {"addition", " 想 踢球 "}}));
    EXPECT_EQ(page->serverResult(), "3");
    EXPECT_EQ(page->progressHud()->labelText(), Page::kApplyDone);
    EXPECT_TRUE(page->progressHud()->isShowing());
    advance(1);
    EXPECT_FALSE(page->progressHud()->isShowing());

    openPanel();
    EXPECT_EQ(page->reasonTextField()->text(), "");
    tapPanel(Page::kConfirmTitle);
    ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlert() != nullptr; }));
    EXPECT_EQ(uitest::visibleAlertMessage(), Page::kNoReason);
    EXPECT_EQ(requestsTo("apis/team/manageTeamMember").size(), 1u);
    uitest::pressAlertButton(Page::kAlertButton);
}

TEST_F(FindTeamViewControllerTest, ARefusedApplicationShowsTheServersTextAndKeepsTheReason) {
    struct Case {
        uitest::Reply reply;
        std::string shown;
    };
    const Case cases[] = {
        {uitest::Reply::json(R"({"status": 2, "msg": "已是成员"})"), "已是成员"},
        {uitest::Reply::dropped(), ""},
    };
    for (const auto& c : cases) {
        server().route("POST", api("apis/team/manageTeamMember"), c.reply);
        open(1, teamReply(0));
        openPanel();
        typeReason("想踢球");
        tapPanel(Page::kConfirmTitle);
        EXPECT_FALSE(page->serverResult().empty());
        if (!c.shown.empty()) { EXPECT_EQ(page->serverResult(), c.shown); }
        EXPECT_EQ(page->progressHud()->labelText(), page->serverResult());
        EXPECT_EQ(page->reasonStr(), "想踢球");
        close();
    }
}

TEST_F(FindTeamViewControllerTest, OnASmallScreenTheEditedPanelSitsHigher) {
    auto& screen = ui::Screen::main();
    const auto saved = screen.bounds().size;
    const double scale = screen.scale();
    screen.setBounds({320, 480}, 2);
    window = ui::make<ui::Window>(screen.bounds());
    nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    open(1, teamReply(0));
    openPanel();
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().origin.x, (320 - 276) / 2.0);
    ASSERT_TRUE(uitest::focus(*page->reasonTextField()));
    EXPECT_DOUBLE_EQ(page->applyJoinTeamView()->frame().origin.y, 19);
    tapPanel(Page::kCancelTitle);
    close();
    screen.setBounds(saved, scale);
}

// --- The answer bar ------------------------------------------------------------------------------

TEST_F(FindTeamViewControllerTest, TheInvitationIsAnsweredAndOnlyADoneReplyReadsAsDone) {
    struct Case {
        const char* what;
        bool agree;
        uitest::Reply reply;
        std::string shown;
    };
    const Case cases[] = {
        {"agreed", true, uitest::Reply::json(R"({"status": 1, "msg": ""})"), Page::kAnswerDone},
        {"declined", false, uitest::Reply::json(R"({"status": 0})"), Page::kAnswerDone},
        {"refused with text", true, uitest::Reply::json(R"({"status": -1, "msg": "邀请已失效"})"), "邀请已失效"},
        {"refused", false, uitest::Reply::json(R"({"status": -1})"), Page::kAnswerFailed},
        {"not json", true, uitest::Reply::json("<html>busy</html>"), Page::kAnswerFailed},
        {"no answer", false, uitest::Reply::dropped(), Page::kAnswerFailed},
    };
    open(2, teamReply(0));
    EXPECT_TRUE(widget::writeShot(window, "find-team-invitation"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().route("POST", api("apis/team/manageTeamMember"), c.reply);
        const std::size_t before = requestsTo("apis/team/manageTeamMember").size();
        uitest::tap(c.agree ? *page->agreeView()->agreeButton() : *page->agreeView()->rejectButton());
        ASSERT_TRUE(advanceUntil(
            [&] { return page->progressHud()->isShowing() && page->progressHud()->labelText() == c.shown; }));
        const auto sent = requestsTo("apis/team/manageTeamMember");
        ASSERT_EQ(sent.size(), before + 1) << "sent once, however the connection ends";
        uitest::Pairs form{{"teamId", "5"}, {"userId", "42"}, {"memberId", "42"}, {"type", "0"}};
        if (!c.agree) form.emplace_back("state", "0");
        form.emplace_back("operationType", c.agree ? "2" : "4");
        EXPECT_EQ(ownFields(sent.back().form), form);
        advance(1);
        EXPECT_FALSE(page->progressHud()->isShowing());
        EXPECT_EQ(page->agreeView()->superview(), page->view().get());
        EXPECT_EQ(nav->topViewController(), page.get());
    }
}

// --- Links ---------------------------------------------------------------------------------------

TEST_F(FindTeamViewControllerTest, TheLinksOpenTheScheduleTheRosterTheAlbumAndTheChat) {
    open(3, teamReply(1));
    EXPECT_TRUE(widget::writeShot(window, "find-team-followed"));
    auto tapLink = [&](int tag) {
        header()->linkButton(tag)->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        advance(1);
    };
    auto back = [&] {
        nav->popViewController(false);
        advance(1);
    };
    tapLink(FindTeamHeadTableViewCell::kScheduleTag);
    auto* schedule = dynamic_cast<KivoraMyGameView*>(nav->topViewController());
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->mtitle, "球队赛程");
    EXPECT_EQ(schedule->requetID, "5");
    EXPECT_EQ(schedule->requestType, "teamId");
    EXPECT_FALSE(schedule->isPersonalSchedulePage);
    EXPECT_FALSE(schedule->isHistoryGameStyle);
    EXPECT_TRUE(schedule->hidesBottomBarWhenPushed());
    back();

    tapLink(FindTeamHeadTableViewCell::kPlayersTag);
    auto* roster = dynamic_cast<KivoraNewPlayerListViewController*>(nav->topViewController());
    ASSERT_TRUE(roster);
    std::vector<std::int64_t> ids;
    for (const auto& p : roster->playerList) ids.push_back(p->usersId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(roster->natitle, "大名单(4)");
    EXPECT_EQ(roster->teamID, 5);
    back();

    tapLink(FindTeamHeadTableViewCell::kAlbumTag);
    auto* album = dynamic_cast<PlayerAlbumViewController*>(nav->topViewController());
    ASSERT_TRUE(album);
    EXPECT_EQ(album->PlayerOrTeam, 1);
    EXPECT_EQ(album->teamId, 5);
    EXPECT_TRUE(album->hidesBottomBarWhenPushed());
    back();

    ASSERT_TRUE(contactBarShown());
    uitest::tap(*page->chartView());
    advance(1);
    auto* chat = dynamic_cast<ContactCapitainViewController*>(nav->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->capitainID, 1);
    EXPECT_EQ(chat->capitainName, "赵队");
    EXPECT_FALSE(chat->isShowRightButton);
    EXPECT_EQ(events(Page::kContactEvent), 1u);
    back();

    // The page loaded once; coming back does not load it again.
    EXPECT_EQ(requestsTo(Page::kLoadPath).size(), 1u);
}

TEST_F(FindTeamViewControllerTest, LateRepliesAfterThePageClosedAreDropped) {
    server().route("POST", api("apis/team/manageTeamMember"), uitest::Reply::json(R"({"status": 1})"));
    open(2, teamReply(0));
    tapFollow();
    uitest::tap(*page->agreeView()->agreeButton());
    // Closed before either answer reaches the main thread.
    std::weak_ptr<Page> weak = page;
    nav->popToRootViewController(false);
    page.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(server().waitForRequests(3, std::chrono::seconds(3)));
    base::dispatch::waitForGlobalIdle();
    advance(2);
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front().get());
}

}  // namespace
