// The statistics view hosted as the team page's second row.
#include <gtest/gtest.h>

#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/KivoraCircleProgressView.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/team/TeamCardTesting.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"

namespace {

using teamtest::person;
using teamtest::team;

// Each test builds a team reply, picks the viewer, calls show() and then inspects the hosted view
// through stats(). viewer(9) with team(9) makes the shown team the viewer's main team, while
// viewer(5) makes the viewer an outsider, and that choice decides whether a tap reaches the owner
// or raises a toast.
class TeamDetailViewTest : public teamtest::TeamCardFixture {
protected:
    void TearDown() override {
        // Toasts hide on the clock.
        advance(3);
        // The base teardown runs last, so that a toast raised by the test's final tap has had its
        // three seconds before the fixture goes.
        TeamCardFixture::TearDown();
    }

    // Ids in the order they were logged since the last reset(). Tests compare the whole list, so a
    // repeated or unexpected event fails as well as a missing one.
    std::vector<std::string> analyticsIds() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }

    // A team 9 reply with `count` members, ids from 100 up. The count is the divisor of the
    // activity figure; 0 leaves the list empty, which is the zero-denominator case.
    static std::shared_ptr<WrapperTeamAllInfo> withMembers(int count) {
        auto info = team(9);
        for (int i = 0; i < count; ++i) info->members.push_back(person(100 + i));
        return info;
    }
};

// Panels keep a gap of 12 above each one, and 6 at either side. Each y is the previous y plus
// height plus 12: 12 + 86 + 12 = 110, 110 + 70 + 12 = 192, 192 + 132 + 12 = 336. Changing one
// panel's height therefore moves all those below it.
TEST_F(TeamDetailViewTest, PanelsStackUnderEachOtherInTheRow) {
    viewer(9);
    show(team(9));
    const double w = widget::screenWidth();
    EXPECT_EQ(stats().frame(), (ui::Rect{0, 0, w, 480}));
    EXPECT_EQ(stats().superview(), &host->stats->contentView());
    EXPECT_EQ(stats().middleTeamInfoBackView()->frame(), (ui::Rect{6, 12, w - 12, 86}));
    EXPECT_EQ(stats().topGoalsInfoView()->frame(), (ui::Rect{6, 110, w - 12, 70}));
    EXPECT_EQ(stats().topRecordInfoView()->frame(), (ui::Rect{6, 192, w - 12, 132}));
    EXPECT_EQ(stats().bottomButtonView()->frame(), (ui::Rect{6, 336, w - 12, 103}));
    EXPECT_EQ(stats().editManagerBtnBackView(), nullptr);
    // Built at its own height before the cell sizes it.
    EXPECT_DOUBLE_EQ(TeamDetailView::initTeamDeTailViewWithModel(team(9))->frame().height(), 470);
}

// Each share is a count over the sum of the three, with a negative count taken as 0 before
// summing. For -4, 3 and 1 the total is 4, which gives 75% and 25%; adding the raw -4 would bring
// the total to 0. With no games at all every share is 0.
TEST_F(TeamDetailViewTest, RecordRingsShowCountsAndShares) {
    viewer(9);
    struct Case {
        std::int64_t win, tie, loss;
        std::vector<std::string> shares;
        std::vector<float> rates;
    };
    const Case cases[] = {
        {0, 0, 0, {"0%", "0%", "0%"}, {0, 0, 0}},
        {2, 1, 1, {"50%", "25%", "25%"}, {0.5f, 0.25f, 0.25f}},
        {1, 1, 1, {"33%", "33%", "33%"}, {1 / 3.f, 1 / 3.f, 1 / 3.f}},
        {-4, 3, 1, {"0%", "75%", "25%"}, {0, 0.75f, 0.25f}},
    };
    for (const auto& c : cases) {
        auto info = team(9);
        info->scoreWin = c.win;
        info->scoreTie = c.tie;
        info->scoreLoss = c.loss;
        show(info);
        // Only the win count is negative in these cases, so it is the only one clamped here to
        // match the label the ring shows.
        const std::int64_t counts[] = {std::max<std::int64_t>(c.win, 0), c.tie, c.loss};
        // Ring order is win, tie, loss. Rate, count text and share text are checked separately
        // because the ring holds all three.
        for (int i = 0; i < 3; ++i) {
            auto* ring = stats().ring(i);
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->frame().size, (ui::Size{80, 80}));
            EXPECT_FLOAT_EQ(ring->rate(), c.rates[i]) << c.win << c.tie << c.loss;
            EXPECT_NE(uitest::find(*ring, std::to_string(counts[i])), nullptr) << i;
            EXPECT_NE(uitest::find(*ring, c.shares[i]), nullptr) << c.shares[i];
        }
    }
}

