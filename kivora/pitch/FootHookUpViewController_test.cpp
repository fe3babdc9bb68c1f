#include "kivora/pitch/FootHookUpViewController.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "kit/ProgressOverlay.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/HorizontalTableView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/pitch/FootballHookUpCell.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/FootballHookUpModel.h"
#include "kivora/pitch/FootballHookUpTableViewCell.h"
#include "kivora/pitch/FootballHookUpView.h"
#include "kivora/pitch/PickUpTesting.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PlaceTableViewCell.h"
#include "kivora/pitch/searchViewController.h"
#include "kivora/team/KivoraPlayerListView.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using Page = FootHookUpViewController;
using pickuptest::clockAt;

class PickUpPageTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        signIn();
        base::setNow(clockAt(14));
        server().route("GET", api(FootballHookUpView::kAttend), uitest::Reply::json(R"({"status":1,"msg":"77"})"));
        server().route("GET", api(FootballHookUpView::kQuit), uitest::Reply::json(R"({"status":1,"msg":""})"));
        server().route("GET", api(Page::kDeleteFavourite), uitest::Reply::json(R"({"status":1,"msg":""})"));
    }
    void serve(const pickuptest::Reply& reply) { serve(uitest::Reply::json(reply.dump())); }
    void serve(uitest::Reply reply) { server().route("GET", api(Page::kLoad), std::move(reply)); }
    std::vector<uitest::RecordedRequest> loads() { return requestsTo(Page::kLoad); }

    // The page above the root, its first load answered and applied.
    void open(const pickuptest::Reply& reply) {
        serve(reply);
        page = ui::make<Page>();
        page->userID = "13";
        push(page);
        ASSERT_TRUE(loaded(1));
    }
    // The `n`th load has been answered and its overlay (or alert) is done.
    bool loaded(std::size_t n) {
        return advanceUntil([&] {
            return loads().size() >= n && (!page->progressHud()->isShowing() || uitest::visibleAlert());
        });
    }
    FootballHookUpTableViewCell* dayRow(int day) {
        auto& table = *page->footballHookUpDeatilView();
        table.layoutIfNeeded();
        if (table.numberOfRowsInSection(day) == 0) return nullptr;
        table.scrollToRow(ui::IndexPath::forRow(0, day), ui::TableViewScrollPosition::None, false);
        table.layoutIfNeeded();
        return dynamic_cast<FootballHookUpTableViewCell*>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, day)).get());
    }
    FootballHookUpView* slotView(int day, int column, int band) {
        auto* row = dayRow(day);
        if (!row) return nullptr;
        row->list()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<FootballHookUpCell>(
            row->list()->cellForRowAtIndexPath(ui::IndexPath::forRow(column, 0)));
        return cell ? cell->slotViews().at(static_cast<std::size_t>(band)).get() : nullptr;
    }
    std::shared_ptr<FootballHookUpModel> slot(const std::string& key) { return page->grid()->slot(key); }
    static std::vector<std::string> shownTimes(FootballHookUpTableViewCell& row) {
        std::vector<std::string> texts;
        for (const auto& label : row.tarr())
            if (!label->isHidden()) texts.push_back(uitest::textOf(*label));
        return texts;
    }
    static int hiddenLines(FootballHookUpTableViewCell& row) {
        int hidden = 0;
        for (const auto& line : row.larr()) hidden += line->isHidden() ? 1 : 0;
        return hidden;
    }
    static pickuptest::Reply twoPitches() { return {{{12, "工体南场"}, {30, "朝阳公园"}}}; }

    std::shared_ptr<Page> page;
};

