/*
 * Exercises the match cards of the home page from the tap to the request and back to the card.
 * game() writes a match as JSON, openWith() loads a page that lists it, and card() and alert()
 * fetch what is then on screen. An attendance test taps a card's button, presses the alert's
 * second button, waits for the toast and compares the request and the card's counts. Sign-up,
 * undecided and leave share one path and differ by method: POST, PUT and DELETE. Several tests
 * open one page and rewrite the card's match between cases, so every case must reset all the
 * fields it checks. The share wording is tested at the end without a page.
 */
#include <gtest/gtest.h>

#include "kivora/app/KivoraSideScrollView.h"
#include "kivora/app/KivoraViewTesting.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/LeaveReasonTesting.h"
#include "testing/InputDriver.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

namespace {

// One coming game of the main team, as the schedule reply carries it.
std::string game(std::int64_t id, int userState, int signUp, int limit, int leave = 0, int pending = 0) {
    // State 404 is a user who has not answered and limit 0 is a match without a limit. The run
    // state 0 makes the match a coming one, unlike the value 3 used for the past card further
    // down. The type 7 and the two team names are what the share test expects in its title.
    return R"({"matchId":)" + std::to_string(id) + R"(,"teamA":42,"matchType":7,"matchRunState":0,"userState":)" +
           std::to_string(userState) + R"(,"signUpCount":)" + std::to_string(signUp) + R"(,"upperLimitOfMember":)" +
           std::to_string(limit) + R"(,"leaveCount":)" + std::to_string(leave) + R"(,"pendingCount":)" +
           std::to_string(pending) + R"(,"teamAname":"星河FC","teamBname":"对手"})";
}

}  // namespace

class HomeScheduleTest : public KivoraViewTest {
protected:
    // The page of a logged-in captain whose team has these matches.
    void openWith(const std::string& matches) {
        auto user = storeUser();
        // The posts list is empty, so that only the schedule varies.
        routeChain(kUserId, "[]", 0, R"({"status":1,"matchdatas":[)" + matches + R"(],"tweetdatas":[]})");
        open(user);
        settle();
    }
    // Returns null when there is no slider or the index is past the last card, so callers assert
    // before using it. The search yields raw pointers, while the page's click methods take shared
    // ones, hence the detour through shared_from_this.
    std::shared_ptr<MyGameCell> card(std::size_t i = 0) {
        if (!home->slider) return nullptr;
        auto cards = uitest::findAllOfType<MyGameCell>(*home->slider);
        if (i >= cards.size()) return nullptr;
        return std::static_pointer_cast<MyGameCell>(cards[i]->shared_from_this());
    }
    static ui::AlertView* alert() {
        // Null when no alert is visible or when what is visible is of another kind.
        return dynamic_cast<ui::AlertView*>(ui::AlertPresenter::shared().visibleAlert());
    }
    // Presses the confirming button and waits for the action's toast.
    void confirm(const std::string& toast = {}) {
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(alert());
        alert()->pressButtonAtIndex(1);
        // Leave passes no toast, because confirming it merely opens the pop-up for the reason.
        if (!toast.empty()) {
            EXPECT_TRUE(settleUntil([&] { return shows(toast); })) << toast;
        }
        settle();
    }
    void routeAttendance(const std::string& method, uitest::Reply reply = uitest::Reply::json(R"({"status":1})")) {
        // Match 300 and user 7 are fixed in the path, so tests that use this must open a match
        // with id 300. The default reply, status 1, is one the page treats as success.
        server().route(method, api("apis/matches/300/users/7"), std::move(reply));
    }
};

TEST_F(HomeScheduleTest, TheSliderShowsTheTeamsMatchesAndTheCardsOpenTheHub) {
    openWith(game(300, 404, 0, 0) + "," + game(301, 404, 0, 0));
    ASSERT_TRUE(home->slider);
    // One page of the slider for each of the two matches.
    EXPECT_EQ(home->slider->pageNum, 2);
    ASSERT_TRUE(card(1));
    EXPECT_EQ(card(1)->model()->matchId, 301);
    home->currentGameGengYiClick(card(0)->model());
    settle(1);
    auto* hub = dynamic_cast<DressesViewController*>(nav->topViewController());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->match->matchId, 300);
    // Mode 1 is what the page passes for a coming match.
    EXPECT_EQ(hub->dressRoomType, 1);
    EXPECT_TRUE(hub->hidesBottomBarWhenPushed());
}

