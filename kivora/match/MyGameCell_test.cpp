#include "kivora/match/MyGameCell.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/KitTestFixture.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"

namespace {

constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);

struct Owner : MyGameCellDelegate {
    std::vector<std::string> calls;
    std::shared_ptr<ModelMatch> lastMatch;
    std::shared_ptr<MyGameCell> lastCell;
    void match(const char* name, const std::shared_ptr<ModelMatch>& m) {
        calls.push_back(name);
        lastMatch = m;
    }
    void cell(const char* name, const std::shared_ptr<MyGameCell>& c) {
        calls.push_back(name);
        lastCell = c;
    }
    void currentGameGengYiClick(const std::shared_ptr<ModelMatch>& m) override { match("current", m); }
    void historyGameGengYiClick(const std::shared_ptr<ModelMatch>& m) override { match("history", m); }
    void recordScoreClick(const std::shared_ptr<ModelMatch>& m) override { match("score", m); }
    void postTweetClicked(const std::shared_ptr<ModelMatch>& m) override { match("post", m); }
    void writeCommentClicked(const std::shared_ptr<ModelMatch>& m) override { match("comment", m); }
    void baoMingClick(const std::shared_ptr<MyGameCell>& c) override { cell("signUp", c); }
    void shareClick(const std::shared_ptr<MyGameCell>& c) override { cell("share", c); }
    void leaveClick(const std::shared_ptr<MyGameCell>& c) override { cell("leave", c); }
    void pendingClick(const std::shared_ptr<MyGameCell>& c) override { cell("pending", c); }
};

std::shared_ptr<ModelMatch> game(std::int64_t state) {
    auto m = std::make_shared<ModelMatch>();
    m->matchId = 15;
    m->teamA = 4;
    m->matchType = 7;
    m->userState = state;
    m->teamAname = "星河FC";
    m->matchTime = std::chrono::system_clock::now() + std::chrono::hours(72);
    return m;
}

class MyGameCellTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        base::UserDefaults::resetStandardForTesting();
    }
    // Placed as the home slider places its cards: one page of (screen width - 10) × 230.
    static std::shared_ptr<MyGameCell> place(std::shared_ptr<MyGameCell> cell) {
        cell->setFrame({0, 0, 365, 230});
        cell->contentView().setFrame({0, 0, 365, 230});
        return cell;
    }
    static std::shared_ptr<MyGameCell> coming(std::shared_ptr<ModelMatch> m) {
        return place(MyGameCell::initMainPageScheduleCellWithStyle(ui::TableViewCellStyle::Default, "mainPageSchedule", m));
    }
    static std::shared_ptr<MyGameCell> past(std::shared_ptr<ModelMatch> m) {
        return place(MyGameCell::initMainPageHistoryCellWithStyle(ui::TableViewCellStyle::Default, "mainPageSchedule", m));
    }
    static std::string shown(const MyGameCell& c) {
        const auto on = [](ui::Label* l) { return l->textColor() == kAccent ? "*" : ""; };
        return c.pendingLabel()->text() + on(c.pendingLabel()) + " " + c.pendLabel()->text() + on(c.pendLabel()) + " | " +
               c.signedLabel()->text() + on(c.signedLabel()) + " " + c.signUpLabel()->text() + on(c.signUpLabel()) +
               " | " + c.leavedLabel()->text() + on(c.leavedLabel()) + " " + c.leaveLabel()->text() + on(c.leaveLabel());
    }
};

TEST_F(MyGameCellTest, TheUsersAnswerIsMarkedInItsColumn) {
    struct Case {
        std::int64_t state;
        std::string expected;  // "*" marks accent
    };
    const Case cases[] = {
        {0, "1 待定 | 12* 已报名* | 3 请假"},   {1, "1* 已待定* | 12 报名 | 3 请假"},
        {2, "1 待定 | 12 报名 | 3* 已请假*"},  {3, "1 待定 | 12 报名 | 3* 已请假*"},
        {4, "1 待定 | 12* 已报名* | 3 请假"},   {404, "1 待定 | 12 报名 | 3 请假"},
        {7, "1* 已待定* | 12* 已报名* | 3 请假"},
    };
    for (const auto& c : cases) {
        auto m = game(c.state);
        m->pendingCount = 1;
        m->signUpCount = 12;
        m->leaveCount = 3;
        auto cell = coming(m);
        EXPECT_EQ(shown(*cell), c.expected) << c.state;
        cell->updateMainPageSignButton();
        EXPECT_EQ(shown(*cell), c.expected) << "redrawn " << c.state;
    }
}

