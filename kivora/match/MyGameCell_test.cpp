/*
 * Builds schedule cards from hand-made matches under a fixed clock and checks their frames, texts,
 * colours, pictures and taps. A test fills a match, hands it to one of the card's four
 * initialisers through a small factory, then searches the view tree or reads the card's accessors.
 * The match has to be complete before the card is built; later changes to its sign-up figures are
 * followed by updateMainPageSignButton() before they are checked. Taps go through the UI driver to
 * a recording delegate, which the test must own because the card holds it only weakly. The clock,
 * the user defaults and the device's zone and locale are process-wide, so the fixture and the
 * tests set them before building.
 */
#include "kivora/match/MyGameCell.h"

#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/KitTestFixture.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "testing/UIDriver.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TextLayout.h"

namespace {

// The tests read this colour as meaning: on a sign-up column it marks the user's own answer, and
// on a coming home card it marks a match that is today. White or grey in the same place means the
// opposite.
constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);

// Overrides each callback of the delegate and records its name in arrival order, so a test can
// compare the whole sequence and notice an extra or missing call. The last match and cell are kept
// by strong pointers: an Owner that has received a cell keeps that cell alive, which matters to
// tests about lifetimes.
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

// Saturday evening in the fixture's zone; every card of these tests is built against it.
base::Date fixedNow() { return *base::DateFormatter("yyyy-MM-dd HH:mm").parse("2016-03-05 18:00"); }

// The smallest match the home cards need. Its time is 72 hours after the fixed now, so it is
// neither today nor within the game window unless a test moves it. Team B and the pitch stay
// unnamed on purpose, since some tests count the placeholders that result. The argument is the
// user's answer, with 404 standing for none given.
std::shared_ptr<ModelMatch> game(std::int64_t state) {
    auto m = std::make_shared<ModelMatch>();
    m->matchId = 15;
    m->teamA = 4;
    m->matchType = 7;
    m->userState = state;
    m->teamAname = "星河FC";
    m->matchTime = fixedNow() + std::chrono::hours(72);
    return m;
}

class MyGameCellTest : public kit::KitTestFixture {
protected:
    // The stored defaults are cleared for each test because some tests store "isCaptain", which
    // would otherwise give later cards the right to record a score. The clock is set last, after
    // the base fixture has done its own set-up, because fixedNow() parses its text under the
    // settings in force at the call.
    void SetUp() override {
        KitTestFixture::SetUp();
        base::UserDefaults::resetStandardForTesting();
        base::setNow(fixedNow());
    }
    // Placed as the home slider places its cards: one page of (screen width - 10) × 230.
    static std::shared_ptr<MyGameCell> place(std::shared_ptr<MyGameCell> cell) {
        // No table view lays the cell out here, so both the cell and its content view get their
        // frames by hand. Tap positions such as {10, 10} are then the same in the cell and in a
        // home game card, which starts at 0, 0.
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
    // Writes the three columns as "count caption" from left to right, with "*" after each label in
    // the accent colour. Count and caption are marked separately, so a column of which only one
    // half changed colour shows up in the comparison. It reads all six labels without a check and
    // therefore suits only cards that have the undecided column; area() below handles the others.
    static std::string shown(const MyGameCell& c) {
        const auto on = [](ui::Label* l) { return l->textColor() == kAccent ? "*" : ""; };
        return c.pendingLabel()->text() + on(c.pendingLabel()) + " " + c.pendLabel()->text() + on(c.pendLabel()) + " | " +
               c.signedLabel()->text() + on(c.signedLabel()) + " " + c.signUpLabel()->text() + on(c.signUpLabel()) +
               " | " + c.leavedLabel()->text() + on(c.leavedLabel()) + " " + c.leaveLabel()->text() + on(c.leaveLabel());
    }
};

// Answers 0 and 4 light the sign-up column, 1 the undecided one, 2 and 3 the leave one, and 404
// none. Any other value, here 7, lights both undecided and sign-up. Only the caption of a lit
// column changes, for example 报名 to 已报名.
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
        // The match has not changed, so this redraw must reproduce the first drawing exactly. It
        // catches a redraw that appends to a label, forgets to reset a colour or picks its
        // captions by different rules.
        cell->updateMainPageSignButton();
        EXPECT_EQ(shown(*cell), c.expected) << "redrawn " << c.state;
    }
}

// The first drawing and a redraw find the queue position differently. When built, only answer 4
// shows a queue, and the number is lineBefore as received. After a redraw, answers 0 and 4 both
// show one as soon as the sign-ups exceed the limit, and the number is sign-ups - limit - 1: 12 of
// 10 gives 1 ahead, 13 of 10 gives 2. A limit of 0 means no limit, so neither "／10" nor a queue
// appears, and exactly 10 of 10 is not yet a queue.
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

// Changes the same match object the card already holds, as an owner does after a tap, and redraws
// without building a new card. The accent has to leave the old column as well as reach the new
// one.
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
    // 13 sign-ups against a limit of 10 leave 13 - 10 - 1 = 2 people ahead of the user, who is the
    // last to have signed up.
    EXPECT_EQ(shown(*cell), "0 待定 | 13／10* 排队：前面2人* | 2 请假");
    m->userState = 3;
    m->signUpCount = 12;
    m->leaveCount = 3;
    cell->updateMainPageSignButton();
    EXPECT_EQ(shown(*cell), "0 待定 | 12／10 报名 | 3* 已请假*");

    // An activity counts its sign-ups without the limit until a redraw.
    auto a = game(0);
    // Type 128 turns the match into an activity, whose first drawing ignores the limit. The redraw
    // goes by the common rule and adds it, so "4" becomes "4／10" although no count has changed.
    a->matchType = 128;
    a->upperLimitOfMember = 10;
    a->signUpCount = 4;
    auto activity = coming(a);
    EXPECT_EQ(activity->signedLabel()->text(), "4");
    activity->updateMainPageSignButton();
    EXPECT_EQ(activity->signedLabel()->text(), "4／10");
}

// Runs for a game and an activity, since the two use different top areas but must report the same
// calls. The undecided, sign-up, leave and share taps pass the card, and the top area passes the
// match, which is why both lastMatch and lastCell are checked afterwards.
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
        // "share" is expected twice: once from the tap on the share view itself and once from the
        // tap on the band's caption.
        EXPECT_EQ(owner->calls, (std::vector<std::string>{"current", "pending", "signUp", "leave", "share", "share"}))
            << type;
        EXPECT_EQ(owner->lastMatch, m);
        EXPECT_EQ(owner->lastCell, cell);
        EXPECT_EQ(cell->model(), m);
        EXPECT_EQ(cell->recordeScoreImageView(), nullptr);

        // A gone owner makes taps do nothing.
        owner.reset();
        // Nothing is left to record the call, so the check is simply that the tap returns: the
        // card must lock its weak delegate and stop when that gives null.
        uitest::tap(*cell->baomingView());
    }
}

// isTeamACaptainOrAdmin alone brings up the score mark here, as no captain has been stored for
// this test. The expected order of calls also shows that the mark takes its own tap and does not
// pass it on to the top area beneath, which would add a "history".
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