TEST_F(PickUpPageTest, LoadsWithAnHourAgoAndKeepsTheGridWhenALoadFails) {
    serve(twoPitches());
    page = ui::make<Page>();
    page->userID = "13";
    push(page);
    EXPECT_EQ(page->progressHud()->labelText(), BaseViewController::kLoadingText);
    ASSERT_TRUE(loaded(1));
    const auto first = loads().at(0);
    EXPECT_EQ(first.queryValue("userId"), "13");
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>((clockAt(13)).time_since_epoch()).count();
    EXPECT_EQ(first.queryValue("timestamp"), std::to_string(ms));
    EXPECT_EQ(page->title(), Page::kTitle);
    EXPECT_EQ(page->placeView()->numberOfRowsInSection(0), 2);

    const char* bad[] = {"", "not json", "[]", R"({"pitches": 5})"};
    std::size_t n = 1;
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        serve(uitest::Reply::json(body));
        page->netRequest();
        ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == Page::kLoadFailed; }));
        EXPECT_EQ(loads().size(), ++n);
        EXPECT_EQ(page->grid()->dataArr.size(), 2u);
        advance(Page::kLoadFailedDuration + 0.5);
        EXPECT_FALSE(page->progressHud()->isShowing());
    }
    serve(uitest::Reply::json("{}", 500));
    page->netRequest();
    ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == Page::kLoadFailed; }));
    EXPECT_EQ(page->grid()->dataArr.size(), 2u);
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
}

TEST_F(PickUpPageTest, TodaysRowFollowsTheClock) {
    const double band = ui::Screen::main().bounds().width() * 120 / 320;
    struct Case {
        int hour, minute, bands;
    };
    const Case cases[] = {{14, 0, 4}, {15, 59, 4}, {16, 30, 3}, {18, 30, 1}, {19, 0, 0}};
    open(twoPitches());
    auto& table = *page->footballHookUpDeatilView();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        base::setNow(clockAt(c.hour, c.minute));
        const std::size_t next = loads().size() + 1;
        page->netRequest();
        ASSERT_TRUE(loaded(next));
        table.reloadData();
        EXPECT_EQ(table.numberOfRowsInSection(0), c.bands ? 1 : 0);
        EXPECT_EQ(table.numberOfRowsInSection(1), 1);
        EXPECT_DOUBLE_EQ(page->heightForRow(table, ui::IndexPath::forRow(0, 1)).value(), 4 * band);
        EXPECT_DOUBLE_EQ(page->heightForHeader(table, 0).value(), c.bands ? Page::kHeaderHeight : Page::kEmptyHeader);
        if (c.bands) {
            EXPECT_DOUBLE_EQ(page->heightForRow(table, ui::IndexPath::forRow(0, 0)).value(), c.bands * band);
            ASSERT_NE(dayRow(0), nullptr);
            std::vector<std::string> expected;
            for (int h = 19 - c.bands; h <= 18; ++h) expected.push_back(std::to_string(h) + ":00");
            EXPECT_EQ(shownTimes(*dayRow(0)), expected);
            EXPECT_EQ(hiddenLines(*dayRow(0)), 4 - c.bands);
            // Each column holds the hours still to come, keyed by pitch, day and hour.
            for (int band = 0; band < c.bands; ++band)
                EXPECT_EQ(slotView(0, 0, band)->model(), slot("120" + std::to_string(19 - c.bands + band)));
        }
        ASSERT_NE(dayRow(1), nullptr);
        EXPECT_EQ(shownTimes(*dayRow(1)), (std::vector<std::string>{"15:00", "16:00", "17:00", "18:00"}));
        EXPECT_EQ(hiddenLines(*dayRow(1)), 0);
        EXPECT_EQ(slotView(1, 1, 3)->model(), slot("30118"));
    }
}

TEST_F(PickUpPageTest, AfterSevenTheLabelsStayAndTodaysColumnIsEmpty) {
    base::setNow(clockAt(16, 30));
    open(twoPitches());
    auto* row = dayRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->larr().at(0)->isHidden());
    EXPECT_TRUE(row->tarr().at(3)->isHidden());
    base::setNow(clockAt(19, 5));
    row->changeUI();
    EXPECT_EQ(shownTimes(*row), (std::vector<std::string>{"16:00", "17:00", "18:00"}));
    EXPECT_TRUE(row->hours().empty());
    auto column = ui::make<FootballHookUpCell>();
    column->updateUI(page, *page->grid(), 12, 0, row->hours());
    EXPECT_TRUE(column->slotViews().empty());
}