// A null or missing posts list is no posts; one of another type fails the posts alone, and the
// coming game shows either way. A schedule of another type fails alone too.
TEST_F(HomeScheduleTest, OneListOfTheReplyNeverFailsTheOther) {
    const std::string posts = R"([{"tId":11,"content":"赢了"}])";
    const struct {
        std::string index;
        // cards and posts tell which of the two lists must show, and told whether the failure text
        // must appear. A null list is no failure, whereas a string or an object in its place is
        // one.
        bool cards, posts, told;
    } cases[] = {
        {R"({"status":1,"matchdatas":[)" + game(300, 404, 0, 0) + R"(],"tweetdatas":null})", true, false, false},
        {R"({"status":1,"matchdatas":[)" + game(300, 404, 0, 0) + R"(]})", true, false, false},
        {R"({"status":1,"matchdatas":[)" + game(300, 404, 0, 0) + R"(],"tweetdatas":"x"})", true, false, true},
        {R"({"status":1,"matchdatas":{"x":1},"tweetdatas":)" + posts + "}", false, true, true},
        {R"({"status":1,"matchdatas":null,"tweetdatas":)" + posts + "}", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto user = storeUser();
        routeChain(kUserId, "[]", 0, c.index);
        open(user);
        settle();
        EXPECT_EQ(card() != nullptr, c.cards);
        EXPECT_EQ(home->newsFrames.size(), c.posts ? 1u : 0u);
        // Fails only if the text is visible in a case that should not have it. The next line
        // covers the opposite case, where the text has to be there.
        EXPECT_FALSE(shows(KivoraMatchManager::kFallbackFailure) && !c.told) << "a failure where the reply read";
        if (c.told) { EXPECT_TRUE(shows(KivoraMatchManager::kFallbackFailure)); }
        // Lets a failure text from this case run out, so that it is not mistaken for one of the
        // next.
        advance(3);
    }
}

TEST_F(HomeScheduleTest, EachButtonAsksTheConfirmationItsStateCallsFor) {
    struct Case {
        const char* button;
        int state, signUp, limit;
        const char* message;
        const char* confirmTitle;
        // The tags 1001, 1002 and 1003 stand for sign-up, leave and undecided. The same button can
        // carry different ones: leave from state 3 asks for 1001, because it brings the user back
        // in. The rows without a confirm title are notices with a single button, for which the tag
        // is not compared.
        int tag;
    } cases[] = {
        {"sign-up", 0, 3, 10, "确认取消报名并请假？", "请假！", 1002},
        {"sign-up", 4, 12, 10, "确认取消报名并请假？", "请假！", 1002},
        {"sign-up", 404, 3, 10, "确认报名参加该场比赛？", "报名!", 1001},
        {"sign-up", 404, 12, 10, "限额已满，您将进入排队，前面还有2人", "报名!", 1001},
        {"sign-up", 2, 10, 10, "限额已满，您将进入排队，前面还有0人", "报名!", 1001},
        {"sign-up", 404, 40, 0, "确认报名参加该场比赛？", "报名!", 1001},
        {"leave", 1, 0, 0, "确认请假该场比赛？", "请假！", 1002},
        {"leave", 404, 0, 0, "确认请假该场比赛？", "请假！", 1002},
        {"leave", 0, 0, 0, "确认取消报名并请假？", "请假！", 1002},
        {"leave", 3, 0, 0, "确认取消请假并参加？", "报名！", 1001},
        {"undecided", 404, 0, 0, "确认待定该场比赛？", "确认待定", 1003},
        {"undecided", 1, 0, 0, "您已经待定了哦", nullptr, 0},
        {"undecided", 0, 0, 0, "报名／请假后 就不能选待定哦", nullptr, 0},
    };
    openWith(game(300, 404, 0, 0));
    auto cell = card();
    ASSERT_TRUE(cell);
    for (const auto& c : cases) {
        // The click methods read the match at the moment of the tap, so rewriting the model is
        // enough and one card serves all the rows.
        cell->model()->userState = c.state;
        cell->model()->signUpCount = c.signUp;
        cell->model()->upperLimitOfMember = c.limit;
        const std::string b = c.button;
        if (b == "sign-up") home->baoMingClick(cell);
        if (b == "leave") home->leaveClick(cell);
        if (b == "undecided") home->pendingClick(cell);
        ASSERT_TRUE(alert()) << c.message;
        EXPECT_EQ(alert()->message(), c.message);
        if (c.confirmTitle) {
            // The order counts as well as the wording: cancel has to be at index 0 and the action
            // at index 1.
            EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string>{"算了", c.confirmTitle})) << c.message;
            EXPECT_EQ(alert()->tag(), c.tag) << c.message;
        } else {
            EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string>{"确认"})) << c.message;
        }
        EXPECT_EQ(home->selectedScheduleCell, cell);
        // Index 0 cancels a question and closes a notice. The alert has to be gone before the next
        // row, which reads whichever one is visible.
        alert()->pressButtonAtIndex(0);
        settle(0.5);
    }
    // Cancelling sent nothing.
    EXPECT_EQ(count("apis/matches/300/users/7"), 0u);
}