// Three things decide what an unscored past game shows. A recorded score is displayed and removes
// the mark. Otherwise the match type must allow recording at all: type 30 gets no mark even for
// team A's captain with the server's flag set. Only then does the right count, which comes either
// from being captain of team A or from the flag.
TEST_F(MyGameCellTest, ThePastScoreOrWhoMayRecordIt) {
    // Makes the stored user captain of team 4. The user's main team id, the nested team record and
    // the "isCaptain" default are all set before a card is built, because the card takes the right
    // from stored state and not from an argument.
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
        // The status is 1 only when either side has a goal, so the cases with 0 and 0 count as not
        // yet scored. For "scored" it is 1, and the card shows 2 － 1 in place of the mark or the
        // placeholder.
        m->teamAStatus = c.a != 0 || c.b != 0;
        m->isTeamACaptainOrAdmin = c.flag;
        auto cell = past(m);
        EXPECT_EQ(cell->recordeScoreImageView() != nullptr, c.mark) << c.name;
        if (c.text) {
            EXPECT_NE(uitest::find(*cell, c.text), nullptr) << c.name;
        }
    }
}

// game() already leaves team B and the pitch unnamed, and clearing team A makes three
// placeholders. With the undecided column's own caption the search must find four. The start is 60
// minutes ahead, outside the 45-minute window, so the time and pitch labels exist instead of the
// check-in mark.
TEST_F(MyGameCellTest, MissingNamesAndPitchReadUndecidedAndTodayIsAccented) {
    auto m = game(404);
    m->teamAname.clear();
    // Past the game window and, late at night, on the next day.
    m->matchTime = fixedNow() + std::chrono::hours(1);
    auto cell = coming(m);
    // Team A, team B and the pitch, besides the undecided column's caption.
    EXPECT_EQ(uitest::findAll(*cell, "待定").size(), 4u);
    std::vector<ui::Label*> today;
    // rfind with position 0 can match only at the very start of the text, so this is a prefix
    // test. It picks out "今天 19:00" and skips a label that merely contains the word.
    for (auto* label : uitest::findAllOfType<ui::Label>(*cell))
        if (label->text().rfind("今天 ", 0) == 0) today.push_back(label);
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0]->textColor(), kAccent);
    const auto now = fixedNow();
    EXPECT_TRUE(KivoraMatchManager::isToday(now, now));
    // 48 hours earlier is a different calendar day in any zone and at any hour, so the expectation
    // does not depend on where midnight falls.
    EXPECT_FALSE(KivoraMatchManager::isToday(now - std::chrono::hours(48), now));
}

// Both ends of the window belong to it. sinceStart is now minus the start, so -45 stands for a
// match that begins in 45 minutes and is already in the window, while -46 is one minute too early.
// At the far end 120 is still inside and 121 is not.
TEST_F(MyGameCellTest, TheGameWindowRunsFrom45MinutesBeforeTo120After) {
    const auto now = fixedNow();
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
    // Thirty minutes before the start lies well inside the window, so the pitch name must not
    // appear although the match has one.
    m->matchTime = now - minutes(30);
    auto cell = coming(m);
    EXPECT_EQ(uitest::find(*cell, "天河体育场"), nullptr);
}


// --- Every variant, built against the fixed time -------------------------------------------------

using Layout = MyGameCell::Layout;
constexpr double kW = 365;  // the card: screen width - 10
constexpr ui::Color kWhite = ui::Color::rgb(255, 255, 255);

std::shared_ptr<ModelTeam> team(std::int64_t id, std::string name) {
    auto t = std::make_shared<ModelTeam>();
    t->teamId = id;
    t->teamName = std::move(name);
    return t;
}

// A match as both owners receive it: flat names for the home page, nested records for the list.
std::shared_ptr<ModelMatch> fullMatch(std::int64_t type) {
    // The flat and the nested fields carry the same texts, so one match serves all four layouts
    // and a test can expect the same words from each. The price is that a test which wants a name
    // or pitch absent has to clear both forms, as noTeamBNoPitch does below. The answer is 404, so
    // no column is lit unless a test sets one.
    auto m = game(404);
    m->matchType = type;
    m->teamAname = "星河FC";
    m->teamBname = "雷霆队";
    m->pitchName = "天河体育场";
    m->matchDescription = "周末聚餐";
    m->teamTeamAInstance = team(4, "星河FC");
    m->teamTeamBInstance = team(9, "雷霆队");
    m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
    m->pitchMatchPitchInstance->pitchName = "天河体育场";
    return m;
}

std::shared_ptr<MyGameCell> makeCell(Layout layout, std::shared_ptr<ModelMatch> m) {
    using Init = std::shared_ptr<MyGameCell> (*)(ui::TableViewCellStyle, const std::string&, std::shared_ptr<ModelMatch>);
    // Indexed by the numeric value of the layout, so the order here must follow the declaration of
    // MyGameCell::Layout. A layout inserted in that enum without a matching entry here would make
    // the later ones build the wrong card.
    const Init inits[] = {&MyGameCell::initMainPageScheduleCellWithStyle, &MyGameCell::initMainPageHistoryCellWithStyle,
                          &MyGameCell::initScheduleCellWithStyle, &MyGameCell::initHistoryCellWithStyle};
    const bool list = layout == Layout::Schedule || layout == Layout::History;
    auto cell = inits[static_cast<int>(layout)](ui::TableViewCellStyle::Default,
                                                list ? MyGameCell::kListReuseIdentifier
                                                     : MyGameCell::kMainPageReuseIdentifier,
                                                std::move(m));
    // As the owners place them: a home page of 230, a list row of 15 + card + 15.
    const double height = list ? cell->backView()->frame().maxY() + 15 : 230;
    cell->setFrame({0, 0, kW + 10, height});
    cell->contentView().setFrame({0, 0, kW + 10, height});
    return cell;
}

// Gives null both when no view shows the text and when the view found is not a label. Callers
// therefore assert on the result before they read its colour.
ui::Label* labelShowing(MyGameCell& cell, const std::string& text) {
    return dynamic_cast<ui::Label*>(uitest::find(cell, text));
}

