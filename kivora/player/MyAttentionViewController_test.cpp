#include "kivora/player/MyAttentionViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Calendar.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipListTesting.h"
#include "kivora/player/MyAttentionPlayerCell.h"
#include "kivora/player/MyAttentionTeamCell.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using json = nlohmann::json;
using Page = MyAttentionViewController;
constexpr const char* kChampionships = "apis/championship/championFollows";
constexpr const char* kTeams = "apis/discover/getFollwedTeams";
constexpr const char* kPlayers = "apis/discover/getFollwedUsers";

std::string datas(const json& list) { return json{{"status", 1}, {"datas", list}}.dump(); }

json team(std::int64_t id, const std::string& name) {
    return {{"teamId", id}, {"teamName", name}, {"memberCount", 12}, {"teamAreaId", 999999},
            {"captainId", 500 + id}, {"captainName", "队长" + std::to_string(id)}};
}
json player(std::int64_t id, const std::string& name, const std::string& birthday = "1990-06-15 08:00:00") {
    return {{"usersId", id}, {"userName", name}, {"userGender", 1}, {"userBirthday", birthday},
            {"position", 3}, {"userAreaId", 999999}};
}

class FollowsTest : public ChampionshipListTest {
protected:
    void SetUp() override {
        ChampionshipListTest::SetUp();
        signIn(21);
        server().route("GET", api(kChampionships), list(1, 2, 2));
        serveTeams(json::array({team(7, "猛虎队")}));
        servePlayers(json::array({player(9, "王五")}));
        server().route("GET", api("web/chat/chatPage"), uitest::Reply::json("<html></html>"));
    }
    void TearDown() override {
        base::setNow(std::nullopt);
        page.reset();
        ChampionshipListTest::TearDown();
    }
    void serveTeams(const json& list) { server().route("GET", api(kTeams), uitest::Reply::json(datas(list))); }
    void servePlayers(const json& list) { server().route("GET", api(kPlayers), uitest::Reply::json(datas(list))); }
    void open() {
        page = ui::make<Page>();
        push(page);
        window->layoutIfNeeded();
    }
    ui::TableView& table(int tag) { return *page->tableView(tag); }
    std::string notice(int tag) {
        auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(table(tag).cellForRowAtIndexPath({0, 0}));
        return cell ? cell->noticeLabel().text() : std::string();
    }
    template <class T>
    T* top() { return dynamic_cast<T*>(nav->topViewController()); }
    std::shared_ptr<MyAttentionPlayerCell> playerRow(int row = 0) {
        return std::dynamic_pointer_cast<MyAttentionPlayerCell>(table(Page::Players).cellForRowAtIndexPath({0, row}));
    }
    std::shared_ptr<Page> page;
};

