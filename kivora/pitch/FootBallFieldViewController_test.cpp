#include "kivora/pitch/FootBallFieldViewController.h"

#include <gtest/gtest.h>

#include "kit/StandInAnalytics.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/AnnotationView.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/FindFieldTableViewCell.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/PersonCollectionsViewController.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/UploadFieldTableViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

using Page = FootBallFieldViewController;

class PitchListTest : public PitchScreenTest {
protected:
    std::shared_ptr<Page> open() {
        page = ui::make<Page>();
        push(page);
        return page;
    }
    bool settle(std::size_t count) { return waitForSearches(count, page->progressHud().get()); }
    std::string lastStart() { return searches().back().queryValue("start"); }
    // Requests other than the searches, counted in one reading of the log: a search the page's
    // reappearance sends may land between two readings.
    std::size_t otherRequests() {
        const auto all = server().requests();
        const std::string search = api(kSearch);
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path != search; }));
    }
    std::string lastKeyword() { return searches().back().queryValue("keyword"); }
    void loadMore(std::size_t expected) {
        page->loadMoreData();
        ASSERT_TRUE(settle(expected));
    }
    std::shared_ptr<Page> page;
};

TEST_F(PitchListTest, EveryAppearanceAsksForTheFirstPageAgain) {
    serve(pageOf(1, 20));
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(searches().back().queryValue("count"), "20");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 20);
    loadMore(2);
    loadMore(3);
    EXPECT_EQ(lastStart(), "40");
    EXPECT_EQ(page->pitchArr().size(), 60u);

    push(ui::make<BaseViewController>());
    uitest::pop(nav());
    drain();
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(page->pitchArr().size(), 20u);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Page::kAnalyticsPage});
}

TEST_F(PitchListTest, AKeywordStaysWithItsLoadMoresAndCancelListsEverything) {
    serve(pageOf(1, 20));
    open();
    ASSERT_TRUE(settle(1));
    uitest::focus(*page->searchTextField());
    uitest::type(*page->searchTextField(), "朝阳 公园&⚽");
    uitest::pressReturn(*page->searchTextField());
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(lastKeyword(), "朝阳 公园&⚽");
    EXPECT_EQ(lastStart(), "0");
    loadMore(3);
    page->goFresh();
    ASSERT_TRUE(settle(4));
    loadMore(5);
    EXPECT_EQ(lastKeyword(), "朝阳 公园&⚽");
    EXPECT_EQ(lastStart(), "20");
    EXPECT_EQ(page->searchTextField()->text(), "朝阳 公园&⚽");

    uitest::tap(*page->cancelButton());
    ASSERT_TRUE(settle(6));
    EXPECT_EQ(page->searchTextField()->text(), "");
    EXPECT_EQ(lastKeyword(), "");
    EXPECT_EQ(lastStart(), "0");
}

TEST_F(PitchListTest, AKeywordWithoutPitchesShowsOnePromptRowAsTallAsTheTable) {
    serve(std::vector<pitchtest::Pitch>{});
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    uitest::type(*page->searchTextField(), "无此场");
    uitest::pressReturn(*page->searchTextField());
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    page->view()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<UploadFieldTableViewCell>(
        page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->frame().height(), page->tableView()->bounds().height());
    EXPECT_EQ(cell->Label1().text(), "没有你的地盘？");
    widget::writeShot(page->view(), "pitch-list-prompt");
}

TEST_F(PitchListTest, AFailedLoadMoreAsksTheSamePageAndABadReplyKeepsTheRows) {
    serve(pageOf(1, 20));
    open();
    ASSERT_TRUE(settle(1));
    serve(uitest::Reply::dropped());
    loadMore(2);
    EXPECT_EQ(lastStart(), "20");
    EXPECT_EQ(page->pageCounter(), 1) << "still the page after the rows";
    serve(uitest::Reply::json("not a list"));
    loadMore(3);
    EXPECT_EQ(lastStart(), "20");
    serve(uitest::Reply::json(R"({"status":0,"datas":"x"})"));
    page->goFresh();
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(page->pitchArr().size(), 20u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 20);
    serve(pageOf(100, 3));
    loadMore(5);
    EXPECT_EQ(lastStart(), "20");
    EXPECT_EQ(page->pitchArr().size(), 23u);
}