// Frames are compared to a hundredth of a point: thirds of the width are not exact.
::testing::AssertionResult sameFrame(const ui::Rect& actual, const ui::Rect& expected) {
    // Used for frames that involve thirds or sixths of the width, such as 365 / 3 = 121.67. Frames
    // made of whole and half points are exact in a double and are compared directly elsewhere.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    if (near(actual.x(), expected.x()) && near(actual.y(), expected.y()) && near(actual.width(), expected.width()) &&
        near(actual.height(), expected.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not "
                                         << ::testing::PrintToString(expected);
}

// A null view and a view without a picture both read as an empty name, so callers can compare with
// "" for a variant that shows no picture.
std::string imageName(ui::ImageView* view) { return view && view->image() ? view->image()->name() : ""; }

// Checks the frame of each of the eight variants. The top area is 95 high for a game and 80 for an
// activity in all layouts, while the card's height, origin and corner depend on the layout. Only
// list rows have the two timeline bars.
TEST_F(MyGameCellTest, EachVariantHasItsCardTopAndTimeline) {
    struct Case {
        Layout layout;
        std::int64_t type;
        ui::Rect card;
        ui::Color colour;
        double corner, topHeight;
        ui::Color topColour;
        int bars;
        // The bottom bar starts where the card ends. For a list game that is 15 + 155 = 170, and
        // for a list activity 15 + 139.5 = 154.5. Home cards have no bars, so their 0 is never
        // compared.
        double bottomBarY;
    };
    const ui::Color home = ui::Color::rgb(51, 50, 52), listTop = ui::Color::rgb(60, 60, 60);
    const Case cases[] = {
        {Layout::MainPageSchedule, 7, {0, 0, kW, 195}, home, 2.5, 95, home, 0, 0},
        {Layout::MainPageSchedule, 128, {0, 0, kW, 180}, home, 2.5, 80, home, 0, 0},
        {Layout::MainPageHistory, 7, {0, 0, kW, 195}, home, 2.5, 95, home, 0, 0},
        {Layout::MainPageHistory, 128, {5, 15, kW, 130}, home, 2.5, 80, home, 0, 0},
        {Layout::Schedule, 7, {5, 15, kW, 155}, ui::Color::rgb(45, 45, 45), 4, 95, listTop, 2, 170},
        {Layout::Schedule, 128, {5, 15, kW, 139.5}, home, 4, 80, listTop, 2, 154.5},
        {Layout::History, 7, {5, 15, kW, 145}, home, 4, 95, listTop, 2, 160},
        // The past-activity middle shrinks the card before the bottom bar is placed.
        {Layout::History, 128, {5, 15, kW, 130}, home, 4, 80, listTop, 2, 145},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(static_cast<int>(c.layout)) + "/" + std::to_string(c.type);
        auto cell = makeCell(c.layout, fullMatch(c.type));
        ui::View* card = cell->backView();
        EXPECT_EQ(card->frame(), c.card) << name;
        EXPECT_EQ(card->backgroundColor(), c.colour) << name;
        EXPECT_DOUBLE_EQ(card->layer().cornerRadius(), c.corner) << name;
        EXPECT_TRUE(card->clipsToBounds()) << name;
        EXPECT_TRUE(sameFrame(cell->topArea()->frame(), ui::Rect{0, 0, kW, c.topHeight})) << name;
        EXPECT_EQ(cell->topArea()->backgroundColor(), c.topColour) << name;
        EXPECT_EQ(cell->contentView().backgroundColor(), ui::Color::rgb(31, 30, 32)) << name;
        EXPECT_EQ(cell->reuseIdentifier(), c.bars ? "MyGameCellDDD" : "mainPageSchedule") << name;
        std::vector<ui::View*> bars;
        // What remains in the content view besides the card are the bars, in the order they were
        // added: the upper one first, then the lower one. A further view placed directly in the
        // content view would be counted as a bar and fail the size check.
        for (const auto& v : cell->contentView().subviews())
            if (v.get() != card) bars.push_back(v.get());
        // Has to be an assertion that ends the test, because bars[0] and bars[1] are read next.
        ASSERT_EQ(bars.size(), static_cast<std::size_t>(c.bars)) << name;
        if (c.bars) {
            // The row is 375 wide, so a bar 4 wide starts at 375 / 2 - 2 = 185.5. That centres it
            // on 187.5, which is also the middle of the card, since the card begins at 5 and is
            // 365 wide.
            EXPECT_TRUE(sameFrame(bars[0]->frame(), ui::Rect{(kW + 10) / 2 - 2, 0, 4, 15})) << name;
            EXPECT_TRUE(sameFrame(bars[1]->frame(), ui::Rect{(kW + 10) / 2 - 2, c.bottomBarY, 4, 15})) << name;
            EXPECT_EQ(bars[1]->backgroundColor(), ui::Color::rgb(0, 61, 78)) << name;
        }
    }
}

// The card writes its dates itself where it can; the texts are the formatter's in every zone and
// locale, across daylight-saving changes and year ends, and for locales it leaves to the formatter.
TEST_F(MyGameCellTest, DateTextsAreTheFormattersInEveryZoneAndLocale) {
    using namespace std::chrono;
    // The fixture's now is read in the device's locale; these cards take one that is not.
    base::setNow(base::Date(sys_days(2016y / 3 / 5) + hours(10)));
    const auto utc = [](year_month_day day, int h, int min, int sec) {
        return base::Date(sys_days(day) + hours(h) + minutes(min) + seconds(sec));
    };
    // Each moment sits on an edge. In New York the clock jumps from 01:59:59 to 03:00:00 between
    // the first two, and the third falls in the hour that is about to repeat. 15:59 and 16:00 UTC
    // on 31 December are either side of the new year in Shanghai. The rest cover a leap day, times
    // before 1970, the last second of a signed 32-bit clock, and zero. None falls on the day set
    // as now, for which the activity card would write 今天 instead of a date.
    const base::Date moments[] = {utc(2016y / 3 / 13, 6, 59, 59), utc(2016y / 3 / 13, 7, 0, 0),
                                  utc(2016y / 11 / 6, 5, 30, 0),   utc(2016y / 12 / 31, 15, 59, 0),
                                  utc(2016y / 12 / 31, 16, 0, 0),  utc(2016y / 2 / 29, 23, 59, 59),
                                  utc(1899y / 12 / 31, 23, 0, 0),  utc(1890y / 6 / 1, 12, 0, 0),
                                  utc(2038y / 1 / 19, 3, 14, 7),   utc(1970y / 1 / 1, 0, 0, 0)};
    using Init = std::shared_ptr<MyGameCell> (*)(ui::TableViewCellStyle, const std::string&, std::shared_ptr<ModelMatch>);
    struct Shown {
        Init init;
        std::int64_t type;
        const char* pattern;
    };
    // Pairs each date pattern with a card whose time label uses it. The expected text comes from
    // the formatter with the same pattern under the same settings, so no locale's output has to be
    // spelled out here.
    const Shown shown[] = {{&MyGameCell::initMainPageHistoryCellWithStyle, 7, "MM月dd日 ccc"},
                           {&MyGameCell::initScheduleCellWithStyle, 7, "HH:mm"},
                           {&MyGameCell::initMainPageScheduleCellWithStyle, 128, "MM月dd日 ccc HH:mm"}};
    // The zones include offsets of half an hour on both sides of UTC, and the locales include some
    // whose usual digits or calendar differ from the Gregorian ones in Latin digits. With ten
    // moments and three patterns this builds 5 × 5 × 10 × 3 = 750 cards. Zone and locale are set
    // before each card is built, because its text is fixed at that point.
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York", "Asia/Kolkata", "GMT-0930"})
        for (const char* locale : {"zh_CN", "en_US", "ar_EG", "th_TH", "fa_IR"}) {
            base::DeviceSettings::setTimeZone(zone);
            base::DeviceSettings::setLocale(locale);
            for (const base::Date moment : moments)
                for (const Shown& s : shown) {
                    auto m = game(0);
                    m->matchType = s.type;
                    m->matchTime = moment;
                    auto cell = place(s.init(ui::TableViewCellStyle::Default, "c", m));
                    ASSERT_TRUE(cell->time()) << s.pattern << " " << zone << " " << locale;
                    EXPECT_EQ(cell->time()->text(), base::DateFormatter(s.pattern).format(*m->matchTime))
                        << zone << " " << locale << " " << base::DateFormatter("yyyy-MM-dd HH:mm:ss", "UTC").format(moment)
                        << " " << s.pattern;
                }
        }
}

TEST_F(MyGameCellTest, EachVariantShowsItsMatch) {
    using std::chrono::minutes;
    // 90 minutes ahead is still today but outside the game window, so the cards show times and not
    // the check-in mark.
    const auto todayAt1930 = fixedNow() + minutes(90);
    // One row per situation: `change` adapts a full match before the card is built, `shown` and
    // `absent` are looked up by text, and `check` covers what a text search cannot tell, such as
    // frames and labels whose text is empty or occurs twice. Either function may be null and is
    // then skipped.
    struct Case {
        const char* name;
        Layout layout;
        std::int64_t type;
        std::function<void(ModelMatch&)> change;
        std::vector<std::pair<std::string, ui::Color>> shown;  // a label's text and colour
        std::vector<std::string> absent;
        std::function<void(MyGameCell&)> check;
    };
    // Clears the flat fields and the nested records together, since home cards read the former and
    // list rows the latter. Team B keeps a record with an empty name, while the pitch has no
    // record at all.
    const auto noTeamBNoPitch = [](ModelMatch& m) {
        m.teamBname.clear();
        m.pitchName.clear();
        m.teamTeamBInstance = team(9, "");
        m.pitchMatchPitchInstance.reset();
    };
    // The returned function keeps its own copy of the moment, as it runs long after this call has
    // ended.
    const auto at = [](base::Date when) { return [when](ModelMatch& m) { m.matchTime = when; }; };
    // 26 hours before Saturday 18:00 is Friday 4 March at 16:00, which gives the 03月04日 周五 and
    // 16:00 expected below.
    const auto scored = [](ModelMatch& m) {
        m.matchTime = fixedNow() - std::chrono::hours(26);
        m.teamAStatus = 1;
        m.teamAScore = 2;
        m.teamBScore = 1;
    };
    const Case cases[] = {
        {"home: undecided team B and pitch", Layout::MainPageSchedule, 7, noTeamBNoPitch, {}, {},
         [](MyGameCell& c) {
             // Read through the accessors, because a search for 待定 would also be satisfied by the
             // caption of the undecided column.
             EXPECT_EQ(c.t_2_name()->text(), "待定");
             EXPECT_EQ(c.palce()->text(), "待定");
         }},
        {"list: the names unchanged", Layout::Schedule, 7, noTeamBNoPitch, {}, {"待定"},
         [](MyGameCell& c) {
             // A list row takes the names as they are, so a missing one stays empty. Searching for
             // 待定 is a fair test of its absence here, because a list game has no undecided column
             // to supply the word.
             EXPECT_EQ(c.t_2_name()->text(), "");
             EXPECT_EQ(c.palce()->text(), "");
         }},
        {"home game 30 minutes in", Layout::MainPageSchedule, 7, at(fixedNow() - minutes(30)), {}, {"天河体育场"},
         [](MyGameCell& c) {
             EXPECT_EQ(imageName(c.quickSignInView()), "icon_quicksignin");
             EXPECT_TRUE(sameFrame(c.quickSignInView()->frame(), ui::Rect{kW / 2 - 30, 17, 60, 60}));
             EXPECT_EQ(c.time(), nullptr);
         }},
        {"list game 30 minutes in", Layout::Schedule, 7, at(fixedNow() - minutes(30)), {}, {"天河体育场"},
         [](MyGameCell& c) { EXPECT_NE(c.quickSignInView(), nullptr); }},
        {"home activity 30 minutes in", Layout::MainPageSchedule, 128, at(fixedNow() - minutes(30)), {}, {},
         [](MyGameCell& c) {
             // The mark ends 10 points left of the card's middle: it begins at kW / 2 - 65 and is
             // 55 wide. Vertically it is centred in the 80-point top area, (80 - 55) / 2 = 12.5.
             // An activity has no teams, hence the null icon and name.
             EXPECT_TRUE(sameFrame(c.quickSignInView()->frame(), ui::Rect{kW / 2 - 65, 12.5, 55, 55}));
             EXPECT_EQ(c.t_1_icon(), nullptr);
             EXPECT_EQ(c.t_1_name(), nullptr);
         }},
        {"list activity 30 minutes in", Layout::Schedule, 128, at(fixedNow() - minutes(30)), {}, {},
         [](MyGameCell& c) { EXPECT_NE(c.quickSignInView(), nullptr); }},
        {"home game an hour before", Layout::MainPageSchedule, 7, at(fixedNow() + minutes(60)),
         {{"今天 19:00", kAccent}}, {},
         [](MyGameCell& c) { EXPECT_EQ(c.quickSignInView(), nullptr); }},
        {"home game today", Layout::MainPageSchedule, 7, at(todayAt1930),
         {{"今天 19:30", kAccent}, {"03月05日", kAccent}, {"天河体育场", kAccent}}, {}, nullptr},
        {"home game tomorrow", Layout::MainPageSchedule, 7, at(todayAt1930 + std::chrono::hours(24)),
         {{"周日 19:30", kAccent}, {"03月06日", kWhite}, {"天河体育场", kWhite}, {"星河FC", ui::Color::rgb(199, 199, 199)}},
         {}, nullptr},
        {"list game today", Layout::Schedule, 7, at(todayAt1930), {{"19:30", kWhite}, {"天河体育场", kWhite}},
         {"今天 19:30"},
         [](MyGameCell& c) {
             EXPECT_TRUE(sameFrame(c.time()->frame(), ui::Rect{kW / 3, 11, kW / 3, 53}));
             EXPECT_EQ(c.t_1_name()->font().pointSize(), 15);
         }},
        {"home activity today", Layout::MainPageSchedule, 128, at(todayAt1930),
         {{"今天", kAccent}, {"天河体育场", kAccent}, {"周末聚餐", kWhite}}, {}, nullptr},
        {"home activity another day", Layout::MainPageSchedule, 128, at(todayAt1930 + std::chrono::hours(48)),
         {{"03月07日 周一 19:30", kAccent}, {"天河体育场", kWhite}}, {}, nullptr},
        {"list activity today", Layout::Schedule, 128, at(todayAt1930), {{"19:30", kWhite}, {"天河体育场", kWhite}},
         {"今天"}, nullptr},
        {"home past scored", Layout::MainPageHistory, 7, scored, {{"2 － 1", kAccent}, {"03月04日 周五", kWhite}},
         {"暂无比分"}, nullptr},
        {"list past scored", Layout::History, 7, scored,
         {{"2 － 1", kWhite}, {"16:00", kWhite}, {"天河体育场", kWhite}}, {"暂无比分"}, nullptr},
        {"penalties", Layout::MainPageHistory, 7,
         [&](ModelMatch& m) {
             scored(m);
             m.teamAPenaltyKicks = 4;
             m.teamBPenaltyKicks = 3;
         },
         {{"(4:3)", ui::Color::rgb(108, 204, 230)}}, {}, nullptr},
        {"home past activity without a rate", Layout::MainPageHistory, 128, nullptr, {{"%", ui::Color::rgb(153, 153, 153)}},
         {}, [](MyGameCell& c) { EXPECT_EQ(c.leftDayLabel()->text(), "0"); }},
        {"list past activity", Layout::History, 128, [](ModelMatch& m) { m.attendRate = "75"; m.playerCount = 8; },
         {{"报名人数", ui::Color::rgb(153, 153, 153)}, {"人", ui::Color::rgb(153, 153, 153)}}, {},
         [](MyGameCell& c) {
             EXPECT_EQ(c.leftDayLabel()->text(), "75");
             EXPECT_EQ(c.signedLabel()->text(), "8");
             // The figures begin 15 points below the top area: 80 + 15 = 95 for an activity, and
             // 95 + 15 = 110 for a game in the next case. With their height of 35 they end exactly
             // at the card's bottom, 130 and 145.
             EXPECT_TRUE(sameFrame(c.signedLabel()->frame(), ui::Rect{0, 95, kW / 2, 35}));
         }},
        {"list past game figures", Layout::History, 7, [](ModelMatch& m) { m.playerCount = 11; }, {}, {},
         [](MyGameCell& c) {
             EXPECT_EQ(c.signedLabel()->text(), "11");
             EXPECT_TRUE(sameFrame(c.signedLabel()->frame(), ui::Rect{0, 110, kW / 2, 35}));
             EXPECT_EQ(c.leftDayLabel()->text(), "0");
         }},
    };
    for (const auto& c : cases) {
        auto m = fullMatch(c.type);
        // The change must come before makeCell, since the card reads these fields only while it is
        // being built.
        if (c.change) c.change(*m);
        auto cell = makeCell(c.layout, m);
        for (const auto& [text, colour] : c.shown) {
            ui::Label* label = labelShowing(*cell, text);
            ASSERT_NE(label, nullptr) << c.name << ": " << text;
            EXPECT_EQ(label->textColor(), colour) << c.name << ": " << text;
        }
        for (const auto& text : c.absent) EXPECT_EQ(uitest::find(*cell, text), nullptr) << c.name << ": " << text;
        if (c.check) c.check(*cell);
    }
}

TEST_F(MyGameCellTest, AnUnscoredPastGameOffersTheRecordMarkOnlyToTeamAsCaptains) {
    auto captain = std::make_shared<ModelUser>();
    captain->usersId = 42;
    captain->userBelongToMainTeam = 4;
    captain->setTeamUserBelongToMainTeamInstance(team(4, "星河FC"));
    captain->save();
    base::UserDefaults::standard().setString("isCaptain", "1");
    struct Case {
        Layout layout;
        std::int64_t type, teamA;
        bool mark;
        double y;
    };
    // The mark and the 暂无比分 label share one frame, 80 by 30 and centred across the card; only its
    // y depends on the layout, 22 on the home page and 32 in a list row. Type 45 shows that even
    // team A's captain gets no mark when the match is not of a type that allows it.
    for (const auto& c : {Case{Layout::MainPageHistory, 7, 4, true, 22}, Case{Layout::History, 7, 4, true, 32},
                          Case{Layout::MainPageHistory, 7, 9, false, 22}, Case{Layout::History, 7, 9, false, 32},
                          Case{Layout::History, 45, 4, false, 32}}) {
        auto m = fullMatch(c.type);
        m->matchTime = fixedNow() - std::chrono::hours(30);
        m->teamA = c.teamA;
        // Keeps the nested team's id equal to the flat teamA. Home cards and list rows read
        // different forms, and with differing ids the two layouts could disagree about whether the
        // user is captain.
        m->teamTeamAInstance = team(c.teamA, "星河FC");
        auto cell = makeCell(c.layout, m);
        const std::string name = std::to_string(static_cast<int>(c.layout)) + "/" + std::to_string(c.teamA);
        ui::View* shown = c.mark ? cell->recordeScoreImageView() : uitest::find(*cell, "暂无比分");
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_TRUE(sameFrame(shown->frame(), ui::Rect{kW / 2 - 40, c.y, 80, 30})) << name;
        EXPECT_EQ(cell->recordeScoreImageView() != nullptr, c.mark) << name;
        // The mark fills its frame: its picture is drawn at its own size, neither stretched nor scaled.
        if (auto* mark = dynamic_cast<ui::ImageView*>(cell->recordeScoreImageView())) {
            ASSERT_TRUE(mark->image()) << name;
            EXPECT_EQ(mark->image()->size(), mark->frame().size) << name;
        }
        // An unscored list row shows neither time nor pitch.
        if (c.layout == Layout::History) {
            EXPECT_EQ(cell->time(), nullptr) << name;
            EXPECT_EQ(uitest::find(*cell, "天河体育场"), nullptr) << name;
        }
    }
}

TEST_F(MyGameCellTest, AttendanceFiguresAndBar) {
    struct Case {
        std::int64_t attended, signedUp;
        const char* figures;
        float progress;
    };
    // The text shows both numbers as they come, while the bar is attended / signed up held within
    // 0 and 1: 4 of 10 gives 0.4, 12 of 10 stops at 1 and -3 of 10 at 0. With nobody signed up
    // there is no division: 3 attended fill the bar and 0 leave it empty.
    for (const auto& c : {Case{3, 0, "3/0", 1.f}, Case{4, 10, "4/10", 0.4f}, Case{0, 0, "0/0", 0.f},
                          Case{12, 10, "12/10", 1.f}, Case{-3, 10, "-3/10", 0.f}}) {
        auto m = fullMatch(7);
        m->matchRunState = 3;
        m->attendCount = c.attended;
        m->signUpCount = c.signedUp;
        auto cell = makeCell(Layout::MainPageHistory, m);
        EXPECT_NE(uitest::find(*cell, c.figures), nullptr) << c.figures;
        auto* bar = uitest::findOfType<KivoraProgressBar>(*cell);
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->progress(), c.progress) << c.figures;
    }
}

