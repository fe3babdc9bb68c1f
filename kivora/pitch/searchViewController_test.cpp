#include "kivora/pitch/searchViewController.h"

#include <gtest/gtest.h>

#include "kit/RefreshControl.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

using Picker = searchViewController;

class PickerTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        signIn();
    }
    // The picker above a root, its first search answered with `first`.
    void open(const std::vector<pitchtest::Pitch>& first) {
        serve(first);
        picker = ui::make<Picker>();
        push(picker);
        ASSERT_TRUE(settled(1));
    }
    // The `n`th search has been handled: no control runs any more.
    bool settled(std::size_t n) {
        return runUntil([&] {
            return searches().size() >= n && !picker->header()->isRefreshing() && !picker->footer()->isRefreshing();
        });
    }
    void pullUp(std::size_t n) {
        picker->footer()->beginRefreshing();
        ASSERT_TRUE(settled(n));
    }
    void pullDown(std::size_t n) {
        picker->header()->beginRefreshing();
        ASSERT_TRUE(settled(n));
    }
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& p : picker->pitchchange1array) out.push_back(p->pitchId);
        return out;
    }
    static std::vector<std::int64_t> range(std::int64_t first, int n) {
        std::vector<std::int64_t> out;
        for (int i = 0; i < n; ++i) out.push_back(first + i);
        return out;
    }
    int rows() { return picker->yeqiuview().numberOfRowsInSection(0); }

    std::shared_ptr<Picker> picker;
};

TEST_F(PickerTest, PagesAppendAndAPullDownKeepsOnlyTheFirst) {
    open(pageOf(1, 20));
    auto first = searches().at(0);
    EXPECT_EQ(first.queryValue("keyword"), "");
    EXPECT_EQ(first.queryValue("start"), "0");
    EXPECT_EQ(first.queryValue("count"), "20");
    EXPECT_EQ(rows(), 20);

    serve(pageOf(21, 20));
    pullUp(2);
    serve(pageOf(41, 5));
    pullUp(3);
    EXPECT_EQ(searches().at(1).queryValue("start"), "20");
    EXPECT_EQ(searches().at(2).queryValue("start"), "40");
    auto expected = range(1, 45);
    EXPECT_EQ(ids(), expected);
    EXPECT_EQ(rows(), 45);

    serve(pageOf(1, 20));
    pullDown(4);
    EXPECT_EQ(searches().at(3).queryValue("start"), "0");
    EXPECT_EQ(ids(), range(1, 20));
}

TEST_F(PickerTest, KeywordsGoAsTypedFromTheFirstPage) {
    open(pageOf(1, 20));
    serve(pageOf(21, 20));
    pullUp(2);
    for (const std::string keyword : {"工体", "a&b=c%20"}) {
        SCOPED_TRACE(keyword);
        serve(pageOf(100, 3));
        const auto before = searches().size();
        picker->yeqiusearch().setText("");
        ASSERT_TRUE(uitest::type(picker->yeqiusearch().searchField(), keyword));
        ASSERT_TRUE(uitest::pressReturn(picker->yeqiusearch().searchField()));
        ASSERT_TRUE(settled(before + 1));
        EXPECT_EQ(searches().back().queryValue("keyword"), keyword);
        EXPECT_EQ(searches().back().queryValue("start"), "0");
        EXPECT_EQ(ids(), range(100, 3));
    }
}

TEST_F(PickerTest, CancelEmptiesTheBarKeepsTheRowsAndEndsAPullDown) {
    open(pageOf(1, 20));
    picker->yeqiusearch().setText("工体");
    auto slow = uitest::Reply::json(pitchtest::listReply(pageOf(1, 20)));
    slow.delay = std::chrono::milliseconds(300);
    serve(slow);
    picker->header()->beginRefreshing();
    drain();
    // Sent and not answered yet: the reply waits on the server.
    ASSERT_TRUE(server().waitForRequests(2, std::chrono::seconds(5)));
    ASSERT_TRUE(picker->xialshuxin());
    ASSERT_TRUE(picker->header()->isRefreshing());
    ASSERT_EQ(uitest::tap(picker->yeqiusearch().cancelButton()), &picker->yeqiusearch().cancelButton());
    EXPECT_EQ(picker->yeqiusearch().text(), "");
    EXPECT_FALSE(picker->header()->isRefreshing());
    EXPECT_EQ(rows(), 20);
    ASSERT_TRUE(runUntil([&] { return !picker->xialshuxin(); }));
    EXPECT_EQ(rows(), 20);
}