TEST_F(PickUpPageTest, NoFavouritesAlertOnlyUntilALoadHasFoundPitches) {
    serve(pickuptest::Reply{});
    page = ui::make<Page>();
    page->userID = "13";
    push(page);
    ASSERT_TRUE(runUntil([] { return uitest::visibleAlert() != nullptr; }));
    EXPECT_EQ(uitest::visibleAlertMessage(), Page::kNoPitches);
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{Page::kCancel, Page::kConfirm}));
    ASSERT_TRUE(uitest::pressAlertButton(Page::kConfirm));
    ASSERT_TRUE(advanceUntil([&] { return dynamic_cast<searchViewController*>(nav().topViewController()) != nullptr; }));
    EXPECT_EQ(nav().topViewController()->title(), searchViewController::kTitle);
    uitest::pop(nav());
    // Back on the page it loads again, still without pitches: the alert, whose cancel leaves.
    ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlert() != nullptr; }));
    ASSERT_TRUE(uitest::pressAlertButton(Page::kCancel));
    ASSERT_TRUE(advanceUntil([&] { return nav().topViewController() == presenter.get(); }));
}

TEST_F(PickUpPageTest, RemovingTheLastPitchAsksSendsAndLeavesAnEmptyGrid) {
    open({{{12, "工体南场"}}});
    ASSERT_TRUE(page->isFrist());
    page->didSelectRow(*page->placeView(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(page->placeSelct(), 0);
    EXPECT_EQ(uitest::visibleAlertMessage(), "是否删除野球场地\n[工体南场]");

    // A failed removal shows nothing and loads nothing.
    server().route("GET", api(Page::kDeleteFavourite), uitest::Reply::json("{}", 500));
    ASSERT_TRUE(uitest::pressAlertButton(Page::kRemove));
    ASSERT_TRUE(runUntil([&] { return requestsTo(Page::kDeleteFavourite).size() == 1; }));
    advance(1);
    drain();
    EXPECT_EQ(loads().size(), 1u);
    EXPECT_EQ(uitest::visibleAlert(), nullptr);

    server().route("GET", api(Page::kDeleteFavourite), uitest::Reply::json(R"({"status":1})"));
    serve(pickuptest::Reply{});
    uitest::tap(*page->placeView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(uitest::pressAlertButton(Page::kRemove));
    ASSERT_TRUE(loaded(2));
    const auto removal = requestsTo(Page::kDeleteFavourite).back();
    EXPECT_EQ(removal.queryValue("pitchId"), "12");
    EXPECT_EQ(removal.queryValue("userId"), "13");
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    EXPECT_TRUE(page->grid()->dataArr.empty());
    EXPECT_EQ(page->placeView()->numberOfRowsInSection(0), 0);
}

TEST_F(PickUpPageTest, SlotsSignUpWithdrawAndMoveASignUp) {
    open(twoPitches());
    // Tomorrow 18:00 at the first pitch: free, so a sign-up at once.
    auto* free = slotView(1, 0, 3);
    ASSERT_NE(free, nullptr);
    ASSERT_EQ(free->model(), slot("12118"));
    uitest::tap(*free);
    EXPECT_EQ(slot("12118")->count, "1");
    EXPECT_TRUE(slot("12118")->isLike);
    EXPECT_EQ(free->backgroundColor(), FootballHookUpView::kSignedUp);
    EXPECT_EQ(uitest::textOf(free->countLabel()), "共有1人想踢");
    ASSERT_TRUE(runUntil([&] { return slot("12118")->footballHookUpId == "77"; }));
    const auto attend = requestsTo(FootballHookUpView::kAttend).at(0);
    EXPECT_EQ(attend.queryValue("userId"), "13");
    EXPECT_EQ(attend.queryValue("pitchId"), "12");
    const auto midnight = FootballHookUpGrid::timeSpan(clockAt(0), 1, 0);
    EXPECT_EQ(std::stoll(attend.queryValue("timeSpan")), std::stoll(midnight) + 64800000);

    // Tapping it again asks before withdrawing.
    uitest::tap(*slotView(1, 0, 3));
    EXPECT_EQ(uitest::visibleAlertMessage(), FootballHookUpView::kWithdrawQuestion);
    ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kConfirm));
    EXPECT_FALSE(slot("12118")->isLike);
    EXPECT_EQ(slot("12118")->count, "0");
    ASSERT_TRUE(runUntil([&] { return requestsTo(FootballHookUpView::kQuit).size() == 1; }));
    EXPECT_EQ(requestsTo(FootballHookUpView::kQuit).at(0).queryValue("hookupId"), "77");
    ASSERT_TRUE(runUntil([&] { return slot("12118")->footballHookUpId.empty(); }));
    EXPECT_TRUE(page->grid()->isLikePiches.empty());

    // Signed up at the first pitch, a tap on the second at the same hour asks to move there.
    uitest::tap(*slotView(1, 0, 3));
    ASSERT_TRUE(runUntil([&] { return slot("12118")->footballHookUpId == "77"; }));
    uitest::tap(*slotView(1, 1, 3));
    const std::string replace = "该时间段你已在\n［工体南场］\n报名,是否替换";
    ASSERT_TRUE(advanceUntil([&] { return uitest::visibleAlertMessage() == replace; }));
    ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kConfirm));
    EXPECT_FALSE(slot("12118")->isLike);
    EXPECT_TRUE(slot("30118")->isLike);
    EXPECT_EQ(page->grid()->isLikePiches.at("118"), "30118");
    ASSERT_TRUE(runUntil([&] {
        return requestsTo(FootballHookUpView::kQuit).size() == 2 && requestsTo(FootballHookUpView::kAttend).size() == 3;
    }));
    EXPECT_EQ(requestsTo(FootballHookUpView::kQuit).back().queryValue("hookupId"), "77");
    EXPECT_EQ(requestsTo(FootballHookUpView::kAttend).back().queryValue("pitchId"), "30");
    EXPECT_TRUE(slotView(1, 1, 3)->model()->isLike);
}

