/*
 * Runs the screen in a real window and navigation controller against a test server and checks what
 * the user would see. A test first sets the reply with `serve` or a route, then calls `open`,
 * which pushes the screen and waits for the load its appearance starts. Later loads come from the
 * refresh controls, a drag or a return to the screen. They are awaited by the running number of
 * fee requests, so each `waitForLoad` has to name the right count.
 */
#include "kivora/finance/KivoraMyFinanceViewController.h"

#include <gtest/gtest.h>

#include "kivora/net/KivoraResponseUnpacker.h"

#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/finance/FinanceTestData.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

using nlohmann::json;
using namespace finance_test;
using Screen = KivoraMyFinanceViewController;

class KivoraMyFinanceViewControllerTest : public NetTestFixture {
protected:
    static constexpr const char* kFees = "api/v1/user/fees";

    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(7, "token-7");
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // The screens are released while the base fixture is still up, and only then does that
        // fixture take itself down.
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    void serve(const std::string& body) { server().route("GET", api(kFees), uitest::Reply::json(body)); }
    static json fees(int count, int first = 1) {
        json list = json::array();
        // States alternate between 0 and 1, and the amount is ten times the id: `fees(3, 21)`
        // gives ids 21 to 23 with amounts "210", "220" and "230".
        for (int i = 0; i < count; ++i) list.push_back(myFee(first + i, i % 2, std::to_string(10 * (first + i))));
        return list;
    }
    std::size_t feeRequests() {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise, so requests to other paths are not
        // counted.
        for (const auto& r : server().requests()) n += r.path == api(kFees);
        return n;
    }
    // Waits for the `n`th request to the fee list and for the overlay to finish with it.
    void waitForLoad(std::size_t n, Screen& screen) {
        // Both conditions are needed: before the request goes out the overlay may not be showing
        // yet, and the hidden overlay alone would look like a finished load.
        ASSERT_TRUE(advanceUntil([&] { return feeRequests() >= n && !screen.progressHud()->isShowing(); }));
        advance(0.5);
    }
    std::shared_ptr<Screen> open(const std::string& total = "250") {
        // Counted before the push, because the push itself starts the load to wait for.
        const std::size_t before = feeRequests();
        auto screen = ui::make<Screen>(total);
        uitest::push(*nav, screen);
        drain();
        waitForLoad(before + 1, *screen);
        return screen;
    }
    // -1 stands for no table at all, which keeps a failed first load apart from a table with 0
    // rows. The fees are in section 1.
    static int rows(Screen& s) { return s.myFinanceTableView() ? s.myFinanceTableView()->numberOfRowsInSection(1) : -1; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(KivoraMyFinanceViewControllerTest, TheHeaderShowsTheTotalHandedOverWhateverTheListHolds) {
    // The amounts add up to 50 + 30 + 80 = 160, so a header that summed the list could not show
    // 250.
    serve(listReply(json::array({myFee(1, 0, "50"), myFee(2, 1, "30"), myFee(3, 2, "80")})));
    auto screen = open("250");
    EXPECT_EQ(screen->title(), "我的支出");
    ASSERT_NE(screen->myFinanceTableView(), nullptr);
    EXPECT_EQ(rows(*screen), 3);
    EXPECT_NE(uitest::find(*screen->view(), "￥250"), nullptr);
    EXPECT_NE(uitest::find(*screen->view(), "总支出"), nullptr);
    EXPECT_EQ(screen->myFinanceTableView()->rectForRow(ui::IndexPath::forRow(0, 1)).size.height, 95);
    EXPECT_EQ(screen->myFinanceTableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);

    auto paid = std::dynamic_pointer_cast<KivoraTeamFinanceDetailTableCell>(
        screen->myFinanceTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->secondLineLabel()->text(), "状态：已交");
    EXPECT_EQ(paid->amountLabel()->text(), "50");
    // The fees with states 1 and 2 are both unpaid, so this text has to appear on a row.
    EXPECT_NE(uitest::ListDriver::findCell(*screen->myFinanceTableView(), "状态：未交"), nullptr);
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "my_finance"));
}

TEST_F(KivoraMyFinanceViewControllerTest, WithoutFeesTheHeaderShowsAloneWithoutAToast) {
    serve(listReply(json::array()));
    auto screen = open("0");
    // An empty first page has its own result. It makes the table and is not meant for the user, so
    // the last check looks for "-1" on the screen and must not find it.
    EXPECT_EQ(screen->resultString(), "-1");
    ASSERT_NE(screen->myFinanceTableView(), nullptr);
    EXPECT_EQ(rows(*screen), 0);
    EXPECT_NE(uitest::find(*screen->view(), "￥0"), nullptr);
    EXPECT_EQ(uitest::find(*screen->view(), "-1"), nullptr);
}

TEST_F(KivoraMyFinanceViewControllerTest, AFailedFirstLoadShowsNeitherTableNorHeader) {
    // The reply reports failure and carries no message of its own, so the screen has to supply
    // one.
    server().route("GET", api(kFees), uitest::Reply::json(R"({"status": 0})"));
    auto screen = open();
    EXPECT_EQ(screen->myFinanceTableView(), nullptr);
    EXPECT_EQ(uitest::find(*screen->view(), "￥250"), nullptr);
    EXPECT_NE(uitest::find(*screen->view(), "服务器忙，稍后再试试^^"), nullptr);
}