TEST_F(MyGameCellTest, AFullGameShowsTheQueue) {
    struct Case {
        std::int64_t state, limit, signedUp, lineBefore;
        std::string built, redrawn;
    };
    const Case cases[] = {
        {4, 10, 12, 1, "12／10 排队：前面1人", "12／10 排队：前面1人"},
        {4, 10, 12, 0, "12／10 排队：前面0人", "12／10 排队：前面1人"},
        {0, 10, 12, 0, "12／10 已报名", "12／10 排队：前面1人"},
        {0, 10, 13, 0, "13／10 已报名", "13／10 排队：前面2人"},
        {0, 10, 10, 0, "10／10 已报名", "10／10 已报名"},
        {4, 0, 12, 3, "12 已报名", "12 已报名"},
        {404, 10, 12, 0, "12／10 报名", "12／10 报名"},
    };
    for (const auto& c : cases) {
        auto m = game(c.state);
        m->upperLimitOfMember = c.limit;
        m->signUpCount = c.signedUp;
        m->lineBefore = c.lineBefore;
        auto cell = coming(m);
        EXPECT_EQ(cell->signedLabel()->text() + " " + cell->signUpLabel()->text(), c.built) << c.state << "/" << c.signedUp;
        cell->updateMainPageSignButton();
        EXPECT_EQ(cell->signedLabel()->text() + " " + cell->signUpLabel()->text(), c.redrawn)
            << c.state << "/" << c.signedUp;
    }
}

TEST_F(MyGameCellTest, ARedrawFollowsTheOwnersChangeOfTheMatch) {
    auto m = game(404);
    m->upperLimitOfMember = 10;
    m->signUpCount = 12;
    m->leaveCount = 2;
    auto cell = coming(m);
    // After a sign-up beyond the limit, then after taking leave.
    m->userState = 0;
    m->signUpCount = 13;
    cell->updateMainPageSignButton();
    EXPECT_EQ(shown(*cell), "0 待定 | 13／10* 排队：前面2人* | 2 请假");
    m->userState = 3;
    m->signUpCount = 12;
    m->leaveCount = 3;
    cell->updateMainPageSignButton();
    EXPECT_EQ(shown(*cell), "0 待定 | 12／10 报名 | 3* 已请假*");

    // An activity counts its sign-ups without the limit until a redraw.
    auto a = game(0);
    a->matchType = 128;
    a->upperLimitOfMember = 10;
    a->signUpCount = 4;
    auto activity = coming(a);
    EXPECT_EQ(activity->signedLabel()->text(), "4");
    activity->updateMainPageSignButton();
    EXPECT_EQ(activity->signedLabel()->text(), "4／10");
}

TEST_F(MyGameCellTest, AComingCardsAreasReachTheOwner) {
    for (std::int64_t type : {7, 128}) {
        auto m = game(404);
        m->matchType = type;
        auto cell = coming(m);
        auto owner = std::make_shared<Owner>();
        cell->setDelegate(owner);
        for (ui::View* v : {cell->topArea(), cell->pendingView(), cell->baomingView(), cell->leaveView(),
                            cell->shareButtonView()})
            uitest::tap(*v);
        // The invite band takes a tap on its label too.
        uitest::tap(*uitest::find(*cell, "邀请队友"));
        EXPECT_EQ(owner->calls, (std::vector<std::string>{"current", "pending", "signUp", "leave", "share", "share"}))
            << type;
        EXPECT_EQ(owner->lastMatch, m);
        EXPECT_EQ(owner->lastCell, cell);
        EXPECT_EQ(cell->model(), m);
        EXPECT_EQ(cell->recordeScoreImageView(), nullptr);

        // A gone owner makes taps do nothing.
        owner.reset();
        uitest::tap(*cell->baomingView());
    }
}