TEST_F(PickUpPageTest, AnAttendReplyWithoutANumberKeepsTheMarkWithoutId) {
    open(twoPitches());
    server().route("GET", api(FootballHookUpView::kAttend), uitest::Reply::json(R"({"status":1,"msg":"好的"})"));
    uitest::tap(*slotView(0, 1, 0));
    ASSERT_TRUE(runUntil([&] { return requestsTo(FootballHookUpView::kAttend).size() == 1; }));
    advance(0.5);
    drain();
    EXPECT_TRUE(slot("30015")->isLike);
    EXPECT_TRUE(slot("30015")->footballHookUpId.empty());
}

TEST_F(PickUpPageTest, TakeOffsWaitForTheSignUpsId) {
    struct Case {
        const char* name;
        uitest::Reply attend;
        bool waitForReply;  // the reply is handled before the take-off
        std::string quitted;  // the hookupId of the one quit, or none
    };
    auto late = uitest::Reply::json(R"({"status":1,"msg":"91"})");
    late.delay = std::chrono::milliseconds(200);
    const Case cases[] = {
        {"before the reply", late, false, "91"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("GET", api(FootballHookUpView::kQuit), uitest::Reply::json(R"({"status":1,"msg":""})"));
        server().route("GET", api(FootballHookUpView::kAttend), c.attend);
        open(twoPitches());
        uitest::tap(*slotView(1, 0, 0));
        EXPECT_TRUE(slot("12115")->isLike);
        if (c.waitForReply) {
            ASSERT_TRUE(runUntil([&] { return requestsTo(FootballHookUpView::kAttend).size() == 1; }));
            advance(0.5);
            drain();
            EXPECT_TRUE(slot("12115")->footballHookUpId.empty());
        }
        uitest::tap(*slotView(1, 0, 0));
        ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kConfirm));
        EXPECT_FALSE(slot("12115")->isLike);
        EXPECT_EQ(slot("12115")->count, "0");
        // A later sign-up elsewhere, answered, bounds the wait for a quit that must not come.
        ASSERT_TRUE(server().waitForRequests(2, std::chrono::seconds(5)));  // the load and the first attend
        server().route("GET", api(FootballHookUpView::kAttend), uitest::Reply::json(R"({"status":0,"msg":"5"})"));
        uitest::tap(*slotView(1, 1, 2));
        ASSERT_TRUE(runUntil([&] {
            return slot("30117")->footballHookUpId == "5" &&
                   requestsTo(FootballHookUpView::kQuit).size() == (c.quitted.empty() ? 0u : 1u);
        }));
        advance(0.5);
        drain();
        const auto quits = requestsTo(FootballHookUpView::kQuit);
        ASSERT_EQ(quits.size(), c.quitted.empty() ? 0u : 1u);
        if (!quits.empty()) {
            EXPECT_EQ(quits[0].queryValue("hookupId"), c.quitted);
        }
        EXPECT_TRUE(slot("12115")->footballHookUpId.empty());
        uitest::pop(nav());
        page.reset();
    }
}

