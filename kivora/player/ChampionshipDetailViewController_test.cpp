#include <gtest/gtest.h>

#include <algorithm>

#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/player/ChampionshipDetailTesting.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "testing/ListDriver.h"
#include "ui/WebView.h"

namespace {

using Shown = std::vector<std::string>;

// Takes the lists of matches through the whole path, from reply text to cells, on a page opened
// anew for each case. Stage 9 reads as group A, 10 as B, 31 as W and 32 as round 1.
TEST_F(ChampionshipDetailTest, ScheduleRepliesBecomeSectionsAndRows) {
    const std::string past = "2015-06-01 15:00:00";
    const std::string wk31 = "2014-12-31 20:00:00";  // its week belongs to 2015
    struct Case {
        const char* name;
        std::vector<std::string> matches;
        Shown expected;
    };
    const std::string row = "星河FC vs 青松联队 | ";
    // The lone blank given as a score in the undecided case leaves both score fields out, since an
    // empty string would bring in the default 2 and 1. A time of 1970-01-01 and no time share one
    // day row, as both read as undecided.
    const Case cases[] = {
        {"stages in first-seen order",
         {championshipMatch(9, past), championshipMatch(9, past), championshipMatch(10, past), championshipMatch(9, past)},
         {"# A组赛", "2015-06-01", row + "06/01  15:00 | 2 - 1", row + "06/01  15:00 | 2 - 1",
          row + "06/01  15:00 | 2 - 1", "# B组赛", "2015-06-01", row + "06/01  15:00 | 2 - 1"}},
        {"a day row before each run of days",
         {championshipMatch(0, "2015-06-01 10:00:00"), championshipMatch(0, "2015-06-01 16:30:00"),
          championshipMatch(0, "2015-06-08 10:00:00")},
         {"# 决赛", "2015-06-01", row + "06/01  10:00 | 2 - 1", row + "06/01  16:30 | 2 - 1", "2015-06-08",
          row + "06/08  10:00 | 2 - 1"}},
        {"a day that comes back gets a second row",
         {championshipMatch(1, "2015-06-01 10:00:00"), championshipMatch(1, "2015-06-02 10:00:00"),
          championshipMatch(1, "2015-06-01 12:00:00")},
         {"# 半决赛", "2015-06-01", row + "06/01  10:00 | 2 - 1", "2015-06-02", row + "06/02  10:00 | 2 - 1",
          "2015-06-01", row + "06/01  12:00 | 2 - 1"}},
        {"the calendar year of 31 December", {championshipMatch(32, wk31)},
         {"# 第1轮", "2014-12-31", row + "12/31  20:00 | 2 - 1"}},
        {"time to be decided, with and without a time",
         {championshipMatch(2, "1970-01-01 08:00:00", "", R"(,"teamAScore":0)"), championshipMatch(2, "", "", " ")},
         {"# 1/4决赛", "时间待定", row + "时间待定 | 0 - 0", row + "时间待定 | 0 - 0"}},
        {"a coming match shows the VS mark", {championshipMatch(31, "2027-03-01 15:00:00")},
         {"# W组赛", "2027-03-01", row + "03/01  15:00 | VS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routeSchedule(uitest::Reply::json(scheduleReply(c.matches)));
        open(Page::kNewsTitle);
        tapTab(Page::kScheduleTitle);
        EXPECT_EQ(shownSchedule(), c.expected);
        EXPECT_EQ(frontPage(), page->saiChen());
        EXPECT_EQ(page->title(), Page::kScheduleTitle);
        EXPECT_EQ(page->progressHud()->labelText(), Page::kLoadedText);
    }
}

TEST_F(ChampionshipDetailTest, EveryScheduleTapAsksAgainAndShowsOnlyTheLatestReply) {
    // Two stages first, then one, so that sections left over from the earlier reply would show up
    // in the last check.
    routeSchedule(uitest::Reply::json(scheduleReply(
        {championshipMatch(9, "2015-06-01 15:00:00"), championshipMatch(10, "2015-06-01 15:00:00")})));
    open(Page::kRankingTitle);
    tapTab(Page::kScheduleTitle);
    ASSERT_EQ(page->schedule().sections(), 2);
    routeSchedule(uitest::Reply::json(scheduleReply({championshipMatch(10, "2015-06-02 15:00:00")})));
    tapTab(Page::kScheduleTitle);  // already selected: asks again
    EXPECT_EQ(requestsTo("GET", Page::kMatchesPath).size(), 2u);
    EXPECT_EQ(requestsTo("GET", Page::kMatchesPath).back().queryValue("championshipId"), "42");
    EXPECT_EQ(shownSchedule(), (Shown{"# B组赛", "2015-06-02", "星河FC vs 青松联队 | 06/02  15:00 | 2 - 1"}));
}

TEST_F(ChampionshipDetailTest, EmptyFailedAndUnreadableReplies) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* label;
        double hidesAfter;
    };
    const Case cases[] = {
        {"no datas", uitest::Reply::json(R"({"status":1})"), Page::kLoadedText, Page::kLoadedDelay},
        // A refusal is never a schedule loaded, nor an empty one.
        {"a refusal", uitest::Reply::json(R"({"status":-1,"msg":"x"})"), Page::kLoadFailedText, Page::kLoadFailedDelay},
        {"null datas", uitest::Reply::json(R"({"status":1,"datas":null})"), Page::kLoadedText, Page::kLoadedDelay},
        {"datas of the wrong type", uitest::Reply::json(R"({"status":1,"datas":"many"})"), Page::kLoadFailedText,
         Page::kLoadFailedDelay},
        {"a server failure", uitest::Reply::json(R"({"status":1,"datas":[]})", 500), Page::kLoadFailedText,
         Page::kLoadFailedDelay},
        {"a dropped connection", uitest::Reply::dropped(), Page::kLoadFailedText, Page::kLoadFailedDelay},
        {"not JSON", uitest::Reply::json("<html>busy</html>"), Page::kLoadFailedText, Page::kLoadFailedDelay},
        {"a JSON list", uitest::Reply::json("[1,2]"), Page::kLoadFailedText, Page::kLoadFailedDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(Page::kRankingTitle);
        routeSchedule(uitest::Reply::json(scheduleReply({championshipMatch(9, "2015-06-01 15:00:00")})));
        tapTab(Page::kScheduleTitle);
        // With the rankings in front again, the front page shows whether the reply raised the
        // table: a failure leaves the rankings there, a success does not.
        tapTab(Page::kRankingTitle);
        routeSchedule(c.reply);
        tapTab(Page::kScheduleTitle);
        const auto& hud = page->progressHud();
        EXPECT_EQ(hud->labelText(), c.label);
        EXPECT_TRUE(hud->isShowing());
        EXPECT_EQ(page->view()->subviews().back().get(), hud.get()) << "the overlay stays in front";
        // The expected label decides the rest: 1 section kept after a failure, 0 after a success,
        // as none of the good replies holds a match.
        const bool failed = std::string(c.label) == Page::kLoadFailedText;
        // A failure keeps the earlier sections and the page under them.
        EXPECT_EQ(page->schedule().sections(), failed ? 1 : 0);
        EXPECT_EQ(frontPage(), failed ? page->rankView() : page->saiChen());
        EXPECT_EQ(page->title(), Page::kScheduleTitle);
        // For a failure this stops at 0.55 of 0.6 seconds; the next step reaches 1.05, past both
        // delays.
        advance(c.hidesAfter - 0.05);
        EXPECT_TRUE(hud->isShowing());
        advance(0.5);
        EXPECT_FALSE(hud->isShowing());
    }
}

TEST_F(ChampionshipDetailTest, APendingScheduleRequestDoesNotKeepThePage) {
    auto slow = uitest::Reply::json(scheduleReply({championshipMatch(9, "2015-06-01 15:00:00")}));
    slow.delay = std::chrono::milliseconds(300);
    routeSchedule(slow);
    open(Page::kRankingTitle);
    // A plain tap, because tapTab would wait for the reply and the request would no longer be
    // pending.
    uitest::tap(*uitest::find(*page->tabBar(), Page::kScheduleTitle));
    ASSERT_TRUE(runUntil([&] { return requestsTo(Page::kMatchesPath).size() == 1; }));
    std::weak_ptr<Page> weak = page;
    // The fixture's pointer and the navigation stack both let go of the page here; a strong
    // capture in the waiting request would then keep the weak pointer from expiring.
    page.reset();
    uitest::pop(*nav);
    drain();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ChampionshipDetailTest, HugeAndOddMatchesNeverCrash) {
    std::vector<std::string> many;
    // Stages 9, 10 and 11 take turns, which gives three sections of 1000 matches under one day row
    // each.
    for (int i = 0; i < 3000; ++i) many.push_back(championshipMatch(9 + i % 3, "2015-06-01 15:00:00"));
    // This stage is too large for 64 bits and is held at 9223372036854775807, which less 31 gives
    // the round in the title checked below. The next one, 5000000000, does not fit 32 bits and
    // gives round 4999999969.
    many.push_back(R"({"matchType":99999999999999999999999,"teamAScore":"x"})");
    many.push_back(R"({"matchType":5000000000})");
    routeSchedule(uitest::Reply::json(scheduleReply(many)));
    open(Page::kNewsTitle);
    tapTab(Page::kScheduleTitle);
    const auto& schedule = page->schedule();
    ASSERT_EQ(schedule.sections(), 5);
    EXPECT_EQ(schedule.titleOfSection(3), "第9223372036854775776轮");
    EXPECT_EQ(schedule.titleOfSection(4), "第4999999969轮");
    auto* table = page->saiChen();
    // Row 0 of the section is its day row, so the match is row 1. With no teams or scores in the
    // reply, it shows empty names, 0 - 0 and the placeholder.
    auto cell = std::dynamic_pointer_cast<PVPdetailCell>(page->cellForRow(*table, {4, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lName().text(), "");
    EXPECT_EQ(cell->bifeng().text(), "0 - 0");
    EXPECT_EQ(cell->leftIcon().image(), ui::Image::named(PVPdetailCell::kPlaceholderImage));
    // Rows the table may ask for after the list changed show nothing rather than fail.
    EXPECT_NE(page->cellForRow(*table, {9, 9}), nullptr);
    uitest::ListDriver::scrollTo(*table, {0, 90000});
    drain();
}

TEST_F(ChampionshipDetailTest, RankingTabKeepsItsSubPage) {
    open(Page::kRankingTitle);
    EXPECT_EQ(page->title(), Page::kRankingTitle);
    EXPECT_EQ(page->tabBar()->selectedItem()->tag(), KivoraIndicator::kTagBase + 1);
    EXPECT_EQ(frontPage(), page->rankView());
    ASSERT_NE(page->jiFen(), nullptr);
    EXPECT_EQ(page->rankView()->subviews().back().get(), page->jiFen());
    EXPECT_EQ(page->rankStrip()->index(), 0);
    EXPECT_EQ(uitest::textOf(*page->rankStrip()->selectedItem()), Page::kStandingsTitle);
    // Leaving the rankings on the scorers and coming back must find the scorers, not the standings
    // that a first show opens.
    tapStrip(Page::kScorersTitle);
    tapTab(Page::kNewsTitle);
    EXPECT_EQ(frontPage(), page->ziXun());
    EXPECT_EQ(page->title(), Page::kNewsTitle);
    tapTab(Page::kRankingTitle);
    EXPECT_EQ(frontPage(), page->rankView());
    EXPECT_EQ(page->rankView()->subviews().back().get(), page->sheShou());
    EXPECT_EQ(page->view()->subviews().back().get(), page->bottomBar()) << "the bar is never covered";
    tapStrip(Page::kReportsTitle);
    tapStrip(Page::kStandingsTitle);
    tapTab(Page::kNewsTitle);
    // Each page loads once, however often it is shown.
    ASSERT_TRUE(advanceUntil([&] {
        return requestsTo("pages/jifen").size() == 1 && requestsTo("pages/sheshou").size() == 1 &&
               requestsTo("pages/match_report").size() == 1 && requestsTo("pages/news").size() == 1;
    }));
    // Gives a stray second request time to arrive, since the wait above ends as soon as the counts
    // reach one.
    advance(1);
    for (const char* path : {"pages/jifen", "pages/sheshou", "pages/match_report"}) {
        ASSERT_EQ(requestsTo(path).size(), 1u) << path;
        EXPECT_EQ(requestsTo(path)[0].queryValue("matchChampionshipId"), "42") << path;
    }
    EXPECT_EQ(requestsTo("pages/news")[0].queryValue("userId"), "0");
    EXPECT_EQ(requestsTo("pages/news")[0].queryValue("championshipId"), "42");
}

TEST_F(ChampionshipDetailTest, OpeningTitleChoosesTheFirstPage) {
    open(Page::kNewsTitle);
    EXPECT_EQ(page->title(), Page::kNewsTitle);
    EXPECT_EQ(frontPage(), page->ziXun());
    EXPECT_EQ(page->rankView(), nullptr);
    page.reset();
    drain();
    // Clears what the first page asked for, so its news request cannot spoil the last check.
    server().clear();
    open("");
    EXPECT_EQ(frontPage(), nullptr) << "no page until a tab is tapped";
    // The bar marks its first tab from the start although no page is shown, so a marked tab does
    // not prove a loaded page.
    ASSERT_NE(page->tabBar()->selectedItem(), nullptr);
    EXPECT_EQ(page->tabBar()->selectedItem()->tag(), KivoraIndicator::kTagBase);
    EXPECT_TRUE(requestsTo("pages/news").empty());
}

TEST_F(ChampionshipDetailTest, NewsPageCarriesTheSignedInUser) {
    signIn(77);
    open(Page::kNewsTitle);
    ASSERT_TRUE(advanceUntil([&] { return !requestsTo("pages/news").empty(); }));
    EXPECT_EQ(requestsTo("pages/news")[0].queryValue("userId"), "77");
}

TEST_F(ChampionshipDetailTest, GuestIsSentToLoginAndNothingIsShared) {
    open(Page::kRankingTitle);
    page->shareClick();
    drain();
    auto* presented = dynamic_cast<ui::NavigationController*>(page->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(presented->viewControllers().front()), nullptr);
    EXPECT_FALSE(kit::Services::standInShare().openSheet().has_value());
    EXPECT_TRUE(kit::Services::standInShare().shares().empty());
    // The share event must be missing too, or a guest's tap would count as a share.
    for (const auto& e : kit::Services::standInAnalytics().events()) EXPECT_NE(e.id, VexorUtil::kChampionshipEvent);
}

TEST_F(ChampionshipDetailTest, SignedInShareSendsTheShareLink) {
    // The host with and without its closing slash must give the same link, with one slash before
    // the path.
    for (const char* host : {"http://share.example.com/", "http://share.example.com"}) {
        SCOPED_TRACE(host);
        setenv("KIVORA_SHARE_HOST", host, 1);
        kit::Services::standInShare().reset();
        signIn(77);
        open(Page::kRankingTitle);
        page->shareClick();
        ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
        const auto sheet = *kit::Services::standInShare().openSheet();
        EXPECT_EQ(sheet.content.title, "城市联赛");
        EXPECT_EQ(sheet.content.text, "城市联赛 -- 热乎乎的战报新鲜呈送");
        EXPECT_EQ(sheet.content.url, "http://share.example.com/vantor_api/pages/sharepages?matchChampionshipId=42");
        EXPECT_EQ(sheet.content.image, ui::Image::named(Page::kShareImageName)->pngData());
        bool recorded = false;
        for (const auto& e : kit::Services::standInAnalytics().events()) recorded |= e.id == VexorUtil::kChampionshipEvent;
        EXPECT_TRUE(recorded);
        kit::Services::standInShare().cancelSheet();
        drain();
    }
    // The environment belongs to the whole process, so the host would carry over to later tests.
    unsetenv("KIVORA_SHARE_HOST");
}

TEST_F(ChampionshipDetailTest, LeavingShowsTheBarAgainAndEndsThePageView) {
    open(Page::kRankingTitle);
    // From here on open() in this test is this check and no longer the fixture's method; it tells
    // whether the page view is still running in the analytics.
    auto open = [] {
        const auto pages = kit::Services::standInAnalytics().openPages();
        return std::find(pages.begin(), pages.end(), Page::kAnalyticsPage) != pages.end();
    };
    EXPECT_TRUE(open());
    // Hidden by hand so that leaving has something to undo.
    nav->setNavigationBarHidden(true, false);
    uitest::pop(*nav);
    drain();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(open());
}

// Writes pictures to look at; the checks cover just the writing, not what the pictures show.
TEST_F(ChampionshipDetailTest, Pictures) {
    open(Page::kRankingTitle);
    advance(1);
    EXPECT_TRUE(widget::writeShot(page->view(), "championship-ranking"));
    // Three stages with played matches, a coming one and one without a time put the different
    // looks of a row into one picture.
    routeSchedule(uitest::Reply::json(scheduleReply(
        {championshipMatch(9, "2015-06-01 15:00:00"), championshipMatch(9, "2027-03-01 15:00:00"),
         championshipMatch(1, "2015-06-08 19:30:00"), championshipMatch(0, "")})));
    tapTab(Page::kScheduleTitle);
    advance(1);
    EXPECT_TRUE(widget::writeShot(page->view(), "championship-schedule"));
}

}  // namespace