TEST_F(HomeScheduleTest, SigningUpFromNoAnswerCountsTheUserIn) {
    // Counts of 3 signed up, 2 on leave and 1 undecided, with room for 10, so the plain question
    // is asked.
    openWith(game(300, 404, 3, 10, 2, 1));
    routeAttendance("POST");
    auto cell = card();
    home->baoMingClick(cell);
    confirm("报名成功");
    auto request = server().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, api("apis/matches/300/users/7"));
    const auto& m = *cell->model();
    EXPECT_EQ(m.userState, 0);
    EXPECT_EQ(m.signUpCount, 4);
    // Leave and undecided stay the same, since a user without an answer was in neither.
    EXPECT_EQ(m.leaveCount, 2);
    EXPECT_EQ(m.pendingCount, 1);
}

TEST_F(HomeScheduleTest, SigningUpAgainAfterLeaveOrUndecidedMovesTheCount) {
    struct Case {
        int from;
        int leaveAfter, pendingAfter;
    } cases[] = {{2, 1, 1}, {3, 1, 1}, {1, 2, 0}};
    openWith(game(300, 404, 3, 10, 2, 1));
    routeAttendance("POST");
    auto cell = card();
    for (const auto& c : cases) {
        // Refers to the card's own match, so the page's later changes are seen through it.
        auto& m = *cell->model();
        m.userState = c.from;
        m.signUpCount = 3;
        m.leaveCount = 2;
        m.pendingCount = 1;
        // From leave, this button already asks to sign up, and the confirmation below answers it
        // directly.
        home->leaveClick(cell);
        if (c.from == 1) {
            // From undecided the leave button asks for leave; the sign-up button signs up.
            alert()->pressButtonAtIndex(0);
            settle(0.5);
            home->baoMingClick(cell);
        }
        confirm("报名成功");
        EXPECT_EQ(m.userState, 0) << c.from;
        EXPECT_EQ(m.signUpCount, 4) << c.from;
        EXPECT_EQ(m.leaveCount, c.leaveAfter) << c.from;
        EXPECT_EQ(m.pendingCount, c.pendingAfter) << c.from;
        // All rounds wait for the same toast, so the old one must have gone or the next wait would
        // end at once.
        settle(3);
    }
}

