#include "kivora/player/MatchViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipListTesting.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace {

using Page = MatchViewController;
using namespace std::chrono_literals;

class ChampionshipsPageTest : public ChampionshipListTest {
protected:
    void open() {
        page = ui::make<Page>();
        push(page);
        ASSERT_TRUE(settle(1));
    }
    // Until `count` replies have been handled and the overlay is gone.
    bool settle(int count) {
        return waitForReply([&] { return page->replies() >= count && !page->progressHud()->isShowing(); });
    }
    int handled() const { return page->replies(); }
    void pullUp() {
        const int before = handled();
        page->pullUpControl().beginRefreshing();
        ASSERT_TRUE(settle(before + 1));
    }
    void pullDown() {
        const int before = handled();
        page->pullDownControl().beginRefreshing();
        ASSERT_TRUE(settle(before + 1));
    }
    void search(const std::string& keyword) {
        const int before = handled();
        uitest::focus(page->searchTextField());
        uitest::type(page->searchTextField(), keyword);
        uitest::pressReturn(page->searchTextField());
        ASSERT_TRUE(settle(before + 1));
    }
    void tapCancel() {
        const int before = handled();
        uitest::tap(page->cancelButton());
        ASSERT_TRUE(settle(before + 1));
    }
    std::string lastStart() { return query(lists().back(), "start"); }
    ChampionshipTableViewCell& cardAt(int row) {
        page->view()->layoutIfNeeded();
        auto c = card(page->tableView(), row);
        EXPECT_TRUE(c) << row;
        cards.push_back(c);
        return *c;
    }
    bool loginShown() {
        advance(1);
        auto* shown = uitest::waitForPresented(*page);
        auto* loginNav = dynamic_cast<ui::NavigationController*>(shown);
        const bool login = loginNav && dynamic_cast<LoginViewController*>(loginNav->viewControllers().front().get());
        if (shown) page->dismiss(false);
        advance(1);
        return login;
    }
    ChampionshipDetailViewController* detail() {
        advance(1);
        return dynamic_cast<ChampionshipDetailViewController*>(nav->topViewController());
    }
    void back() {
        uitest::pop(*nav);
        advance(1);
    }
    bool toastShows(const std::string& text) {
        return advanceUntil([&] { return uitest::find(*page->view(), text) != nullptr; });
    }
    // Toasts take touches while they show, as a person would wait for them.
    void waitForToasts() { advance(3); }

    std::shared_ptr<Page> page;
    std::vector<std::shared_ptr<ChampionshipTableViewCell>> cards;
};

TEST_F(ChampionshipsPageTest, PagesByFiveAndAFailedPageIsAskedAgain) {
    serveList(list(1, 5));
    open();
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(query(lists()[0], "start"), "0");
    EXPECT_EQ(query(lists()[0], "count"), "5");
    EXPECT_EQ(query(lists()[0], "filter"), "0");
    EXPECT_TRUE(hasQuery(lists()[0], "version")) << "the facade's defaults reach the server for a guest too";
    EXPECT_EQ(page->tableView().numberOfRowsInSection(0), 5);
    serveList(list(6, 5));
    pullUp();
    EXPECT_EQ(lastStart(), "5");
    EXPECT_FALSE(page->pullUpControl().isRefreshing()) << "ended with its reply";
    // The pull-up to page 2 fails: the page steps back, so the next pull-up asks 10 again.
    serveList(uitest::Reply::dropped());
    pullUp();
    EXPECT_EQ(lastStart(), "10");
    EXPECT_EQ(page->page(), 1);
    // Replies that do not read as a championship list fail the same way and keep the rows.
    for (const char* bad : {"not json", R"({"datas":[{"championshipId":"x"}]})", R"({"datas":"none"})",
                            R"({"datas":[{"championshipName":7}]})", R"({"datas":[3]})"}) {
        SCOPED_TRACE(bad);
        serveList(uitest::Reply::json(bad));
        pullUp();
        EXPECT_EQ(lastStart(), "10");
        EXPECT_EQ(page->championShipArr().size(), 10u);
    }
    serveList(uitest::Reply::json(listReply(100, 1001)));
    pullUp();
    EXPECT_EQ(page->championShipArr().size(), 10u) << "a huge reply is refused";
    serveList(list(11, 5));
    pullUp();
    EXPECT_EQ(lastStart(), "10");
    EXPECT_EQ(names(page->championShipArr()), names(1, 15));
    EXPECT_EQ(page->page(), 2);

    serveList(list(1, 5));
    back();
    page.reset();
    open();
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(page->championShipArr().size(), 5u);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Page::kAnalyticsPage});
}