TEST_F(FollowsTest, LoadsTheThreeListsOnceAndShowsEachEmptyNotice) {
    open();
    EXPECT_EQ(requestsTo(kChampionships).size(), 1u);
    EXPECT_EQ(requestsTo(kTeams).size(), 1u);
    EXPECT_EQ(requestsTo(kPlayers).size(), 1u);
    EXPECT_EQ(page->serverResult(), "0");
    const auto pages = kit::Services::standInAnalytics().openPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), Page::kAnalyticsPage), pages.end());
    EXPECT_EQ(table(Page::Championships).numberOfRowsInSection(0), 2);
    EXPECT_TRUE(card(table(Page::Championships), 0));
    EXPECT_TRUE(uitest::find(*window, "猛虎队"));
    EXPECT_TRUE(uitest::find(*window, "球员数：12人"));
    widget::writeShot(page->view(), "follows-championships");
    page->selectButton(1);
    window->layoutIfNeeded();
    widget::writeShot(page->view(), "follows-teams");
    page->selectButton(2);
    window->layoutIfNeeded();
    widget::writeShot(page->view(), "follows-players");
    nav->popToRootViewController(false);
    drain();

    // Only an empty list is "nothing followed"; a failed, unreadable or huge reply shows the
    // failure text in its place.
    json many = json::array();
    for (int i = 0; i < 1001; ++i) many.push_back(team(i + 1, "队"));
    const struct {
        std::string reply;
        bool empty;
    } cases[] = {{datas(json::array()), true},
                 {"<html>", false},
                 {R"({"datas":{"a":1}})", false},
                 {R"({"status":-1,"msg":"请先登录"})", false},
                 {datas(many), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40));
        server().route("GET", api(kChampionships), uitest::Reply::json(c.reply));
        server().route("GET", api(kTeams), uitest::Reply::json(c.reply));
        server().route("GET", api(kPlayers), uitest::Reply::json(c.reply));
        open();
        EXPECT_NE(page->serverResult(), "0");
        const std::pair<int, const char*> tables[] = {
            {Page::Championships, Page::kNoChampionships}, {Page::Teams, Page::kNoTeams}, {Page::Players, Page::kNoPlayers}};
        for (auto [tag, none] : tables) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(page->loader(tag).showsEmptyFace(), c.empty);
            EXPECT_EQ(page->loader(tag).showsFailureFace(), !c.empty);
            EXPECT_EQ(notice(tag), c.empty ? std::string(none) : page->loader(tag).failureText());
            EXPECT_FALSE(notice(tag).empty());
            EXPECT_EQ(table(tag).numberOfRowsInSection(0), 1);
            EXPECT_DOUBLE_EQ(*page->heightForRow(table(tag), {0, 0}), page->sc()->bounds().height());
        }
        const auto depth = nav->viewControllers().size();
        page->selectButton(1);
        uitest::ListDriver::selectRow(table(Page::Teams), {0, 0});
        drain();
        EXPECT_EQ(nav->viewControllers().size(), depth);
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(FollowsTest, AFailedReloadKeepsTheRowsAndARecordThatIsNoRecordIsLeftOut) {
    serveTeams(json::array({team(7, "猛虎队"), 3, team(8, "飞鹰队")}));
    open();
    ASSERT_EQ(page->attentionTeams().size(), 2u);
    EXPECT_EQ(page->attentionTeams()[1].teamName, "飞鹰队");
    // A follow change elsewhere reloads the teams; the reload fails.
    server().route("GET", api(kTeams), uitest::Reply::json("<html>502</html>", 502));
    base::NotificationCenter::defaultCenter().post(kivora::notification::kAttentionTeamChange);
    drain();
    EXPECT_EQ(page->attentionTeams().size(), 2u) << "the rows shown stay";
    EXPECT_TRUE(page->loader(Page::Teams).failed());
    EXPECT_TRUE(uitest::find(*window, page->loader(Page::Teams).failureText())) << "and the failure is told";
    EXPECT_TRUE(uitest::find(*window, "猛虎队"));
}

TEST_F(FollowsTest, UnfollowingACardReloadsOrShowsTheRefusal) {
    server().route("GET", api(kChampionships), list(1, 1, 1));
    open();
    server().route("DELETE", api("apis/championship/cancelFollow/1"),
                   uitest::Reply::json(R"({"status":-1,"msg":"稍后再试"})"));
    uitest::tap(card(table(Page::Championships), 0)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_TRUE(uitest::find(*window, "稍后再试"));
    EXPECT_EQ(requestsTo(kChampionships).size(), 1u);
    EXPECT_TRUE(card(table(Page::Championships), 0));
    advance(3);

    server().route("DELETE", api("apis/championship/cancelFollow/1"), uitest::Reply::json(R"({"status":1})"));
    server().route("GET", api(kChampionships), list(1, 0));
    uitest::tap(card(table(Page::Championships), 0)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_EQ(requestsTo(kChampionships).size(), 2u);
    EXPECT_EQ(page->serverResult(), "-1");
    EXPECT_EQ(table(Page::Championships).numberOfRowsInSection(0), 1);
    EXPECT_EQ(notice(Page::Championships), Page::kNoChampionships);
}

TEST_F(FollowsTest, ThePagerMovesTheUnderlineAndTheButtonsJump) {
    open();
    const double w = widget::screenWidth();
    ASSERT_TRUE(uitest::ListDriver::drag(*page->sc(), {-w * 0.6, 0}));
    ASSERT_TRUE(advanceUntil([&] { return page->sc()->contentOffset().x == w; }));
    EXPECT_EQ(page->selectedButton(), 1);
    EXPECT_DOUBLE_EQ(page->xian()->frame().x(), w / 3);

    uitest::tap(*page->button(2));
    EXPECT_DOUBLE_EQ(page->sc()->contentOffset().x, 2 * w);
    EXPECT_EQ(page->selectedButton(), 2);
    EXPECT_DOUBLE_EQ(page->xian()->frame().x(), 2 * w / 3);

    // A table's own scrolling moves nothing.
    page->scrollViewDidScroll(table(Page::Championships));
    table(Page::Players).setContentOffset({0, 40});
    EXPECT_EQ(page->selectedButton(), 2);
    EXPECT_DOUBLE_EQ(page->xian()->frame().x(), 2 * w / 3);
}

TEST_F(FollowsTest, ThePlayerRowReadsAgeAreaAndMissingFields) {
    servePlayers(json::array({player(9, "王五", "1990-06-15 08:00:00"), json{{"usersId", 10}}}));
    struct Case {
        base::Date today;
        const char* age;
    };
    const base::Calendar calendar;
    const Case cases[] = {
        {*calendar.date(2016, 6, 14, 23, 59, 0), "25"},
        {*calendar.date(2016, 6, 15, 0, 0, 1), "26"},
    };
    for (const auto& c : cases) {
        base::setNow(c.today);
        open();
        auto row = playerRow(0);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->userageLabel().text(), c.age);
        EXPECT_EQ(row->locationLabel().text(), "所在地：暂无");
        EXPECT_EQ(row->nameLabel().text(), "王五");
        auto bare = playerRow(1);
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->userageLabel().text(), "0");
        EXPECT_EQ(bare->nameLabel().text(), "");
        nav->popToRootViewController(false);
        drain();
    }
    EXPECT_EQ(MyAttentionPlayerCell::ageText("1990-06-15 08:00:00"), MyAttentionPlayerCell::ageText("1990-06-15  08:00:00"));
}