TEST_F(HomeScheduleTest, LeaveAsksForAReasonAndMovesTheUserOut) {
    struct Case {
        int from;
        int stateAfter, signUpAfter, leaveAfter, pendingAfter;
    } cases[] = {{0, 3, 2, 3, 1}, {4, 3, 2, 3, 1}, {404, 2, 3, 3, 1}, {1, 2, 3, 3, 0}};
    openWith(game(300, 404, 3, 10, 2, 1));
    routeAttendance("DELETE");
    auto cell = card();
    for (const auto& c : cases) {
        auto& m = *cell->model();
        m.userState = c.from;
        m.signUpCount = 3;
        m.leaveCount = 2;
        m.pendingCount = 1;
        // Clears the log but not the routes: the DELETE reply set before the loop has to serve
        // every round.
        server().clear();
        home->leaveClick(cell);
        // Called without a toast, as no request goes out until a reason is chosen.
        confirm();
        ASSERT_TRUE(home->leaveReasonView) << c.from;
        // The pop-up sits on the navigation controller's view, not on the page's own.
        EXPECT_EQ(home->leaveReasonView->superview(), nav->view().get());
        // Calls the page the way the pop-up does when a reason is picked, which keeps this test
        // independent of the pop-up's layout.
        home->resonChoosed("加班");
        EXPECT_TRUE(settleUntil([&] { return shows("请假成功"); })) << c.from;
        settle();
        EXPECT_FALSE(home->leaveReasonView);
        auto request = server().lastRequest();
        ASSERT_TRUE(request) << c.from;
        EXPECT_EQ(request->method, "DELETE");
        // Accepts the reason in the query or in the form, since either can carry it with a DELETE.
        EXPECT_TRUE(request->queryValue("reason") == "加班" || request->formValue("reason") == "加班");
        EXPECT_EQ(m.userState, c.stateAfter) << c.from;
        EXPECT_EQ(m.signUpCount, c.signUpAfter) << c.from;
        EXPECT_EQ(m.leaveCount, c.leaveAfter) << c.from;
        EXPECT_EQ(m.pendingCount, c.pendingAfter) << c.from;
        settle(3);
    }
    // Closing the pop-up sends nothing.
    server().clear();
    cell->model()->userState = 404;
    home->leaveClick(cell);
    confirm();
    // Keeps its own pointer, because closing empties the page's member and the view could not be
    // checked afterwards.
    auto popUp = home->leaveReasonView;
    ASSERT_TRUE(popUp);
    home->leaveReasonCloseAreaClicked();
    settle(0.5);
    // The pause before this covers the fade, after which the pop-up must have left the view tree.
    EXPECT_FALSE(popUp->superview());
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(HomeScheduleTest, ATapOnTheOwnReasonFieldLetsTheMemberTypeOne) {
    openWith(game(300, 404, 3, 10, 2, 1));
    routeAttendance("DELETE");
    home->leaveClick(card());
    confirm();
    auto popUp = home->leaveReasonView;
    ASSERT_TRUE(popUp);
    // The tap goes through the pop-up itself, unlike the direct calls above. It must not count as
    // a tap on the closing area around the reasons, so the same pop-up has to be in place
    // afterwards.
    ASSERT_TRUE(leavetest::tapOwnReasonField(*popUp));
    settle(0.5);
    EXPECT_EQ(home->leaveReasonView, popUp);
    EXPECT_EQ(popUp->superview(), nav->view().get());
    ASSERT_TRUE(uitest::type(*popUp->reasonTextView(), "加班"));
    uitest::tap(*popUp->submitButton());
    EXPECT_TRUE(settleUntil([&] { return shows("请假成功"); }));
    auto request = server().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "DELETE");
    // The two values are joined, so the typed reason must arrive exactly once, in one place or the
    // other.
    EXPECT_EQ(request->queryValue("reason") + request->formValue("reason"), "加班");
}

TEST_F(HomeScheduleTest, UndecidedFromNoAnswerThenASecondTapOnlyTells) {
    openWith(game(300, 404, 3, 10, 2, 1));
    routeAttendance("PUT");
    auto cell = card();
    home->pendingClick(cell);
    confirm("待定成功");
    EXPECT_EQ(cell->model()->userState, 1);
    // Up from 1 to 2. The second tap finds state 1 and gets the notice instead of another
    // question.
    EXPECT_EQ(cell->model()->pendingCount, 2);
    home->pendingClick(cell);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "您已经待定了哦");
}

TEST_F(HomeScheduleTest, ARefusedActionShowsTheServersTextAndKeepsTheCard) {
    openWith(game(300, 404, 3, 10, 2, 1));
    // The negative status makes the manager's result something other than success, and the text in
    // msg is what the user must see.
    routeAttendance("POST", uitest::Reply::json(R"({"status":-1,"msg":"报名已截止"})"));
    auto cell = card();
    home->baoMingClick(cell);
    confirm("报名已截止");
    // Both the state and the count keep their opening values, because the page changes them only
    // on success.
    EXPECT_EQ(cell->model()->userState, 404);
    EXPECT_EQ(cell->model()->signUpCount, 3);
}