// A failure says so and keeps what was shown: never the prompt row of a keyword without pitches,
// never a list emptied by "取消" before its reply came.
TEST_F(PitchListTest, AFailureIsToldAndNeverShownAsNoPitches) {
    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_TRUE(uitest::find(*page->view(), "服务器维护中"));
    EXPECT_TRUE(page->loader().showsFailureFace());
    advance(3);
    // After the toast, the failure row.
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    auto failure = std::dynamic_pointer_cast<NodataTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->noticeLabel().text(), "服务器维护中");
    uitest::type(*page->searchTextField(), "朝阳");
    serve(uitest::Reply::json("<html>500</html>", 500));
    uitest::pressReturn(*page->searchTextField());
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<UploadFieldTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0})))
        << "no prompt row";
    EXPECT_TRUE(uitest::find(*page->view(), ListLoader::kFailureText));
    advance(3);

    serve(pageOf(1, 3));
    uitest::pressReturn(*page->searchTextField());
    ASSERT_TRUE(settle(3));
    ASSERT_EQ(page->pitchArr().size(), 3u);
    serve(uitest::Reply::dropped());
    uitest::tap(*page->cancelButton());
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(page->searchTextField()->text(), "");
    EXPECT_EQ(page->pitchArr().size(), 3u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(uitest::find(*page->view(), ListLoader::kFailureText));
}

TEST_F(PitchListTest, TheFirstFixAsksAgainAndReorders) {
    // North of the old origin: P1 nearest; from far south P3 (the southernmost) comes first.
    serve(pitchtest::northOfOrigin({{1, 1}, {2, 5}, {3, -3}}));
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(page->pitchArr().front()->pitchId, 1);
    ASSERT_TRUE(page->locationService() && page->locationService()->isRunning());
    page->userLocationDidUpdate(kit::Location::at(39.0, 116.4));
    ASSERT_TRUE(settle(2));
    EXPECT_FALSE(page->locationService()->isRunning());
    EXPECT_EQ(lastStart(), "0");
    EXPECT_DOUBLE_EQ(CLocationUtil::sharedInstance().latitude(), 39.0);
    EXPECT_EQ(page->pitchArr().front()->pitchId, 3);
    EXPECT_EQ(page->pitchArr().back()->pitchId, 2);
}

TEST_F(PitchListTest, ALoggedOutUserMeetsTheLoginButTheMapOpens) {
    serve(pageOf(1, 2));
    open();
    ASSERT_TRUE(settle(1));
    EXPECT_FALSE(page->navigationItem().rightBarButtonItem());

    struct Gate {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Gate> gates = {
        {"row", [&] { uitest::ListDriver::selectRow(*page->tableView(), {0, 0}); }},
        {"mine", [&] { page->MyField(); }},
        {"upload", [&] { page->addField(); }},
        {"favourite", [&] {
             auto cell = std::dynamic_pointer_cast<FindFieldTableViewCell>(
                 page->tableView()->cellForRowAtIndexPath({0, 0}));
             ASSERT_TRUE(cell);
             cell->pitchCollectBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
         }},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.what);
        const auto before = otherRequests();
        g.act();
        advance(1);
        auto* shown = uitest::waitForPresented(*page);
        ASSERT_TRUE(shown);
        auto* loginNav = dynamic_cast<ui::NavigationController*>(shown);
        ASSERT_TRUE(loginNav);
        EXPECT_TRUE(dynamic_cast<LoginViewController*>(loginNav->viewControllers().front().get()));
        EXPECT_EQ(otherRequests(), before);
        page->dismiss(false);
        advance(1);
    }
    auto cell = std::dynamic_pointer_cast<FindFieldTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    cell->mapBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    advance(1);
    auto* map = dynamic_cast<FindFieldMapViewController*>(nav().topViewController());
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->modelPitch);
    EXPECT_EQ(map->modelPitch->pitchId, 1);
}

TEST_F(PitchListTest, ALoggedInUserGetsMineDetailAndTheUploadForm) {
    signIn();
    serve(pageOf(1, 2));
    open();
    ASSERT_TRUE(settle(1));
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
    widget::writeShot(page->view(), "pitch-list");
    uitest::ListDriver::selectRow(*page->tableView(), ui::IndexPath{0, 1});
    advance(1);
    auto* detail = dynamic_cast<KivoraFeildDetailViewController*>(nav().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->pitchModel, page->pitchArr()[1]);
    uitest::pop(nav());
    ASSERT_TRUE(settle(2));

    page->MyField();
    advance(1);
    auto* mine = dynamic_cast<PersonCollectionsViewController*>(nav().topViewController());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->showtype, 1);
    uitest::pop(nav());
    ASSERT_TRUE(settle(3));

    page->addField();
    ASSERT_TRUE(page->alphaView());
    EXPECT_TRUE(page->searchBackView()->isHidden());
    uitest::tap(page->alphaView()->cancelButton());
    EXPECT_FALSE(page->alphaView());
    EXPECT_FALSE(page->searchBackView()->isHidden());
}

}  // namespace