TEST_F(MyGameCellTest, APastGameOffersItsScorePostsAndComments) {
    auto m = game(0);
    m->matchRunState = 1;
    m->isTeamACaptainOrAdmin = true;
    m->attendCount = 4;
    m->signUpCount = 10;
    auto cell = past(m);
    auto owner = std::make_shared<Owner>();
    cell->setDelegate(owner);
    ASSERT_NE(cell->recordeScoreImageView(), nullptr);
    uitest::tap(*cell->recordeScoreImageView());
    // The mark lies in the top area's centre; the rest of the area opens the match.
    uitest::tapAt(*cell, {10, 10});
    uitest::tap(*cell->postTweetView());
    uitest::tap(*cell->writeCommentView());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"score", "history", "post", "comment"}));
    EXPECT_NE(uitest::find(*cell, "4/10"), nullptr);
    EXPECT_EQ(cell->baomingView(), nullptr);
}

TEST_F(MyGameCellTest, ThePastScoreOrWhoMayRecordIt) {
    auto captain = std::make_shared<ModelUser>();
    captain->usersId = 42;
    auto team = std::make_shared<ModelTeam>();
    team->teamId = 4;
    captain->userBelongToMainTeam = 4;
    captain->setTeamUserBelongToMainTeamInstance(team);
    captain->save();
    base::UserDefaults::standard().setString("isCaptain", "1");

    struct Case {
        const char* name;
        std::int64_t type, teamA, a, b;
        bool flag;
        bool mark;
        const char* text;
    };
    const Case cases[] = {
        {"scored", 7, 9, 2, 1, false, false, "2 － 1"},
        {"captain of team A", 7, 4, 0, 0, false, true, nullptr},
        {"flagged by the server", 7, 9, 0, 0, true, true, nullptr},
        {"another team", 7, 9, 0, 0, false, false, "暂无比分"},
        {"not a game against a team", 30, 4, 0, 0, true, false, "暂无比分"},
    };
    for (const auto& c : cases) {
        auto m = game(0);
        m->matchRunState = 3;
        m->matchType = c.type;
        m->teamA = c.teamA;
        m->teamAScore = c.a;
        m->teamBScore = c.b;
        m->teamAStatus = c.a != 0 || c.b != 0;
        m->isTeamACaptainOrAdmin = c.flag;
        auto cell = past(m);
        EXPECT_EQ(cell->recordeScoreImageView() != nullptr, c.mark) << c.name;
        if (c.text) {
            EXPECT_NE(uitest::find(*cell, c.text), nullptr) << c.name;
        }
    }
}

TEST_F(MyGameCellTest, MissingNamesAndPitchReadUndecidedAndTodayIsAccented) {
    auto m = game(404);
    m->teamAname.clear();
    // Past the game window and, late at night, on the next day.
    m->matchTime = std::chrono::system_clock::now() + std::chrono::hours(1);
    auto cell = coming(m);
    // Team A, team B and the pitch, besides the undecided column's caption.
    EXPECT_EQ(uitest::findAll(*cell, "待定").size(), 4u);
    std::vector<ui::Label*> today;
    for (auto* label : uitest::findAllOfType<ui::Label>(*cell))
        if (label->text().rfind("今天 ", 0) == 0) today.push_back(label);
    if (KivoraMatchManager::isToday(*m->matchTime)) {
        ASSERT_EQ(today.size(), 1u);
        EXPECT_EQ(today[0]->textColor(), kAccent);
    }
    const auto now = std::chrono::system_clock::now();
    EXPECT_TRUE(KivoraMatchManager::isToday(now, now));
    EXPECT_FALSE(KivoraMatchManager::isToday(now - std::chrono::hours(48), now));
}

TEST_F(MyGameCellTest, TheGameWindowRunsFrom45MinutesBeforeTo120After) {
    const auto now = std::chrono::system_clock::now();
    using std::chrono::minutes;
    struct Case {
        minutes sinceStart;
        bool inGame;
    };
    for (const auto& c : {Case{minutes(-46), false}, Case{minutes(-45), true}, Case{minutes(0), true},
                          Case{minutes(120), true}, Case{minutes(121), false}})
        EXPECT_EQ(KivoraMatchManager::isMatchInGame(now - c.sinceStart, now), c.inGame) << c.sinceStart.count();

    // In the window the card shows the quick check-in mark in place of time and pitch.
    auto m = game(404);
    m->pitchName = "天河体育场";
    m->matchTime = now - minutes(30);
    auto cell = coming(m);
    EXPECT_EQ(uitest::find(*cell, "天河体育场"), nullptr);
}

}  // namespace