TEST_F(MyGameCellTest, ListRowsMarkTheMatchType) {
    struct Case {
        std::int64_t type;
        const char* image;
    };
    // Type 7 and type 128 have pictures of their own, and 30, 45 and 127 share one. The values 29,
    // 30, 127 and 128 sit on the edges of that shared range. A type outside these groups gets
    // none.
    const Case cases[] = {{7, "icon-warmup"}, {30, "icon-league"}, {45, "icon-league"}, {127, "icon-league"},
                          {128, "icon-activity"}, {9, ""}, {29, ""}, {0, ""}, {-1, ""}};
    for (const auto& c : cases) {
        // The function returns null for a type without a picture, and a std::string must not be
        // built from null, so that case is turned into "" first.
        EXPECT_EQ(MyGameCell::getMatchTypeImage(c.type) ? std::string(MyGameCell::getMatchTypeImage(c.type)) : "", c.image)
            << c.type;
        for (Layout layout : {Layout::Schedule, Layout::History}) {
            auto cell = makeCell(layout, fullMatch(c.type));
            EXPECT_EQ(imageName(cell->typeMarkView()), c.image) << c.type;
            if (auto* mark = cell->typeMarkView()) {
                EXPECT_TRUE(sameFrame(mark->frame(), ui::Rect{kW - 32, 2, 30, 30}));
                // In front of the top area's other views.
                EXPECT_EQ(cell->topArea()->subviews().back().get(), mark);
            }
        }
        // Home cards carry no type mark.
        EXPECT_EQ(makeCell(Layout::MainPageSchedule, fullMatch(c.type))->typeMarkView(), nullptr);
    }
}