TEST_F(PickUpPageTest, ASignUpOrTakeOffTheServerDidNotMakeIsPutBackAndSaysWhy) {
    const struct {
        const char* name;
        uitest::Reply reply;
        std::string why;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"名额已满"})"), "名额已满"},
        {"failed", uitest::Reply::json("not json", 500), KivoraResponseUnpacker::kFallbackFailureText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(FootballHookUpView::kAttend), c.reply);
        open(twoPitches());
        uitest::tap(*slotView(1, 0, 0));
        EXPECT_TRUE(slot("12115")->isLike) << "shown at once";
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), c.why) != nullptr; }));
        EXPECT_FALSE(slot("12115")->isLike);
        EXPECT_EQ(slot("12115")->countValue(), 0);
        EXPECT_TRUE(page->grid()->isLikePiches.empty());
        EXPECT_EQ(slotView(1, 0, 0)->backgroundColor(), FootballHookUpView::kFree);
        advance(3);

        // Signed up for real, a take-off the server refuses brings the mark back.
        server().route("GET", api(FootballHookUpView::kAttend), uitest::Reply::json(R"({"status":1,"msg":"77"})"));
        server().route("GET", api(FootballHookUpView::kQuit), c.reply);
        uitest::tap(*slotView(1, 0, 0));
        ASSERT_TRUE(runUntil([&] { return slot("12115")->footballHookUpId == "77"; }));
        uitest::tap(*slotView(1, 0, 0));
        ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kConfirm));
        EXPECT_FALSE(slot("12115")->isLike) << "shown at once";
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), c.why) != nullptr; }));
        EXPECT_TRUE(slot("12115")->isLike);
        EXPECT_EQ(slot("12115")->countValue(), 1);
        EXPECT_EQ(page->grid()->isLikePiches.at("115"), "12115");
        EXPECT_EQ(slot("12115")->footballHookUpId, "77");
        EXPECT_EQ(slotView(1, 0, 0)->backgroundColor(), FootballHookUpView::kSignedUp);
        server().route("GET", api(FootballHookUpView::kQuit), uitest::Reply::json(R"({"status":1,"msg":""})"));
        advance(3);
        uitest::pop(nav());
        page.reset();
    }
}

