#include "kivora/pitch/PersonCollectionsViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/account/LoginViewController.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/FindFieldTableViewCell.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/PitchTesting.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipListTesting.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using Page = PersonCollectionsViewController;
using namespace pitchtest;
constexpr const char* kChampionships = "apis/championship/championFollows";
constexpr const char* kFavourites = "apis/footballHookUp/getByUserId";

class CollectionsTest : public ChampionshipListTest {
protected:
    void SetUp() override {
        ChampionshipListTest::SetUp();
        signIn(21);
    }
    void TearDown() override {
        page.reset();
        ChampionshipListTest::TearDown();
    }
    void open(int showtype) {
        page = ui::make<Page>();
        page->showtype = showtype;
        push(page);
        window->layoutIfNeeded();
    }
    void close() {
        nav->popToRootViewController(false);
        advance(3);
    }
    ui::TableView& table() { return *page->messageTableView(); }
    std::string notice() {
        auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(table().cellForRowAtIndexPath({0, 0}));
        return cell ? cell->noticeLabel().text() : std::string();
    }
    std::shared_ptr<FindFieldTableViewCell> pitchRow(int row) {
        return std::dynamic_pointer_cast<FindFieldTableViewCell>(table().cellForRowAtIndexPath({0, row}));
    }
    template <class T>
    T* top() { return dynamic_cast<T*>(nav->topViewController()); }
    std::shared_ptr<Page> page;
};

TEST_F(CollectionsTest, TheKindChoosesListTitleAndNotice) {
    server().route("GET", api(kChampionships), list(1, 0));
    server().route("GET", api(kFavourites), uitest::Reply::json(favouritesReply({})));
    struct Case {
        int showtype;
        const char* title;
        const char* path;
        const char* notice;
    };
    const Case cases[] = {
        {1, Page::kPitchesTitle, kFavourites, Page::kNoPitches},
        {0, Page::kChampionshipsTitle, kChampionships, Page::kNoChampionships},
        {2, Page::kChampionshipsTitle, kChampionships, Page::kNoChampionships},
        {3, Page::kChampionshipsTitle, kChampionships, Page::kNoChampionships},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showtype);
        const auto loads = requestsTo(c.path).size();
        const char* other = c.path == kFavourites ? kChampionships : kFavourites;
        const auto otherLoads = requestsTo(other).size();
        open(c.showtype);
        EXPECT_TRUE(uitest::find(*window, c.title));
        EXPECT_EQ(requestsTo(c.path).size(), loads + 1);
        EXPECT_EQ(requestsTo(other).size(), otherLoads);
        EXPECT_EQ(table().numberOfRowsInSection(0), 1);
        EXPECT_EQ(notice(), c.notice);
        // Reappearing loads nothing.
        push(ui::make<BaseViewController>());
        nav->popViewController(false);
        drain();
        EXPECT_EQ(requestsTo(c.path).size(), loads + 1);
        close();
    }
}