TEST_F(HomeScheduleTest, PastCardsOpenTheScoreSheetThePostFormAndTheComments) {
    openWith(R"({"matchId":310,"teamA":42,"matchType":7,"matchRunState":3,"teamAStatus":1})");
    ASSERT_TRUE(card());
    // The run state 3 in the reply is what gives this card the past-match layout.
    EXPECT_EQ(card()->layout(), MyGameCell::Layout::MainPageHistory);
    auto match = card()->model();
    // Forgets the events sent while opening, so the list compared at the end holds those of the
    // three calls below.
    kit::Services::standInAnalytics().reset();
    home->recordScoreClick(match);
    settle(1);
    auto* sheet = dynamic_cast<KivraMatchDetailsViewController*>(nav->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->matchModel, match);
    EXPECT_EQ(sheet->type, 1);
    // Popped without animation and settled, so that the next check of the top controller sees the
    // newly pushed page and not this one.
    nav->popViewController(false);
    settle(1);
    home->postTweetClicked(match);
    settle(1);
    auto* form = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->matchModel, match);
    // The team comes from the stored user, not from the match.
    EXPECT_EQ(form->userBelongToMainTeam, 42);
    nav->popViewController(false);
    settle(1);
    home->writeCommentClicked(match);
    settle(1);
    auto* comments = dynamic_cast<KivoraMatchReportWebViewController*>(nav->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->matchId, 310);
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    // Comparing the whole list also shows that opening the score sheet sends no event and that the
    // other two arrive in order.
    EXPECT_EQ(ids, (std::vector<std::string>{"1062", "1063"}));
}

TEST_F(HomeScheduleTest, AShareOffersTheMatchWithItsTitleAndText) {
    openWith(game(300, 404, 0, 0));
    home->shareClick(card());
    // The sheet may take a while to open, so the test waits for it before reading its content.
    ASSERT_TRUE(settleUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
    const auto sheet = *kit::Services::standInShare().openSheet();
    EXPECT_EQ(sheet.content.title, "比赛报名：星河FC V.S. 对手");
    EXPECT_NE(sheet.content.url.find("matchId=300"), std::string::npos) << sheet.content.url;
}

TEST(HomeMatchShareTest, TitleTextAndPictureFollowTheKindAndTheScore) {
    struct Case {
        int type;
        bool scored;
        const char* colour;
        const char* title;
        const char* text;
        const char* image;
    } cases[] = {
        {7, false, "红", "比赛报名：星河 V.S. 蓝鲸", "时间：\n地点：朝阳公园\n球衣：红", "wechat_warmup"},
        {7, false, "", "比赛报名：星河 V.S. 蓝鲸", "时间：\n地点：朝阳公园", "wechat_warmup"},
        {7, true, "红", "战报：星河 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", "wechat_warmup"},
        {30, true, "", "联赛战报：星河 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", "wechat_league"},
        {127, false, "", "联赛报名： 星河 V.S. 蓝鲸", "时间：\n地点：朝阳公园", "wechat_league"},
        {128, true, "红", "活动报名： 聚餐", "时间：\n地点：朝阳公园", "wechat_activity"},
        {2, true, "", "比赛战报：星河 3－1 蓝鲸", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", ""},
        {2, false, "", "比赛报名： 星河 V.S. 蓝鲸", "时间：\n地点：朝阳公园", ""},
    };
    for (const auto& c : cases) {
        ModelMatch m;
        m.matchType = c.type;
        m.teamAname = "星河";
        m.teamBname = "蓝鲸";
        m.teamAScore = 3;
        m.teamBScore = 1;
        // The status of team A alone marks the match as scored; the goals are set to 3 and 1 in
        // every row, including those whose title must not show them.
        m.teamAStatus = c.scored ? 1 : 0;
        m.matchDescription = "聚餐";
        m.pitchName = "朝阳公园";
        m.teamAColor = c.colour;
        // No match time is set, so the expected texts have nothing after the time label.
        const auto share = KivoraView::shareTextForMatch(m);
        EXPECT_EQ(share.title, c.title) << c.type;
        EXPECT_EQ(share.text, c.text) << c.type;
        EXPECT_EQ(share.image, c.image) << c.type;
    }
}