TEST_F(ChampionshipsPageTest, TheLocalFilterStartsAgainFromTheFirstPage) {
    signIn(13);
    serveList(list(1, 5));
    open();
    ASSERT_TRUE(page->rightButton());
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->customView().get(), page->rightButton());
    pullUp();
    serveSearch(list(50, 2));
    search("杯");
    uitest::tap(*page->rightButton());
    advance(1);
    ASSERT_TRUE(page->filterMenu() && page->filterMenu()->superview());
    EXPECT_TRUE(page->rightButton()->isSelected());
    widget::writeShot(nav->view(), "championships-filter-menu");

    serveList(uitest::Reply::json(listReply(200, 3), 200));
    auto* local = uitest::find(*page->filterMenu(), Page::kLocal);
    ASSERT_TRUE(local);
    const int before = handled();
    uitest::tap(*local);
    EXPECT_EQ(names(page->championShipArr()), names(50, 2)) << "kept until the reply";
    EXPECT_EQ(page->searchTextField().text(), "");
    ASSERT_TRUE(settle(before + 1));
    EXPECT_EQ(query(lists().back(), "filter"), "1");
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(page->titleLabel()->text(), "本地");
    EXPECT_EQ(page->allOrLocal(), 1);
    EXPECT_FALSE(page->rightButton()->isSelected());
    EXPECT_FALSE(page->filterMenu()->superview());
    EXPECT_EQ(names(page->championShipArr()), names(200, 3));
}

TEST_F(ChampionshipsPageTest, SearchSendsTheKeywordAndAFailedOneKeepsTheRows) {
    signIn(13);
    serveList(list(1, 5));
    open();
    serveSearch(list(70, 2));
    search("城市 杯&⚽");
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(query(searches()[0], "keyword"), "城市 杯&⚽");
    EXPECT_FALSE(hasQuery(searches()[0], "start"));
    EXPECT_FALSE(hasQuery(searches()[0], "count"));
    EXPECT_EQ(names(page->championShipArr()), names(70, 2));

    // Not a dropped connection: the transport may send a GET again on a fresh one, and this counts them.
    serveSearch(uitest::Reply::json("Internal Server Error", 500));
    pullDown();
    EXPECT_EQ(searches().size(), 2u) << "a pull-down with text searches again";
    EXPECT_EQ(names(page->championShipArr()), names(70, 2));

    serveSearch(uitest::Reply::json(R"({"status":1,"datas":[]})"));
    pullUp();
    EXPECT_TRUE(page->championShipArr().empty());
    EXPECT_TRUE(toastShows(Page::kNothingFound));

    // An empty keyword searches nothing.
    const auto sent = searches().size();
    waitForToasts();
    tapCancel();
    uitest::pressReturn(page->searchTextField());
    drain();
    EXPECT_EQ(searches().size(), sent);
}

TEST_F(ChampionshipsPageTest, AFailedSearchMovesNoPageBackSoNoPageIsAppendedTwice) {
    serveList(list(1, 5));
    open();
    serveList(list(6, 5));
    pullUp();
    serveSearch(uitest::Reply::json("<html>502</html>", 502));
    search("杯");
    EXPECT_EQ(names(page->championShipArr()), names(1, 10)) << "the rows stay";
    EXPECT_TRUE(toastShows(Page::kSlowNetwork));
    waitForToasts();
    // The field emptied by hand: the next pull-up goes on after the rows shown, no page twice.
    page->searchTextField().setText("");
    serveList(list(11, 5));
    pullUp();
    const auto shown = names(page->championShipArr());
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_EQ(shown, names(1, 15));
    EXPECT_EQ(lastStart(), "10");
}

