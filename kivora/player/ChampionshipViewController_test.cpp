#include "kivora/player/ChampionshipViewController.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/RefreshControl.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/net/ListLoader.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipListTesting.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

namespace {

using Page = ChampionshipViewController;
using namespace std::chrono_literals;

class ChampionshipTabsTest : public ChampionshipListTest {
protected:
    void open() {
        page = ui::make<Page>();
        push(page);
        ASSERT_TRUE(settle(1));
    }
    bool settle(int count) { return waitForReply([&] { return page->replies() >= count; }); }
    void tapTab(const char* title) {
        auto* tab = uitest::find(page->indicator(), title);
        ASSERT_TRUE(tab) << title;
        uitest::tap(*tab);
        drain();
    }
    void pullUp() {
        const int before = page->replies();
        page->pullUpControl().beginRefreshing();
        ASSERT_TRUE(settle(before + 1));
    }
    std::shared_ptr<Page> page;
};

TEST_F(ChampionshipTabsTest, TabsReplaceTheListAndPullUpsAppend) {
    signIn(21);
    serveList(list(1, 5));
    open();
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(query(lists()[0], "start"), "0");
    EXPECT_EQ(query(lists()[0], "count"), "5");
    EXPECT_FALSE(hasQuery(lists()[0], "userId"));
    EXPECT_EQ(page->requestType(), 1);
    serveList(list(6, 5));
    pullUp();
    EXPECT_EQ(query(lists()[1], "start"), "5");
    EXPECT_EQ(names(page->wrappersChampionship()).size(), 10u);

    serveList(list(90, 2));
    tapTab(Page::kMineTab);
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(query(lists()[2], "userId"), "21");
    EXPECT_EQ(query(lists()[2], "start"), "0");
    EXPECT_EQ(query(lists()[2], "count"), "5");
    EXPECT_EQ(names(page->wrappersChampionship()), names(90, 2));
    EXPECT_EQ(page->statCount(), 5);
    pullUp();
    EXPECT_EQ(query(lists()[3], "userId"), "21");
    EXPECT_EQ(query(lists()[3], "start"), "5");

    serveList(list(1, 5));
    tapTab(Page::kAllTab);
    ASSERT_TRUE(settle(5));
    tapTab(Page::kAllTab);
    ASSERT_TRUE(settle(6));
    EXPECT_FALSE(hasQuery(lists()[5], "userId"));
    EXPECT_EQ(query(lists()[5], "start"), "0");
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 5));

    // A first page without "datas" empties the list.
    serveList(uitest::Reply::json(R"({"status":1})"));
    page->pullDownControl().beginRefreshing();
    ASSERT_TRUE(settle(7));
    EXPECT_TRUE(page->wrappersChampionship().empty());
}

TEST_F(ChampionshipTabsTest, AFailedPullUpAsksTheSameStartAgainAndAppendsItOnce) {
    serveList(list(1, 5));
    open();
    for (auto bad : {uitest::Reply::dropped(), uitest::Reply::json(R"({"datas":[{"isFollow":"yes"}]})")}) {
        serveList(bad);
        pullUp();
        EXPECT_EQ(query(lists().back(), "start"), "5");
        EXPECT_EQ(page->statCount(), 5);
        EXPECT_FALSE(page->pullUpControl().isRefreshing());
    }
    serveList(list(6, 5));
    pullUp();
    EXPECT_EQ(query(lists().back(), "start"), "5");
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 10));
    EXPECT_EQ(page->statCount(), 10);
    // A failed first page keeps the list too.
    serveList(uitest::Reply::json("[]"));
    page->pullDownControl().beginRefreshing();
    ASSERT_TRUE(settle(page->replies() + 1));
    EXPECT_EQ(page->wrappersChampionship().size(), 10u);
}

TEST_F(ChampionshipTabsTest, OfTwoFirstPagesInFlightOnlyTheNewerTabsRowsStay) {
    signIn(21);
    serveList(list(1, 5));
    open();
    auto slow = list(500, 3);  // "我的", answered late
    slow.delay = 300ms;
    server().routeOnce("GET", api(kListPath), slow);
    serveList(list(600, 4));
    tapTab(Page::kMineTab);
    ASSERT_TRUE(runUntil([&] { return lists().size() == 2; }));
    tapTab(Page::kAllTab);
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(query(lists()[1], "userId"), "21");
    EXPECT_FALSE(hasQuery(lists()[2], "userId"));
    EXPECT_EQ(names(page->wrappersChampionship()), names(600, 4));
    EXPECT_EQ(page->statCount(), 5);

    // A pull-up answered after a tab tap adds nothing to the new list, and pull-ups go on.
    auto slowPage = list(700, 5);
    slowPage.delay = 300ms;
    server().routeOnce("GET", api(kListPath), slowPage);
    page->pullUpControl().beginRefreshing();
    ASSERT_TRUE(runUntil([&] { return lists().size() == 4; }));
    serveList(list(800, 2));
    tapTab(Page::kMineTab);
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(names(page->wrappersChampionship()), names(800, 2));
    EXPECT_FALSE(page->pullUpControl().isRefreshing());
    serveList(list(810, 1));
    pullUp();
    EXPECT_EQ(query(lists().back(), "start"), "5");
    EXPECT_EQ(names(page->wrappersChampionship()).size(), 3u);
}