TEST_F(MyGameCellTest, AListActivitysLongTitleEndsInAnEllipsisBeforeTheTypeMark) {
    for (Layout layout : {Layout::Schedule, Layout::History, Layout::MainPageSchedule}) {
        auto m = fullMatch(128);
        m->matchDescription = "体能和传接球训练，请自带水。";
        auto cell = makeCell(layout, m);
        ui::Label* title = cell->activityTitle();
        ASSERT_NE(title, nullptr);
        // Lays the text out again with the label's own font, line count and break mode in the
        // label's own size, so the result says what the label itself would do. Truncation is
        // required in all three layouts, which shows that the text is really too long for the
        // width and the gap check below is a meaningful one.
        ui::TextStyle style;
        style.font = title->font();
        style.numberOfLines = title->numberOfLines();
        style.lineBreakMode = title->lineBreakMode();
        EXPECT_TRUE(ui::TextLayout::make(title->text(), style, title->bounds().size)->isTruncated());
        if (auto* mark = cell->typeMarkView()) {
            // The mark starts at 365 - 32 = 333, so with the gap of 4 the title may reach 329 at
            // most.
            EXPECT_LE(title->frame().maxX() + MyGameCell::kMarkGap, mark->frame().x()) << static_cast<int>(layout);
        } else {
            EXPECT_TRUE(sameFrame(title->frame(), ui::Rect{kW / 2 + 10, 15, kW / 2 - 20, 16}));  // home: no mark
        }
    }
}