TEST_F(KivoraMyFinanceViewControllerTest, FeesOfAnotherTypeAreAFailureNeverTheEmptyList) {
    // Without the fix this read as "no fees": the header alone, no message.
    serve(listReply("none"));
    auto screen = open();
    // The list is the text "none" instead of an array. If that passed for an empty list, the table
    // and its total would appear as they do for a user without fees.
    EXPECT_EQ(screen->myFinanceTableView(), nullptr);
    EXPECT_EQ(uitest::find(*screen->view(), "￥250"), nullptr);
    EXPECT_NE(uitest::find(*screen->view(), KivoraResponseUnpacker::kFallbackFailureText), nullptr);
    EXPECT_TRUE(screen->myFinanceManager()->myFeesLoad().failureFace);

    // Over fees shown a wrong list keeps them; a fee without a usable id is left out.
    serve(listReply(json::array({myFee(1, 0), {{"id", json::object()}}, myFee(2, 1)})));
    screen->refreshMyFinanceData();
    // The failed first load counts as request 1, so this refresh is the second.
    waitForLoad(2, *screen);
    // Three entries were sent, and the one whose id is an object is dropped.
    ASSERT_EQ(rows(*screen), 2);
    advance(3);
    // This time the list is an array, but no element in it is an object. It must not replace the
    // two fees shown, as a really empty first page would.
    serve(listReply(json::array({17, "x"})));
    screen->refreshHeader()->beginRefreshing();
    waitForLoad(3, *screen);
    EXPECT_EQ(rows(*screen), 2);
    EXPECT_NE(uitest::find(*screen->view(), KivoraFinanceManager::kFallbackFailure), nullptr);
}

TEST_F(KivoraMyFinanceViewControllerTest, PullingUpPastTheEndToastsAndKeepsTheList) {
    serve(listReply(fees(20)));
    auto screen = open();
    ASSERT_EQ(rows(*screen), 20);

    serve(listReply(fees(3, 21)));
    screen->loadMoreFooter()->beginRefreshing();
    waitForLoad(2, *screen);
    // The first page held 20 fees, so the next one starts at 20, and its 3 fees make 23 rows.
    EXPECT_EQ(server().lastRequest()->queryValue("start"), "20");
    EXPECT_EQ(rows(*screen), 23);

    serve(listReply(json::array()));
    auto& table = *screen->myFinanceTableView();
    // Scrolls to the end first, at content height less visible height, so that the drag pulls past
    // the last row and loads as a user's gesture would.
    uitest::ListDriver::scrollTo(table, {0, table.contentSize().height - table.bounds().height()});
    ASSERT_TRUE(uitest::ListDriver::drag(table, {0, -400}, 10, false));
    waitForLoad(3, *screen);
    // The start advances by 20 for each page and not by the rows held: the short second page left
    // 23 rows, yet the third starts at 40.
    EXPECT_EQ(server().lastRequest()->queryValue("start"), "40");
    EXPECT_NE(uitest::find(*screen->view(), "列表加载完成"), nullptr);
    EXPECT_EQ(rows(*screen), 23);
    EXPECT_FALSE(screen->loadMoreFooter()->isRefreshing());
}

TEST_F(KivoraMyFinanceViewControllerTest, ComingBackLoadsTheFirstPageAgainAndDropsTheLaterOnes) {
    serve(listReply(fees(20)));
    auto screen = open();
    serve(listReply(fees(20, 21)));
    screen->loadMoreFooter()->beginRefreshing();
    waitForLoad(2, *screen);
    ASSERT_EQ(rows(*screen), 40);
    // Kept to compare with the table after the return.
    const auto table = screen->myFinanceTableView();

    // Set before leaving, because the pop makes the screen appear again and that alone sends the
    // request.
    serve(listReply(fees(2, 100)));
    uitest::push(*nav, ui::make<BaseViewController>());
    drain();
    advance(1);
    uitest::pop(*nav);
    drain();
    waitForLoad(3, *screen);
    EXPECT_EQ(server().lastRequest()->queryValue("start"), "0");
    // The 40 rows of two pages give way to the 2 of the new first page; they are replaced, not
    // added to.
    EXPECT_EQ(rows(*screen), 2);
    EXPECT_EQ(screen->myFinanceTableView(), table) << "made once, reloaded after";
}

TEST_F(KivoraMyFinanceViewControllerTest, ARowTapOpensNothingAndThePageIsCounted) {
    serve(listReply(fees(2)));
    auto screen = open();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*screen->myFinanceTableView(), ui::IndexPath::forRow(0, 1)));
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen.get());
    // The one request is from opening the screen, so the tap has not started a load either.
    EXPECT_EQ(feeRequests(), 1u);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"我的支出页面"});
    uitest::pop(*nav);
    // Leaving the screen has to close the page it opened in the analytics, or the list of open
    // pages would still hold it.
    drain();
    advance(1);
    EXPECT_TRUE(kit::Services::standInAnalytics().openPages().empty());
}