TEST_F(CollectionsTest, UnfollowingRemovesACardOrShowsTheRefusal) {
    server().route("GET", api(kChampionships), list(1, 3, 3));
    open(0);
    ASSERT_EQ(table().numberOfRowsInSection(0), 3);
    widget::writeShot(page->view(), "collections-championships");

    server().route("DELETE", api("apis/championship/cancelFollow/2"),
                   uitest::Reply::json(R"({"status":-1,"msg":"稍后再试"})"));
    uitest::tap(card(table(), 1)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_TRUE(uitest::find(*window, "稍后再试"));
    EXPECT_EQ(table().numberOfRowsInSection(0), 3);
    advance(3);

    server().route("DELETE", api("apis/championship/cancelFollow/2"), uitest::Reply::json(R"({"status":1})"));
    auto rest = nlohmann::json::parse(listReply(1, 3, 3));
    rest["datas"].erase(1);
    server().route("GET", api(kChampionships), uitest::Reply::json(rest.dump()));
    uitest::tap(card(table(), 1)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_EQ(card(table(), 1)->model()->championshipId, 3);

    server().route("DELETE", api("apis/championship/cancelFollow/1"), uitest::Reply::json(R"({"status":1})"));
    server().route("DELETE", api("apis/championship/cancelFollow/3"), uitest::Reply::json(R"({"status":1})"));
    server().route("GET", api(kChampionships), list(1, 1, 1));
    uitest::tap(card(table(), 1)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    ASSERT_EQ(table().numberOfRowsInSection(0), 1);
    server().route("GET", api(kChampionships), list(1, 0));
    uitest::tap(card(table(), 0)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_EQ(page->serverResult(), "-1");
    EXPECT_EQ(notice(), Page::kNoChampionships);
}

// A failed load says so: in the notice row when nothing is shown, never as "nothing collected";
// a failed reload after an unfollow keeps the cards and tells it in a toast.
TEST_F(CollectionsTest, AFailedLoadShowsItsTextAndAFailedReloadKeepsTheCards) {
    struct Case {
        int showtype;
        const char* path;
        uitest::Reply reply;
        const char* empty;
        const char* text = nullptr;  // the failure text, where the reply names it
    };
    const Case cases[] = {
        {0, kChampionships, uitest::Reply::json("<html>500</html>", 500), Page::kNoChampionships},
        {0, kChampionships, uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"), Page::kNoChampionships},
        {1, kFavourites, uitest::Reply::json("not json"), Page::kNoPitches},
        {1, kFavourites, uitest::Reply::dropped(), Page::kNoPitches},
        // A refusal is no empty list of favourites.
        {1, kFavourites, uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中","pitches":[]})"), Page::kNoPitches,
         "服务器维护中"},
        {1, kFavourites, uitest::Reply::json(R"({"status":-1,"pitches":[]})"), Page::kNoPitches,
         KivoraFeildManager::kRequestFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.showtype));
        server().route("GET", api(c.path), c.reply);
        open(c.showtype);
        EXPECT_EQ(table().numberOfRowsInSection(0), 1);
        EXPECT_TRUE(page->loader().showsFailureFace());
        EXPECT_FALSE(page->loader().failureText().empty());
        EXPECT_EQ(notice(), page->loader().failureText());
        EXPECT_NE(notice(), c.empty);
        if (c.text) {
            EXPECT_EQ(notice(), c.text);
        }
        close();
    }

    server().route("GET", api(kChampionships), list(1, 3, 3));
    open(0);
    ASSERT_EQ(table().numberOfRowsInSection(0), 3);
    server().route("DELETE", api("apis/championship/cancelFollow/2"), uitest::Reply::json(R"({"status":1})"));
    server().route("GET", api(kChampionships), uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    uitest::tap(card(table(), 1)->button(ChampionshipTableViewCell::kFollowTag));
    drain();
    EXPECT_EQ(table().numberOfRowsInSection(0), 3);
    EXPECT_TRUE(card(table(), 0));
    EXPECT_TRUE(uitest::find(*window, page->loader().failureText()));
    EXPECT_FALSE(uitest::find(*window, Page::kNoChampionships));
}

TEST_F(CollectionsTest, ACardOpensTheRankingTabAndItsNewsButtonTheNewsTab) {
    server().route("GET", api(kChampionships), list(5, 2, 2));
    open(0);
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 1}));
    drain();
    ASSERT_TRUE(top<ChampionshipDetailViewController>());
    EXPECT_EQ(top<ChampionshipDetailViewController>()->navigationTitle, ChampionshipDetailViewController::kRankingTitle);
    EXPECT_EQ(top<ChampionshipDetailViewController>()->championshipId, "6");
    nav->popViewController(false);
    drain();
    uitest::tap(card(table(), 0)->button(ChampionshipTableViewCell::kNewsTag));
    drain();
    ASSERT_TRUE(top<ChampionshipDetailViewController>());
    EXPECT_EQ(top<ChampionshipDetailViewController>()->navigationTitle, ChampionshipDetailViewController::kNewsTitle);
    EXPECT_EQ(top<ChampionshipDetailViewController>()->championshipId, "5");
}

TEST_F(CollectionsTest, ARemovedFavouriteStaysListedAndTheMapButtonOpensTheMap) {
    server().route("GET", api(kFavourites), uitest::Reply::json(favouritesReply({{301, "东场"}, {302, "西场"}})));
    open(1);
    ASSERT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_DOUBLE_EQ(*page->heightForRow(table(), {0, 0}), 144);
    widget::writeShot(page->view(), "collections-pitches");
    auto row = pitchRow(0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->pitchCollectBtn().isSelected());
    server().route("DELETE", api("apis/user/favoritePitches/301"), uitest::Reply::json(R"({"status":1})"));
    uitest::tap(row->pitchCollectBtn());
    drain();
    EXPECT_TRUE(uitest::find(*window, FindFieldTableViewCell::kUncollected));
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_FALSE(pitchRow(0)->pitchCollectBtn().isSelected());
    EXPECT_EQ(requestsTo(kFavourites).size(), 1u);
    advance(3);

    // Selecting a pitch row does nothing; its map button opens the map.
    const auto depth = nav->viewControllers().size();
    uitest::ListDriver::selectRow(table(), {0, 1});
    drain();
    EXPECT_EQ(nav->viewControllers().size(), depth);
    uitest::tap(pitchRow(1)->mapBtn());
    drain();
    auto* map = top<FindFieldMapViewController>();
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->modelPitch);
    EXPECT_EQ(map->modelPitch->pitchId, 302);
}

TEST_F(CollectionsTest, AGuestsFavouriteTapPresentsTheLogin) {
    server().route("GET", api(kFavourites), uitest::Reply::json(favouritesReply({{301, "东场"}})));
    open(1);
    ModelUser::clear();
    app->current.reset();
    uitest::tap(pitchRow(0)->pitchCollectBtn());
    drain();
    EXPECT_TRUE(nav->presentedViewController());
    EXPECT_TRUE(requestsTo("apis/user/favoritePitches/301").empty());
}

}  // namespace