TEST_F(PickerTest, FailedSearchesEndTheirControlAndPullUpsAskTheSamePageAgain) {
    open(pageOf(1, 20));
    const std::vector<std::pair<const char*, uitest::Reply>> failures = {
        {"bad gateway", uitest::Reply::json("<html>", 502)},
        {"server error", uitest::Reply::json(R"({"status":0,"datas":[]})", 500)},
        {"not JSON", uitest::Reply::json("<html>")},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"no"})")},
        {"wrong types", uitest::Reply::json(R"({"status":0,"datas":[{"pitchId":"x","pitchName":3}]})")},
        {"too many", uitest::Reply::json(pitchtest::listReply(pageOf(1000, 1001)))},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        // A failed pull-down: its control ends, the rows stay, and a pull-up then appends.
        server().routeOnce("GET", api(kSearch), reply);
        const auto before = searches().size();
        pullDown(before + 1);
        EXPECT_FALSE(picker->xialshuxin());
        EXPECT_EQ(ids(), range(1, 20));
        serve(pageOf(21, 20));
        pullUp(before + 2);
        EXPECT_EQ(searches().back().queryValue("start"), "20");
        EXPECT_EQ(rows(), 40);

        // A failed pull-up: the next one asks the same start.
        server().routeOnce("GET", api(kSearch), reply);
        pullUp(before + 3);
        EXPECT_FALSE(picker->shanglajiazia());
        EXPECT_EQ(rows(), 40);
        serve(pageOf(41, 20));
        pullUp(before + 4);
        EXPECT_EQ(searches().at(before + 2).queryValue("start"), "40");
        EXPECT_EQ(searches().back().queryValue("start"), "40");
        EXPECT_EQ(rows(), 60);
        serve(pageOf(1, 20));
        pullDown(before + 5);
        EXPECT_EQ(rows(), 20);
    }
}

TEST_F(PickerTest, ASearchDuringAPullDownShowsOnlyItsOwnRows) {
    open(pageOf(1, 20));
    auto slow = uitest::Reply::json(pitchtest::listReply(pageOf(1, 20)));
    slow.delay = std::chrono::milliseconds(300);
    server().routeOnce("GET", api(kSearch), slow);
    picker->header()->beginRefreshing();
    drain();
    ASSERT_TRUE(server().waitForRequests(2, std::chrono::seconds(5)));
    serve(pageOf(100, 3));
    ASSERT_TRUE(uitest::type(picker->yeqiusearch().searchField(), "工体"));
    ASSERT_TRUE(uitest::pressReturn(picker->yeqiusearch().searchField()));
    ASSERT_TRUE(runUntil([&] { return picker->loader().replies() >= 3; }));
    drain();
    EXPECT_EQ(ids(), range(100, 3)) << "the pull-down's late page is dropped, not mixed in";
    EXPECT_FALSE(picker->header()->isRefreshing());
}

TEST_F(PickerTest, APullDownOverASlowPullUpWaitsForItsOwnReply) {
    open(pageOf(1, 20));
    auto slow = uitest::Reply::json(pitchtest::listReply(pageOf(21, 20)));
    slow.delay = std::chrono::milliseconds(300);
    server().routeOnce("GET", api(kSearch), slow);
    picker->footer()->beginRefreshing();
    drain();
    ASSERT_TRUE(server().waitForRequests(2, std::chrono::seconds(5)));
    auto slower = uitest::Reply::json(pitchtest::listReply(pageOf(500, 2)));
    slower.delay = std::chrono::milliseconds(600);
    server().routeOnce("GET", api(kSearch), slower);
    picker->header()->beginRefreshing();
    drain();
    ASSERT_TRUE(runUntil([&] { return picker->loader().replies() >= 2; }));
    drain();
    EXPECT_EQ(ids(), range(1, 20)) << "page 2 of the replaced list lands nowhere";
    EXPECT_TRUE(picker->header()->isRefreshing()) << "the pull-down still waits";
    EXPECT_FALSE(picker->footer()->isRefreshing());
    ASSERT_TRUE(runUntil([&] { return picker->loader().replies() >= 3; }));
    drain();
    EXPECT_EQ(ids(), range(500, 2));
    EXPECT_FALSE(picker->header()->isRefreshing());
}

TEST_F(PickerTest, RowTwentyFiveOpensTheTwentySixthPitchInPickUpMode) {
    app->current = CurrentUser::get();
    open(pageOf(1, 20));
    serve(pageOf(21, 20));
    pullUp(2);
    EXPECT_TRUE(widget::writeShot(picker->navigationController()->view(), "pickup_picker"));
    picker->didSelectRow(picker->yeqiuview(), ui::IndexPath::forRow(25, 0));
    auto* page = dynamic_cast<PlaceDeliceController*>(nav().topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isfromyeqiu);
    EXPECT_EQ(page->modelpitch->pitchId, 26);

    server().route("GET", api(PlaceDeliceController::kAddFavourite), uitest::Reply::json(R"({"status":1,"msg":""})"));
    ASSERT_TRUE(advanceUntil([&] { return page->selsect != nullptr; }));
    uitest::tap(*page->selsect);
    ASSERT_TRUE(advanceUntil([&] { return nav().topViewController() == nav().viewControllers().at(1).get(); }));
    ASSERT_EQ(requestsTo(PlaceDeliceController::kAddFavourite).size(), 1u);
    EXPECT_EQ(requestsTo(PlaceDeliceController::kAddFavourite)[0].queryValue("pitchId"), "26");
}

}  // namespace