// The difference is taken after clamping: -7 for and 2 against shows 0, 2 and -2, not -9. An
// ordinary negative difference keeps its sign, as in 3 - 5 = -2.
TEST_F(TeamDetailViewTest, GoalsAndTheirDifference) {
    viewer(9);
    struct Case {
        std::int64_t goalsFor, against;
        const char *forText, *againstText, *difference;
    };
    const Case cases[] = {{3, 5, "3", "5", "-2"}, {0, 0, "0", "0", "0"}, {-7, 2, "0", "2", "-2"}};
    for (const auto& c : cases) {
        auto info = team(9);
        info->totalGoalsFor = c.goalsFor;
        info->totalGoalsAgainst = c.against;
        show(info);
        auto& goals = *stats().topGoalsInfoView();
        // The figures are recognised by their y of 15 inside the panel, and their order is the
        // order of the subviews: for, against, difference. Moving the figures or adding them in
        // another order fails this check even when the numbers are right.
        std::vector<std::string> values;
        for (const auto& v : goals.subviews())
            if (v->frame().y() == 15) values.push_back(uitest::textOf(*v));
        EXPECT_EQ(values, (std::vector<std::string>{c.forText, c.againstText, c.difference}));
        EXPECT_NE(uitest::find(goals, "净胜球"), nullptr);
    }
}

// Activity divides attendance by members as whole numbers first, then by games. With 45
// attendances, 10 members and 5 games that is 4 / 5 = 80.0%, where a plain fraction would give
// 90.0%. Appointment-keeping is attendance over sign-ups without such truncation: 45 / 90 is
// 50.0%.
TEST_F(TeamDetailViewTest, ActivityAndAppointmentKeeping) {
    viewer(9);
    struct Case {
        const char* name;
        std::int64_t attend, signup, games;
        int members;
        const char *activity, *keeping;
        float activityBar, keepingBar;
    };
    // Both figures stop at 100%, as 30 attendances for 20 sign-ups show, and are 0 for a zero
    // denominator or negative input. The last row matters because -30 / -3 would otherwise come
    // out positive.
    const Case cases[] = {
        {"whole quotient, full", 45, 90, 4, 10, "100.0%", "50.0%", 1, 0.5f},
        {"five games", 45, 45, 5, 10, "80.0%", "100.0%", 0.8f, 1},
        {"more than signed up", 30, 20, 3, 10, "100.0%", "100.0%", 1, 1},
        {"no members", 30, 40, 3, 0, "0.0%", "75.0%", 0, 0.75f},
        {"no games", 30, 0, 0, 10, "0.0%", "0.0%", 0, 0},
        {"negative figures", -30, -3, -2, 10, "0.0%", "0.0%", 0, 0},
    };
    for (const auto& c : cases) {
        auto info = withMembers(c.members);
        info->totalAttend = c.attend;
        info->totalSignup = c.signup;
        info->matchNumber = c.games;
        // Only the members count for activity.
        info->leader = person(1);
        // These two guard the divisor. In the three-game case 30 / 10 gives 3 and a full bar;
        // counting the leader and the admin too would give 30 / 12 = 2 and only 66.7%.
        info->admins = {person(2)};
        show(info);
        EXPECT_EQ(stats().barValueLabel(0)->text(), c.activity) << c.name;
        EXPECT_EQ(stats().barValueLabel(1)->text(), c.keeping) << c.name;
        // The bar takes a fraction from 0 to 1 while the label shows a percentage, so the cap has
        // to hold for both.
        EXPECT_FLOAT_EQ(stats().bar(0)->progress(), c.activityBar) << c.name;
        EXPECT_FLOAT_EQ(stats().bar(1)->progress(), c.keepingBar) << c.name;
    }
    EXPECT_EQ(stats().bar(0)->fillColor(), widget::colors::kAccent);
}

// An outsider's taps on goals, record and coins must stop at a toast, while the recruiting row
// still reaches the owner.
TEST_F(TeamDetailViewTest, OutsideTheMainTeamDetailsAskToJoinFirst) {
    viewer(5);
    show(withMembers(3));
    // Cleared after show(), so the list compared at the end holds events from the taps alone.
    kit::Services::standInAnalytics().reset();
    struct Tap {
        ui::View* view;
        const char* toast;
    };
    const Tap taps[] = {
        {uitest::find(*stats().topGoalsInfoView(), "进球"), TeamDetailView::kGoalsToast},
        {uitest::find(*stats().topGoalsInfoView(), "失球"), TeamDetailView::kGoalsToast},
        {stats().ring(1), TeamDetailView::kRecordToast},
        {stats().coinsArea(), TeamDetailView::kCoinsToast},
    };
    for (const auto& t : taps) {
        ASSERT_NE(t.view, nullptr) << t.toast;
        uitest::tap(*t.view);
        EXPECT_NE(uitest::find(stats(), t.toast), nullptr) << t.toast;
        // Lets the toast go before the next tap. The two goals captions share one text, so a toast
        // left over from the first could satisfy the check for the second.
        advance(3);
    }
    // Recruiting is for outsiders most of all.
    uitest::tap(*stats().recruitArea());
    // The four refused taps leave no trace here: the owner hears of the recruiting tap only.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"apply"}));
    // The coins tap is logged even though it ended in a toast, and the other taps log nothing.
    EXPECT_EQ(analyticsIds(), (std::vector<std::string>{TeamDetailView::kCoinsAnalyticsEvent}));
}