// --- The sign-up areas ------------------------------------------------------------------------

// The columns a row has, left to right as in `shown`, "*" marking accent.
std::string area(const MyGameCell& c) {
    const auto on = [](ui::Label* l) { return l->textColor() == kAccent ? "*" : ""; };
    std::string text;
    const std::pair<ui::Label*, ui::Label*> columns[] = {
        {c.pendingLabel(), c.pendLabel()}, {c.signedLabel(), c.signUpLabel()}, {c.leavedLabel(), c.leaveLabel()}};
    for (const auto& [count, caption] : columns) {
        // A list game has no undecided column, so its labels are null and the column is left out
        // of the text altogether. This is what separates this helper from shown().
        if (!count || !caption) continue;
        if (!text.empty()) text += " | ";
        text += count->text() + on(count) + " " + caption->text() + on(caption);
    }
    return text;
}

// The same answer is drawn in three areas that count differently: the home activity shows
// signUpCount, 12, and both list rows show playerCount, 5. None of them shows the limit of 10 or a
// queue when first built, even for answer 4. In a list game answer 1 lights nothing, because the
// column it belongs to does not exist there, and -7 lights only sign-up.
TEST_F(MyGameCellTest, EachAreaCaptionsTheUsersAnswer) {
    struct Case {
        std::int64_t state;
        std::string listGame, activity, listActivity;
    };
    // 1 undecided, 12 signed up (5 players), 3 on leave, a limit of 10 nobody is queued behind.
    const Case cases[] = {
        {0, "5* 已报名* | 3 请假", "1 待定 | 12* 已报名* | 3 请假", "1 待定 | 5* 已报名* | 3 请假"},
        {1, "5 报名 | 3 请假", "1* 已待定* | 12 报名 | 3 请假", "1* 已待定* | 5 报名 | 3 请假"},
        {2, "5 报名 | 3* 已请假*", "1 待定 | 12 报名 | 3* 已请假*", "1 待定 | 5 报名 | 3* 已请假*"},
        {3, "5 报名 | 3* 已请假*", "1 待定 | 12 报名 | 3* 已请假*", "1 待定 | 5 报名 | 3* 已请假*"},
        {4, "5* 已报名* | 3 请假", "1 待定 | 12* 已报名* | 3 请假", "1 待定 | 5* 已报名* | 3 请假"},
        {404, "5 报名 | 3 请假", "1 待定 | 12 报名 | 3 请假", "1 待定 | 5 报名 | 3 请假"},
        {-7, "5* 已报名* | 3 请假", "1* 已待定* | 12* 已报名* | 3 请假", "1* 已待定* | 5* 已报名* | 3 请假"},
    };
    for (const auto& c : cases) {
        // Makes a fresh match for each card, so no card can affect what the next one reads.
        const auto match = [&](std::int64_t type) {
            auto m = fullMatch(type);
            m->userState = c.state;
            m->pendingCount = 1;
            m->signUpCount = 12;
            m->playerCount = 5;
            m->leaveCount = 3;
            m->upperLimitOfMember = 10;
            m->lineBefore = 2;
            return m;
        };
        EXPECT_EQ(area(*makeCell(Layout::Schedule, match(7))), c.listGame) << c.state;
        EXPECT_EQ(area(*makeCell(Layout::MainPageSchedule, match(128))), c.activity) << c.state;
        EXPECT_EQ(area(*makeCell(Layout::Schedule, match(128))), c.listActivity) << c.state;
    }
}

TEST_F(MyGameCellTest, TheListGameRowsColumns) {
    auto m = fullMatch(7);
    m->userState = 0;
    m->playerCount = 5;
    m->leaveCount = 3;
    auto cell = makeCell(Layout::Schedule, m);
    const double third = kW / 3;
    EXPECT_EQ(cell->pendingView(), nullptr);
    // On screen a list game's columns run leave, sign-up, invite, which is not the order area()
    // writes them in. They are 100 high from y 95 and so reach beyond the card's height of 155;
    // the card clips the rest.
    EXPECT_TRUE(sameFrame(cell->leaveView()->frame(), ui::Rect{0, 95, third, 100}));
    EXPECT_TRUE(sameFrame(cell->baomingView()->frame(), ui::Rect{third, 95, third, 100}));
    EXPECT_TRUE(sameFrame(cell->shareButtonView()->frame(), ui::Rect{2 * third, 95, third, 100}));
    EXPECT_TRUE(sameFrame(cell->signNumBackView()->frame(), ui::Rect{kW / 6 - 10, 9, 22, 22}));
    EXPECT_TRUE(sameFrame(cell->leaveNumBackView()->frame(), ui::Rect{kW / 6 - 10, 9, 22, 22}));
    EXPECT_TRUE(sameFrame(cell->signUpLabel()->frame(), ui::Rect{0, 36, third, 20}));
    EXPECT_EQ(cell->shareLabel()->text(), "邀请");
    EXPECT_EQ(imageName(uitest::findOfType<ui::ImageView>(*cell->shareButtonView())), "icon_share_gray");
    EXPECT_EQ(uitest::find(*cell, "邀请队友"), nullptr);

    // The home card's columns: holders across the column, the invite band below.
    auto home = makeCell(Layout::MainPageSchedule, fullMatch(7));
    EXPECT_TRUE(sameFrame(home->pendingView()->frame(), ui::Rect{0, 95, third, 60}));
    EXPECT_TRUE(sameFrame(home->signNumBackView()->frame(), ui::Rect{0, 9, third, 22}));
    EXPECT_TRUE(sameFrame(home->signUpLabel()->frame(), ui::Rect{0, 33, third, 20}));
    EXPECT_TRUE(sameFrame(home->shareButtonView()->superview()->frame(), ui::Rect{0, 155, kW, 42}));
    auto activity = makeCell(Layout::Schedule, fullMatch(128));
    EXPECT_TRUE(sameFrame(activity->pendingView()->frame(), ui::Rect{0, 80, third, 60}));
    // The band begins at 80 + 60 = 140, while this card is only 139.5 high and clips its contents.
    // It therefore exists in the view tree but can be neither seen nor tapped, and the tap test
    // below relies on that.
    EXPECT_TRUE(sameFrame(activity->shareButtonView()->superview()->frame(), ui::Rect{0, 140, kW, 42}));
}