TEST_F(ChampionshipsPageTest, AFailedFirstLoadShowsTheFailureRowNotAnEmptyList) {
    // The msg of a reply whose status says success is no failure text.
    serveList(uitest::Reply::json(R"({"status":1,"msg":"ok","datas":"x"})"));
    open();
    ASSERT_EQ(page->tableView().numberOfRowsInSection(0), 1);
    EXPECT_EQ(uitest::find(*page->view(), "ok"), nullptr);
    serveList(uitest::Reply::json("not json"));
    pullDown();
    ASSERT_EQ(page->tableView().numberOfRowsInSection(0), 1);
    page->view()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<NodataTableViewCell>(page->tableView().cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->noticeStr(), Page::kSlowNetwork);
    serveList(uitest::Reply::json(R"({"status":1,"datas":[]})"));
    pullDown();
    EXPECT_EQ(page->tableView().numberOfRowsInSection(0), 0) << "an empty success is no failure";
}

TEST_F(ChampionshipsPageTest, AGuestSearchCarriesThePageAndCancelListsTheFirstFiveAgain) {
    serveList(list(1, 5));
    open();
    pullUp();
    pullUp();
    serveSearch(list(80, 1));
    search("联赛");
    EXPECT_EQ(query(searches().back(), "start"), "10");
    EXPECT_EQ(query(searches().back(), "count"), "10");
    EXPECT_EQ(query(searches().back(), "keyword"), "联赛");
    tapCancel();
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(query(lists().back(), "filter"), "0");
    EXPECT_EQ(page->searchTextField().text(), "");
    EXPECT_EQ(names(page->championShipArr()), names(1, 5));
}

TEST_F(ChampionshipsPageTest, AGuestMeetsTheLoginForNewsAndFollowButNotForRankingOrARow) {
    serveList(list(1, 2));
    open();
    EXPECT_FALSE(page->rightButton());
    EXPECT_FALSE(page->navigationItem().rightBarButtonItem());
    const auto requests = server().requests().size();
    uitest::tap(cardAt(0).button(ChampionshipTableViewCell::kNewsTag));
    EXPECT_TRUE(loginShown());
    uitest::tap(cardAt(0).attentionBtn());
    EXPECT_TRUE(loginShown());
    EXPECT_EQ(server().requests().size(), requests);

    uitest::tap(cardAt(1).button(ChampionshipTableViewCell::kRankingTag));
    auto* ranking = detail();
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->navigationTitle, "排行榜");
    EXPECT_EQ(ranking->championshipId, "2");
    EXPECT_EQ(ranking->model, page->championShipArr()[1]);
    back();
    ASSERT_TRUE(uitest::ListDriver::selectRow(page->tableView(), {0, 0}));
    auto* row = detail();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->navigationTitle, "排行榜");
    EXPECT_EQ(row->championshipId, "1");
}

TEST_F(ChampionshipsPageTest, ARowWithoutAnIdIsNotListedAndAWholeNumberIsOneHoweverWritten) {
    serveList(uitest::Reply::json(
        R"({"status":1,"datas":[{"championshipId":0,"championshipName":"零"},{"championshipName":"无"},)"
        R"({"championshipId":null},{"championshipId":"abc"},{"championshipId":1.5},)"
        R"({"championshipId":7.0,"championshipName":"七","isFollow":true,"teamCount":16.0}]})"));
    open();
    ASSERT_EQ(page->championShipArr().size(), 1u);
    EXPECT_EQ(page->championShipArr()[0]->championshipId, 7);
    EXPECT_EQ(page->championShipArr()[0]->isFollow, 1);
    EXPECT_EQ(page->championShipArr()[0]->teamCount, 16);
}