TEST_F(ChampionshipTabsTest, AFailedPullDownKeepsTheRowsSaysSoAndNoPageRepeats) {
    serveList(list(1, 5));
    open();
    serveList(list(6, 5));
    pullUp();
    serveList(uitest::Reply::json("<html>500</html>", 500));
    page->pullDownControl().beginRefreshing();
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 10));
    EXPECT_TRUE(uitest::find(*page->view(), ListLoader::kFailureText)) << "the failure is told";
    EXPECT_FALSE(page->pullDownControl().isRefreshing());
    // The next pull-up goes on after the rows shown, rather than from start 0.
    EXPECT_EQ(page->statCount(), 10);
    serveList(list(11, 5));
    pullUp();
    EXPECT_EQ(query(lists().back(), "start"), "10");
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 15));

    // A failed first page of the other tab: the next pull-up asks that tab's first page and
    // replaces the rows of this one.
    signIn(21);
    serveList(uitest::Reply::json("not json"));
    tapTab(Page::kMineTab);
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 15));
    serveList(list(90, 2));
    pullUp();
    EXPECT_EQ(query(lists().back(), "start"), "0");
    EXPECT_EQ(query(lists().back(), "userId"), "21");
    EXPECT_EQ(names(page->wrappersChampionship()), names(90, 2));
}

TEST_F(ChampionshipTabsTest, APullUpWhileTheFirstPageIsOnTheWayAsksNothing) {
    auto slow = list(1, 5);
    slow.delay = 300ms;
    serveList(slow);
    page = ui::make<Page>();
    push(page);
    ASSERT_TRUE(page->loader().loadingFirstPage());
    page->pullUpControl().beginRefreshing();
    drain();
    EXPECT_FALSE(page->pullUpControl().isRefreshing());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(lists().size(), 1u) << "no second page 0";
    serveList(list(6, 5));
    pullUp();
    EXPECT_EQ(query(lists().back(), "start"), "5");
    EXPECT_EQ(names(page->wrappersChampionship()), names(1, 10));
}

TEST_F(ChampionshipTabsTest, AFailedFirstPageShowsTheFailureRowAndARecordThatDoesNotReadIsLeftOut) {
    serveList(uitest::Reply::json(R"({"status":-1,"msg":"系统维护中"})"));
    open();
    EXPECT_TRUE(page->wrappersChampionship().empty());
    ASSERT_EQ(page->championshipTabView().numberOfRowsInSection(0), 1);
    page->view()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<NodataTableViewCell>(page->championshipTabView().cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->noticeStr(), "系统维护中");

    serveList(uitest::Reply::json(R"({"status":1,"datas":[{"championshipId":3,"championshipName":"联赛3"},)"
                                  R"({"championshipId":"x"},{"championshipId":4,"championshipName":"联赛4"}]})"));
    page->pullDownControl().beginRefreshing();
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(names(page->wrappersChampionship()), names(3, 2));
}

TEST_F(ChampionshipTabsTest, CardsOpenTheChampionshipAndTheirFollowButtonDoesNothing) {
    serveList(list(1, 2, 1));
    open();
    page->view()->layoutIfNeeded();
    const auto requests = server().requests().size();
    for (int row : {0, 1}) {
        auto c = card(page->championshipTabView(), row);
        ASSERT_TRUE(c);
        const std::string before = c->attentionBtn().currentTitle();
        uitest::tap(c->attentionBtn());
        drain();
        EXPECT_EQ(c->attentionBtn().currentTitle(), before);
    }
    EXPECT_EQ(page->wrappersChampionship()[0]->isFollow, 1);
    EXPECT_EQ(page->wrappersChampionship()[1]->isFollow, 0);
    EXPECT_EQ(server().requests().size(), requests);
    widget::writeShot(nav->view(), "championship-tabs");

    uitest::tap(card(page->championshipTabView(), 1)->button(ChampionshipTableViewCell::kNewsTag));
    advance(1);
    auto* news = dynamic_cast<ChampionshipDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->navigationTitle, "资讯");
    EXPECT_EQ(news->championshipId, "2");
    EXPECT_EQ(news->model, page->wrappersChampionship()[1]);
    uitest::pop(*nav);
    advance(1);
    nav->setNavigationBarHidden(true, false);
    ASSERT_TRUE(uitest::ListDriver::selectRow(page->championshipTabView(), {0, 0}));
    advance(1);
    auto* ranking = dynamic_cast<ChampionshipDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->navigationTitle, "排行榜");
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "leaving the page shows the bar again";
}

}  // namespace