// signUpCount is 12 throughout and the limit is 10, yet the row goes 5, 6, 5 with playerCount. A
// redraw of a list row must stay with the players and must not add "／10" or a queue, unlike a
// redraw on the home page.
TEST_F(MyGameCellTest, ARedrawnListRowCountsItsPlayers) {
    for (std::int64_t type : {7, 128}) {
        auto m = fullMatch(type);
        m->upperLimitOfMember = 10;
        m->signUpCount = 12;
        m->playerCount = 5;
        m->leaveCount = 2;
        auto cell = makeCell(Layout::Schedule, m);
        EXPECT_EQ(cell->signedLabel()->text(), "5") << type;
        // As the schedule list patches a sign-up, then a leave.
        m->userState = 0;
        m->playerCount = 6;
        cell->updateMainPageSignButton();
        EXPECT_EQ(cell->signedLabel()->text(), "6") << type;
        EXPECT_EQ(cell->signedLabel()->textColor(), kAccent) << type;
        EXPECT_EQ(cell->signUpLabel()->textColor(), kAccent) << type;
        m->userState = 2;
        m->playerCount = 5;
        m->leaveCount = 3;
        cell->updateMainPageSignButton();
        EXPECT_EQ(cell->signedLabel()->text() + " " + cell->signUpLabel()->text(), "5 报名") << type;
        EXPECT_EQ(cell->leavedLabel()->text() + " " + cell->leaveLabel()->text(), "3 已请假") << type;
        EXPECT_EQ(cell->leavedLabel()->textColor(), kAccent) << type;
    }
}

// --- Taps -------------------------------------------------------------------------------------

TEST_F(MyGameCellTest, EveryTapReachesTheOwnerWithItsArgument) {
    struct Case {
        Layout layout;
        std::int64_t type;
        // Points to the accessor and not to a view, because the table is written before any card
        // exists. It is called on each card once that card has been built.
        ui::View* (MyGameCell::*view)() const;
        const char* call;  // nullptr: nothing is sent
        bool passesCell;
    };
    const auto top = &MyGameCell::topArea, sign = &MyGameCell::baomingView, share = &MyGameCell::shareButtonView,
               leave = &MyGameCell::leaveView, pending = &MyGameCell::pendingView, score = &MyGameCell::recordeScoreImageView,
               post = &MyGameCell::postTweetView, comment = &MyGameCell::writeCommentView;
    const Layout home = Layout::MainPageSchedule, homePast = Layout::MainPageHistory, list = Layout::Schedule,
                 listPast = Layout::History;
    const Case cases[] = {
        {home, 7, top, "current", false},       {home, 128, top, "current", false},
        {list, 7, top, "current", false},       {list, 128, top, "current", false},
        {homePast, 7, top, "history", false},   {homePast, 128, top, "history", false},
        {listPast, 7, top, "history", false},   {listPast, 128, top, "history", false},
        {home, 7, sign, "signUp", true},        {home, 128, sign, "signUp", true},
        {list, 7, sign, "signUp", true},        {list, 128, sign, "signUp", true},
        {home, 7, share, "share", true},        {home, 128, share, "share", true},
        {list, 7, share, "share", true},
        // Below the clipped card of a list activity row.
        {list, 128, share, nullptr, false},
        {home, 7, leave, "leave", true},        {home, 128, leave, "leave", true},
        {list, 7, leave, "leave", true},        {list, 128, leave, "leave", true},
        {home, 7, pending, "pending", true},    {home, 128, pending, "pending", true},
        {list, 128, pending, nullptr, false},
        {homePast, 7, score, "score", false},   {listPast, 7, score, "score", false},
        {homePast, 7, post, "post", false},     {homePast, 7, comment, "comment", false},
    };
    for (const auto& c : cases) {
        auto m = fullMatch(c.type);
        // 30 hours away in either direction keeps the match outside the game window, so no
        // check-in mark takes the place of the time and pitch under a tap on the top area.
        m->matchTime = fixedNow() + (c.layout == homePast || c.layout == listPast ? -std::chrono::hours(30)
                                                                                   : std::chrono::hours(30));
        // The mark lies in the top area's centre, where a tap on the top area lands.
        m->isTeamACaptainOrAdmin = c.view == score;
        auto cell = makeCell(c.layout, m);
        auto owner = std::make_shared<Owner>();
        cell->setDelegate(owner);
        const std::string name = std::to_string(static_cast<int>(c.layout)) + "/" + std::to_string(c.type) + " " +
                                 (c.call ? c.call : "nothing");
        ui::View* view = ((*cell).*c.view)();
        ASSERT_NE(view, nullptr) << name;
        uitest::tap(*view);
        // For these views the tap has to arrive nowhere: the list activity's share band is clipped
        // away, and its undecided column can be seen but sends nothing.
        if (!c.call) {
            EXPECT_TRUE(owner->calls.empty()) << name;
            continue;
        }
        // Compares the whole list, so a tap that also reached the area beneath, or was reported
        // twice, would fail.
        EXPECT_EQ(owner->calls, std::vector<std::string>{c.call}) << name;
        if (c.passesCell)
            EXPECT_EQ(owner->lastCell, cell) << name;
        else
            EXPECT_EQ(owner->lastMatch, m) << name;

        // A gone owner makes the same tap do nothing.
        std::weak_ptr<Owner> gone = owner;
        owner.reset();
        uitest::tap(*view);
        EXPECT_TRUE(gone.expired()) << name;
    }
}
// The areas find their card above them when tapped: the card lives through the owner's handling
// even when the owner lets the row go, and an area that outlives its card does nothing.
TEST_F(MyGameCellTest, ATapKeepsItsCardThroughTheOwnerAndAnAreaWithoutACardDoesNothing) {
    // Holds the only strong reference to its card and gives it up in the middle of a callback. The
    // weak pointer then tells whether the card is still alive at that moment, which it can be only
    // if the tap handling itself holds it.
    struct LettingGo : Owner {
        std::shared_ptr<MyGameCell> row;
        std::weak_ptr<MyGameCell> watched;
        bool aliveWhileHandled = false;
        void currentGameGengYiClick(const std::shared_ptr<ModelMatch>& m) override {
            row.reset();  // as a list reloading under the tap
            aliveWhileHandled = !watched.expired();
            // The base class records only the match for this call. A callback that stores the cell
            // in lastCell would keep the card alive and defeat the expiry check after the tap.
            Owner::currentGameGengYiClick(m);
        }
    };
    auto owner = std::make_shared<LettingGo>();
    owner->row = coming(game(404));
    owner->watched = owner->row;
    owner->row->setDelegate(owner);
    uitest::tap(*owner->row->topArea());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"current"});
    EXPECT_TRUE(owner->aliveWhileHandled);
    EXPECT_TRUE(owner->watched.expired());

    for (Layout layout : {Layout::MainPageSchedule, Layout::Schedule, Layout::History}) {
        auto cell = makeCell(layout, fullMatch(7));
        auto plain = std::make_shared<Owner>();
        cell->setDelegate(plain);
        ui::View* area = layout == Layout::History ? cell->topArea() : cell->baomingView();
        // Keeps one area alive by itself. Once the cell is released, the card above it is gone
        // while the area still has its tap handler.
        const auto kept = std::static_pointer_cast<ui::View>(area->shared_from_this());
        cell.reset();
        uitest::tap(*kept);
        // The delegate is still alive here, so an empty list shows that the handler stopped
        // because it found no card, not because there was no owner to tell.
        EXPECT_TRUE(plain->calls.empty()) << static_cast<int>(layout);
    }
}