TEST_F(ChampionshipsPageTest, ALoggedInUserOpensNewsAndFollowsAndUnfollows) {
    signIn(13);
    serveList(list(7, 2));
    open();
    uitest::tap(cardAt(0).button(ChampionshipTableViewCell::kNewsTag));
    auto* news = detail();
    ASSERT_TRUE(news);
    EXPECT_EQ(news->navigationTitle, "资讯");
    back();

    server().route("PUT", api("apis/championship/championFollow/7"), uitest::Reply::json(R"({"status":1})"));
    server().route("DELETE", api("apis/championship/cancelFollow/7"), uitest::Reply::json(R"({"status":1})"));
    ChampionshipTableViewCell& first = cardAt(0);
    uitest::tap(first.attentionBtn());
    ASSERT_TRUE(toastShows(Page::kFollowed));
    EXPECT_EQ(first.attentionBtn().currentTitle(), "已关注");
    EXPECT_EQ(page->championShipArr()[0]->isFollow, 1);
    EXPECT_EQ(page->serverResult(), "ok");
    waitForToasts();
    uitest::tap(first.attentionBtn());
    ASSERT_TRUE(toastShows(Page::kUnfollowed));
    EXPECT_EQ(first.attentionBtn().currentTitle(), "关注");
    EXPECT_EQ(page->championShipArr()[0]->isFollow, 0);
    EXPECT_EQ(requestsTo("PUT", "apis/championship/championFollow/7").size(), 1u);
    EXPECT_EQ(requestsTo("DELETE", "apis/championship/cancelFollow/7").size(), 1u);
}

TEST_F(ChampionshipsPageTest, ARefusedFollowShowsItsTextAndTheCardStays) {
    signIn(13);
    serveList(list(8, 1));
    open();
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* shown;  // nullptr: the request layer's text, whatever it says
    } cases[] = {
        {"refused with a message", uitest::Reply::json(R"({"status":-1,"msg":"赛事已关闭"})"), "赛事已关闭"},
        // Only a status above zero is a follow, whatever the text says.
        {"refused, its text the success word", uitest::Reply::json(R"({"status":0,"msg":"ok"})"),
         KivoraResponseUnpacker::kFallbackFailureText},
        {"refused without a text", uitest::Reply::json(R"({"status":-1,"msg":""})"),
         KivoraResponseUnpacker::kFallbackFailureText},
        {"server error, not JSON", uitest::Reply::json("<html>oops</html>", 500), nullptr},
        {"dropped", uitest::Reply::dropped(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("PUT", api("apis/championship/championFollow/8"), c.reply);
        waitForToasts();
        ChampionshipTableViewCell& only = cardAt(0);
        const int before = page->followReplies();
        uitest::tap(only.attentionBtn());
        ASSERT_TRUE(advanceUntil([&] { return page->followReplies() > before; }));
        EXPECT_NE(page->serverResult(), "ok");
        if (c.shown) {
            EXPECT_EQ(page->serverResult(), c.shown);
        }
        EXPECT_TRUE(toastShows(page->serverResult()));
        EXPECT_EQ(only.attentionBtn().currentTitle(), "关注");
        EXPECT_EQ(page->championShipArr()[0]->isFollow, 0);
    }
}

TEST_F(ChampionshipsPageTest, AReplyOfTheOldFilterArrivingLateIsDropped) {
    signIn(13);
    serveList(list(1, 5));
    open();
    // The pull-down's reply (filter 0) comes late; the local filter's reply overtakes it.
    auto slow = list(300, 5);
    slow.delay = 300ms;
    server().routeOnce("GET", api(kListPath), slow);
    serveList(list(400, 2));
    const int before = handled();
    page->pullDownControl().beginRefreshing();
    ASSERT_TRUE(runUntil([&] { return lists().size() == 2; }));
    uitest::tap(*page->rightButton());
    advance(1);
    uitest::tap(*uitest::find(*page->filterMenu(), Page::kLocal));
    ASSERT_TRUE(settle(before + 2));
    EXPECT_EQ(names(page->championShipArr()), names(400, 2));
}

TEST_F(ChampionshipsPageTest, RowsBeyondTheListAreTheEmptyRowAndOpenNothing) {
    serveList(list(1, 3));
    open();
    page->view()->layoutIfNeeded();
    // A failed pull-down keeps the rows.
    serveList(uitest::Reply::json("<html>", 502));
    pullDown();
    ASSERT_EQ(page->championShipArr().size(), 3u);
    auto empty = std::dynamic_pointer_cast<NodataTableViewCell>(page->cellForRow(page->tableView(), {0, 3}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noticeLabel().text(), "网络很慢，请重新加载");
    page->didSelectRow(page->tableView(), {0, 3});
    advance(1);
    EXPECT_EQ(nav->topViewController(), page.get());
}

TEST_F(ChampionshipsPageTest, Pictures) {
    signIn(13);
    serveList(list(1, 5, 2));
    open();
    widget::writeShot(nav->view(), "championships");
}

}  // namespace