TEST_F(FollowsTest, RowsOpenTheirPagesAndTheCaptainsChat) {
    open();
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(Page::Championships), {0, 0}));
    drain();
    auto detail = top<ChampionshipDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->navigationTitle, ChampionshipDetailViewController::kRankingTitle);
    EXPECT_EQ(detail->championshipId, "1");
    nav->popViewController(false);
    drain();

    uitest::tap(card(table(Page::Championships), 1)->button(ChampionshipTableViewCell::kNewsTag));
    drain();
    ASSERT_TRUE(top<ChampionshipDetailViewController>());
    EXPECT_EQ(top<ChampionshipDetailViewController>()->navigationTitle, ChampionshipDetailViewController::kNewsTitle);
    nav->popViewController(false);
    drain();

    page->selectButton(1);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(Page::Teams), {0, 0}));
    drain();
    auto teamPage = top<FindTeamViewController>();
    ASSERT_TRUE(teamPage);
    EXPECT_EQ(teamPage->sourceVC, 3);
    EXPECT_EQ(teamPage->teamID, "7");
    nav->popViewController(false);
    drain();

    auto teamRow = std::dynamic_pointer_cast<MyAttentionTeamCell>(table(Page::Teams).cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(teamRow);
    uitest::tap(teamRow->contactButton());
    drain();
    auto chat = top<ContactCapitainViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->capitainID, 507);
    EXPECT_EQ(chat->capitainName, "队长7");
    EXPECT_TRUE(chat->isShowRightButton);
    nav->popViewController(false);
    drain();

    page->selectButton(2);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(Page::Players), {0, 0}));
    drain();
    auto playerPage = top<PlayerViewController>();
    ASSERT_TRUE(playerPage);
    EXPECT_TRUE(playerPage->isSub);
    EXPECT_TRUE(playerPage->isFromFind);
    EXPECT_TRUE(playerPage->isFromAttention);
    EXPECT_EQ(playerPage->sourceVC, 1);
    EXPECT_EQ(playerPage->userID, "9");
    EXPECT_EQ(playerPage->chartName, "王五");
}

TEST_F(FollowsTest, AFollowChangeOnAPlayerPageOpenedHereReloadsThePlayers) {
    server().route("GET", api("api/v1/users/9"),
                   uitest::Reply::json(R"({"status":1,"isFollow":1,"data":{"usersId":9,"userName":"王五"}})"));
    server().route("POST", api("apis/user/unFollow"), uitest::Reply::json(R"({"status":1})"));
    open();
    page->selectButton(2);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(Page::Players), {0, 0}));
    drain();
    auto playerPage = top<PlayerViewController>();
    ASSERT_TRUE(playerPage);
    ASSERT_TRUE(advanceUntil([&] { return playerPage->playerView() && playerPage->playerView()->followBtn(); }));
    advance(1);
    servePlayers(json::array());
    uitest::tap(*playerPage->playerView()->followBtn());
    ASSERT_TRUE(advanceUntil([&] { return page->attentionPlayers().empty(); }));
    EXPECT_EQ(requestsTo(kPlayers).size(), 2u);
    EXPECT_EQ(nav->topViewController(), playerPage);
    EXPECT_EQ(notice(Page::Players), Page::kNoPlayers);
}

}  // namespace