TEST_F(PickUpPageTest, ARefusedLoadIsAFailureNeverNoFavourites) {
    // Before any good load: no "add a pitch" alert, the failure text.
    serve(uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"));
    page = ui::make<Page>();
    page->userID = "13";
    push(page);
    ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == Page::kLoadFailed; }));
    advance(2);
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    EXPECT_TRUE(page->loader().showsFailureFace());
    // After one: the favourites stay.
    serve(twoPitches());
    page->netRequest();
    ASSERT_TRUE(loaded(2));
    serve(uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"));
    page->netRequest();
    ASSERT_TRUE(runUntil([&] { return page->progressHud()->labelText() == Page::kLoadFailed; }));
    EXPECT_EQ(page->grid()->dataArr.size(), 2u);
    EXPECT_EQ(page->placeView()->numberOfRowsInSection(0), 2);
}

TEST_F(PickUpPageTest, OwnSlotAnswersAndCountsNeverBelowZero) {
    pickuptest::Reply reply = twoPitches();
    reply.counts = {{12, 1, 15, 0}};
    reply.mines = {{12, 1, 15, 801}};
    open(reply);
    auto* own = slotView(1, 0, 0);
    EXPECT_EQ(own->backgroundColor(), FootballHookUpView::kSignedUp);
    uitest::tap(*own);
    EXPECT_EQ(uitest::visibleAlertMessage(), FootballHookUpView::kWithdrawQuestion);
    ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kCancel));
    EXPECT_TRUE(slot("12115")->isLike);
    EXPECT_EQ(slot("12115")->count, "0");
    ASSERT_TRUE(advanceUntil([] { return !uitest::visibleAlert(); }));
    uitest::tap(*slotView(1, 0, 0));
    ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlertMessage() == FootballHookUpView::kWithdrawQuestion; }));
    ASSERT_TRUE(uitest::pressAlertButton(FootballHookUpView::kConfirm));
    EXPECT_EQ(slot("12115")->count, "0");
    EXPECT_EQ(uitest::textOf(slotView(1, 0, 0)->countLabel()), "共有0人想踢");
    EXPECT_EQ(slotView(1, 0, 0)->backgroundColor(), FootballHookUpView::kFree);
    ASSERT_TRUE(runUntil([&] { return requestsTo(FootballHookUpView::kQuit).size() == 1; }));
    EXPECT_EQ(requestsTo(FootballHookUpView::kQuit)[0].queryValue("hookupId"), "801");
    EXPECT_TRUE(requestsTo(FootballHookUpView::kAttend).empty());
}

TEST_F(PickUpPageTest, FriendsShowSevenAvatarsAndTheMoreIconOpensTheMemberList) {
    pickuptest::Reply reply = twoPitches();
    for (int i = 0; i < 9; ++i) reply.friends.push_back({30, 1, 16, 100 + i, 200 + i});
    open(reply);
    auto* crowded = slotView(1, 1, 1);
    EXPECT_EQ(crowded->shownFriends(), 7u);
    EXPECT_FALSE(crowded->moreImv().isHidden());
    EXPECT_FALSE(crowded->friendsLabel().isHidden());
    EXPECT_EQ(uitest::textOf(crowded->friendsLabel()), "想踢的好友(9)");
    auto* empty = slotView(1, 0, 1);
    EXPECT_EQ(empty->shownFriends(), 0u);
    EXPECT_TRUE(empty->friendsLabel().isHidden());
    EXPECT_TRUE(empty->moreImv().isHidden());

    // A slot without a model shows nobody and ignores taps.
    auto bare = ui::make<FootballHookUpView>(ui::Rect{0, 0, 160, 135});
    bare->setContr(page);
    bare->setModel(nullptr);
    EXPECT_EQ(uitest::textOf(bare->countLabel()), "共有0人想踢");
    EXPECT_TRUE(bare->friendsLabel().isHidden());
    bare->tapped();
    EXPECT_TRUE(page->grid()->isLikePiches.empty());

    crowded->getMore();
    ASSERT_TRUE(advanceUntil([&] { return dynamic_cast<KivoraPlayerListView*>(nav().topViewController()) != nullptr; }));
    EXPECT_FALSE(slot("30116")->isLike);
}