TEST_F(TeamDetailViewTest, OnTheMainTeamEveryTapReachesTheOwner) {
    viewer(9);
    show(withMembers(3));
    uitest::tap(*uitest::find(*stats().topGoalsInfoView(), "失球"));
    uitest::tap(*stats().ring(0));
    uitest::tap(*stats().ring(2));
    uitest::tap(*stats().coinsArea());
    uitest::tap(*stats().recruitArea());
    // The panel with the two bars has no action, so this tap adds nothing to the expected calls.
    uitest::tap(*stats().bottomButtonView());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"goals", "record", "record", "coins", "apply"}));
    EXPECT_EQ(uitest::find(stats(), TeamDetailView::kGoalsToast), nullptr);

    // A partial owner, then none: taps do nothing.
    struct OnlyCoins : TeamDetailViewDelegate {
        int coins = 0;
        void iconCilck() override { ++coins; }
    };
    // The view keeps only a weak reference, so the test must hold the delegate for as long as it
    // should receive taps.
    auto partial = std::make_shared<OnlyCoins>();
    stats().setDelegate(partial);
    uitest::tap(*stats().coinsArea());
    // These two fall through to the empty defaults of the base class; only the coins count may
    // change.
    uitest::tap(*stats().recruitArea());
    uitest::tap(*stats().ring(0));
    EXPECT_EQ(partial->coins, 1);
    // Drops the last strong reference. The view's weak pointer then locks to null, and the next
    // coins tap ends without a call.
    partial.reset();
    uitest::tap(*stats().coinsArea());
    // Still the five calls from before: an owner that has been replaced hears nothing more.
    EXPECT_EQ(owner->calls.size(), 5u);
}

// Only state 3 switches the row off. Zero and the negative value show that other states stay
// tappable.
TEST_F(TeamDetailViewTest, RecruitingIsInertForStateThree) {
    viewer(5);
    for (std::int64_t state : {3, 1, 2, 0, -1}) {
        auto info = team(9);
        info->myState = state;
        owner->calls.clear();
        show(info);
        EXPECT_EQ(stats().recruitArea() != nullptr, state != 3) << state;
        // Taps the caption, which is there in every state, because recruitArea() is null for state
        // 3 and would leave nothing to tap.
        uitest::tap(*uitest::find(*stats().middleTeamInfoBackView(), "招募球员"));
        EXPECT_EQ(owner->calls.size(), state == 3 ? 0u : 1u) << state;
    }
}

TEST_F(TeamDetailViewTest, CoinBalanceSitsRightInTheAccentColour) {
    viewer(9);
    auto info = team(9);
    info->teamInfo->clockScore = 1200;
    show(info);
    auto* balance = stats().balanceLabel();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->text(), "1200");
    EXPECT_EQ(balance->textColor(), widget::colors::kAccent);
    EXPECT_EQ(balance->textAlignment(), ui::TextAlignment::Right);
    const double W = stats().middleTeamInfoBackView()->bounds().width();
    // The label's right edge stays 40 short of the panel's width, so right-aligned digits grow to
    // the left and keep their end in place.
    EXPECT_DOUBLE_EQ(balance->frame().maxX(), W - 40);

    // No team record at all: the view still builds, with zeros.
    show(std::make_shared<WrapperTeamAllInfo>());
    EXPECT_EQ(stats().balanceLabel()->text(), "0");
    EXPECT_EQ(stats().barValueLabel(0)->text(), "0.0%");
}

// Figures chosen so that every panel has something to draw: a goal difference of 6, 6 wins in 12
// games for half a ring, activity 80 / 10 = 8 over 12 games (66.7%) and keeping 80 / 96 (83.3%).
// The test asserts only that the picture was written, not how it looks.
TEST_F(TeamDetailViewTest, PictureOfTheStatistics) {
    viewer(9);
    auto info = withMembers(10);
    info->teamInfo->clockScore = 1200;
    info->totalGoalsFor = 23;
    info->totalGoalsAgainst = 17;
    info->scoreWin = 6;
    info->scoreTie = 2;
    info->scoreLoss = 4;
    info->totalAttend = 80;
    info->totalSignup = 96;
    info->matchNumber = 12;
    show(info);
    advance(1.5);
    EXPECT_TRUE(widget::writeShot(host->stats, "team-statistics"));
}

}  // namespace