// --- Bad input --------------------------------------------------------------------------------

TEST_F(MyGameCellTest, ABrokenMatchStillBuildsEveryVariant) {
    const std::string longName(300, 'X');
    // Three kinds of damage: absent records and time; counts that are negative or at the limits of
    // 64 bits, with an unknown answer; and an unknown type with names of 300 characters. They are
    // applied after fullMatch(), so the third one replaces the type and both passes of the inner
    // loop then build the same kind of match.
    const std::function<void(ModelMatch&)> breakages[] = {
        [](ModelMatch& m) {
            m.teamTeamAInstance.reset();
            m.teamTeamBInstance.reset();
            m.pitchMatchPitchInstance.reset();
            m.matchTime.reset();
        },
        [](ModelMatch& m) {
            m.signUpCount = -5;
            m.playerCount = -1;
            m.pendingCount = std::numeric_limits<std::int64_t>::max();
            m.leaveCount = std::numeric_limits<std::int64_t>::min();
            m.attendCount = std::numeric_limits<std::int64_t>::max();
            m.upperLimitOfMember = -3;
            m.lineBefore = -2;
            m.userState = 99999;
            m.attendRate.clear();
        },
        [&](ModelMatch& m) {
            m.matchType = 100000;
            m.teamAname = m.teamBname = m.pitchName = m.matchDescription = longName;
            m.teamTeamAInstance = team(4, longName);
        },
    };
    for (std::size_t i = 0; i < std::size(breakages); ++i)
        for (Layout layout : {Layout::MainPageSchedule, Layout::MainPageHistory, Layout::Schedule, Layout::History})
            for (std::int64_t type : {7, 128}) {
                auto m = fullMatch(type);
                breakages[i](*m);
                auto cell = makeCell(layout, m);
                // Also called on past cards, which have no sign-up columns to redraw. There it has
                // to cope with null labels and do nothing.
                cell->updateMainPageSignButton();
                const std::string name = std::to_string(i) + " " + std::to_string(static_cast<int>(layout));
                ASSERT_NE(cell->topArea(), nullptr) << name;
                if (i == 0) {
                    // Without a start time there is no game window, so the check-in mark must not
                    // appear, and a time label, where the variant has one, stays empty.
                    EXPECT_EQ(cell->quickSignInView(), nullptr) << name;
                    if (cell->time()) { EXPECT_EQ(cell->time()->text(), "") << name; }
                }
                // Depends on the label being there, since cards without team names return null.
                // The long name is kept whole as the label's text, and only its frame is limited,
                // to half the card, so it cannot run across the other team's side.
                if (i == 2 && cell->t_1_name()) {
                    EXPECT_EQ(cell->t_1_name()->text(), longName) << name;
                    EXPECT_LE(cell->t_1_name()->frame().width(), kW / 2) << name;
                    EXPECT_EQ(cell->typeMarkView(), nullptr) << name;
                }
            }
    // No match at all.
    auto empty = MyGameCell::initScheduleCellWithStyle(ui::TableViewCellStyle::Default, "MyGameCellDDD", nullptr);
    ASSERT_NE(empty->model(), nullptr);
    EXPECT_EQ(empty->signedLabel()->text(), "0");
}

// --- Pictures for a person --------------------------------------------------------------------

TEST_F(MyGameCellTest, PicturesOfTheEightVariants) {
    const struct {
        Layout layout;
        std::int64_t type;
        const char* name;
    } shots[] = {
        {Layout::MainPageSchedule, 7, "MyGameCell-1-home-game"},     {Layout::MainPageSchedule, 128, "MyGameCell-2-home-activity"},
        {Layout::MainPageHistory, 7, "MyGameCell-3-home-past-game"}, {Layout::MainPageHistory, 128, "MyGameCell-4-home-past-activity"},
        {Layout::Schedule, 7, "MyGameCell-5-list-game"},             {Layout::Schedule, 128, "MyGameCell-6-list-activity"},
        {Layout::History, 7, "MyGameCell-7-list-past-game"},         {Layout::History, 128, "MyGameCell-8-list-past-activity"},
    };
    for (const auto& s : shots) {
        auto m = fullMatch(s.type);
        const bool past = s.layout == Layout::MainPageHistory || s.layout == Layout::History;
        // Past cards lie 26 hours back. Coming ones start at 19:30 the same day, which brings out
        // the accent for today without entering the game window.
        m->matchTime = fixedNow() + (past ? -std::chrono::hours(26) : std::chrono::minutes(90));
        m->userState = 0;
        m->pendingCount = 2;
        m->signUpCount = 12;
        m->playerCount = 12;
        m->leaveCount = 3;
        m->upperLimitOfMember = 18;
        m->attendCount = 9;
        m->attendRate = "75";
        m->newsRelativeCount = 4;
        m->matchCommentCount = 1;
        // Only a past game is given a score, so its picture shows 2 － 1 and not the placeholder;
        // activities have no sides to score.
        if (past && s.type == 7) {
            m->teamAStatus = 1;
            m->teamAScore = 2;
            m->teamBScore = 1;
        }
        auto cell = makeCell(s.layout, m);
        EXPECT_TRUE(widget::writeShot(cell, s.name)) << s.name;
    }
}

}  // namespace