TEST_F(PickUpPageTest, StripAndBothDaysScrollTogetherAndComeToRest) {
    auto& center = base::NotificationCenter::defaultCenter();
    const std::size_t observersBefore = center.observerCount(kivora::notification::kOffSetKey);
    open({{{12, "A"}, {30, "B"}, {45, "C"}, {46, "D"}}});
    int notices = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(kivora::notification::kOffSetKey,
                                                                       [&](const base::Notification&) { ++notices; });
    ASSERT_NE(dayRow(0), nullptr);
    const ui::Point moved{0, ui::Screen::main().bounds().width()};
    page->placeView()->setContentOffset(moved);
    drain();
    drain();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(dayRow(0)->list()->contentOffset(), moved);
    EXPECT_EQ(dayRow(1)->list()->contentOffset(), moved);

    // A day row moved by a finger takes the strip and the other day along.
    const ui::Point back{0, 0};
    dayRow(1)->list()->setContentOffset(back);
    drain();
    drain();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(page->placeView()->contentOffset(), back);
    EXPECT_EQ(dayRow(0)->list()->contentOffset(), back);

    // Gone with the page: its rows and itself observe no more.
    token.reset();
    EXPECT_GT(center.observerCount(kivora::notification::kOffSetKey), observersBefore);
    uitest::pop(nav());
    std::weak_ptr<Page> gone = page;
    page.reset();
    ASSERT_TRUE(advanceUntil([&] { return gone.expired(); }));
    EXPECT_EQ(center.observerCount(kivora::notification::kOffSetKey), observersBefore);
}

TEST_F(PickUpPageTest, Pictures) {
    pickuptest::Reply reply{{{12, "工体南场"}, {30, "朝阳公园"}, {45, ""}}};
    reply.counts = {{12, 0, 17, 4}, {12, 1, 16, 2}, {30, 1, 18, 9}, {30, 0, 15, 3}};
    reply.mines = {{12, 1, 16, 801}, {30, 0, 18, 802}};
    reply.friends = {{12, 1, 16, 1, 21}, {12, 1, 16, 2, 22}, {30, 1, 18, 3, 23}};
    open(reply);
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(page->navigationController()->view(), "pickup_page_1400"));
    base::setNow(clockAt(17, 30));
    page->netRequest();
    ASSERT_TRUE(loaded(2));
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(page->navigationController()->view(), "pickup_page_1730"));
    // A pitch without a name has an empty title.
    auto nameless = std::dynamic_pointer_cast<PlaceTableViewCell>(page->cellForRow(*page->placeView(), ui::IndexPath::forRow(2, 0)));
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(uitest::textOf(nameless->nameLabel()), "");

    pickuptest::Reply crowded = twoPitches();
    crowded.counts = {{12, 0, 17, 3}, {30, 1, 16, 11}};
    crowded.mines = {{12, 0, 17, 801}};
    for (int i = 0; i < 9; ++i) crowded.friends.push_back({30, 1, 16, 100 + i, 200 + i});
    base::setNow(clockAt(16, 30));
    serve(crowded);
    page->netRequest();
    ASSERT_TRUE(loaded(3));
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(page->navigationController()->view(), "pickup_page_1630"));
    // Tomorrow in view: the slot with nine friends is in its second band.
    auto& table = *page->footballHookUpDeatilView();
    table.setContentOffset({0, table.rectForHeaderInSection(1).minY()});
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(page->navigationController()->view(), "pickup_page_1630_tomorrow"));
}

}  // namespace
