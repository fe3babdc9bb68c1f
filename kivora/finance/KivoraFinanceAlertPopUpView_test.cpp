/*
 * Opens the reminder pop-up the way a user does, from the bar button of the team's finance
 * overview, and follows it through loading, ticking, sending and closing. Server replies are
 * routed first, then the helpers wait until the matching request is done and the HUD is idle. What
 * was ticked is judged by the userIds field of the POST. The overview takes part as the owner,
 * because the pop-up only reports that it wants to close.
 */
#include "kivora/finance/KivoraFinanceAlertPopUpView.h"

#include "kit/RefreshControl.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/finance/FinanceScreenTesting.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"

using nlohmann::json;
using namespace finance_test;
using PopUp = KivoraFinanceAlertPopUpView;
using Overview = KivoraTeamFinanceViewController;

namespace {

// One record of the arrears reply. The amount is a string, as it is in the rows' text.
json owing(std::int64_t id, const std::string& name, const std::string& amount) {
    return {{"userId", id}, {"name", name}, {"amount", amount}, {"userImg", "images/users/" + std::to_string(id) + ".png"}};
}

json threeOwing() { return json::array({owing(11, "阿强", "30"), owing(12, "小李", "20"), owing(13, "老王", "50")}); }

}  // namespace

class FinanceReminderTest : public FinanceScreenTest {
protected:
    void SetUp() override {
        FinanceScreenTest::SetUp();
        // The overview loads the team's funds when it opens, so this route has to exist before
        // openReminder pushes it.
        route("GET", funds(), fundsReply(json::array()));
    }

    // The overview, then its reminder once the first arrears load is done.
    std::shared_ptr<PopUp> openReminder(const json& arrearsList) {
        route("GET", arrears(), listReply(arrearsList, "data"));
        overview = std::make_shared<Overview>(true, kTeam);
        uitest::push(*nav, overview);
        drain();
        // The overview's own load must be over before the analytics are cleared, so that
        // eventIds() holds only what happens from the button tap on.
        waitFor("GET", funds(), 1, *overview->progressHud());
        kit::Services::standInAnalytics().reset();
        EXPECT_TRUE(uitest::tapBarButton(*nav, *overview->navigationItem().rightBarButtonItem()));
        auto popUp = overview->financeAlertPopupView();
        // An ASSERT cannot be used in a function that returns a value, so null is handed back and
        // each caller asserts on it.
        if (!popUp) return nullptr;
        // The wait takes the total number of arrears requests so far, which is why the counter is
        // raised here and in reload() and nowhere else.
        waitFor("GET", arrears(), ++arrearsLoads, *popUp->progressHud());
        return popUp;
    }
    void reload(PopUp& popUp) {
        popUp.refreshHeader()->beginRefreshing();
        waitFor("GET", arrears(), ++arrearsLoads, *popUp.progressHud());
    }
    void tick(PopUp& popUp, int row) {
        ASSERT_TRUE(uitest::ListDriver::selectRow(popUp.tableView(), ui::IndexPath::forRow(row, 0)));
    }
    void send(PopUp& popUp) {
        ASSERT_NE(uitest::tap(popUp.sendButton()), nullptr);
        // Waits for the HUD and not for a request, because a send with nobody ticked makes none.
        ASSERT_TRUE(advanceUntil([&] { return !popUp.progressHud()->isShowing(); }));
        advance(0.5);
    }
    // Asks the table and not the pop-up's own list, so the checks see the cell that is on show.
    static std::shared_ptr<KivoraPlayerTableCell> row(PopUp& popUp, int r) {
        return std::dynamic_pointer_cast<KivoraPlayerTableCell>(
            popUp.tableView().cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    bool inPopUp(PopUp& popUp, const std::string& text) { return uitest::find(popUp, text) != nullptr; }

    std::shared_ptr<Overview> overview;
    std::size_t arrearsLoads = 0;
};

TEST_F(FinanceReminderTest, TheListShowsWhoOwesAndSendsOnlyThePeopleStillTicked) {
    auto popUp = openReminder(threeOwing());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(eventIds(), std::vector<std::string>{"1083"});
    advance(0.2);
    ASSERT_EQ(popUp->tableView().numberOfRowsInSection(0), 3);
    for (const char* text : {"发送缴费提醒", "系统将通过APP向选中的球员发送缴费提醒", "阿强", "20", "取消", "发送"})
        EXPECT_TRUE(inPopUp(*popUp, text)) << text;
    EXPECT_EQ(row(*popUp, 1)->reuseIdentifier(), "financeAlertMemberListPopUpCell1");

    // Row 0 is tapped twice and ends unticked, row 1 once and stays ticked, so only 小李's id, 12,
    // may be sent.
    tick(*popUp, 0);
    tick(*popUp, 1);
    tick(*popUp, 0);
    EXPECT_FALSE(row(*popUp, 0)->isTickSelected());
    EXPECT_TRUE(row(*popUp, 0)->selectedImageView()->isHidden());
    EXPECT_TRUE(row(*popUp, 1)->isTickSelected());
    ASSERT_NE(row(*popUp, 1)->selectedImageView(), nullptr);
    EXPECT_FALSE(row(*popUp, 1)->selectedImageView()->isHidden());
    // A row is 50 high, so 16 above and 16 below centre the 18-point tick. Its right edge is 34
    // short of the screen's.
    EXPECT_EQ(row(*popUp, 1)->selectedImageView()->frame(),
              (ui::Rect{ui::Screen::main().bounds().size.width - 52, 16, 18, 18}));
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_reminder"));

    route("POST", remind(), R"({"status": 0})");
    send(*popUp);
    ASSERT_EQ(server().requestsTo("POST", remind()).size(), 1u);
    EXPECT_EQ(server().lastRequest()->formValue("userIds"), "12");
    EXPECT_TRUE(inPopUp(*popUp, "发送成功"));

    // It closes by itself a while later; the overview takes it away.
    advance(1.0);
    // The close is due 1.8 s after the success note. send() has used 0.5 s and the line above 1.0
    // s, so at about 1.5 s the pop-up must still be there; the next advance goes past 1.8 s and
    // leaves the overview time to remove it.
    EXPECT_EQ(overview->financeAlertPopupView(), popUp);
    advance(0.8 + 0.2);
    EXPECT_EQ(overview->financeAlertPopupView(), nullptr);
    EXPECT_EQ(popUp->superview(), nullptr);
    EXPECT_EQ(popUp->finaceAlertViewDelegate(), nullptr);
    // Sending and closing by itself log nothing beyond the event of opening.
    EXPECT_EQ(eventIds(), std::vector<std::string>{"1083"});
}

TEST_F(FinanceReminderTest, ARefusedSendKeepsTheTicksForASecondTry) {
    auto popUp = openReminder(threeOwing());
    ASSERT_NE(popUp, nullptr);
    tick(*popUp, 0);
    tick(*popUp, 2);
    route("POST", remind(), R"({"status": -1, "msg": "今天已提醒"})");
    send(*popUp);
    EXPECT_TRUE(inPopUp(*popUp, "今天已提醒"));
    EXPECT_TRUE(row(*popUp, 0)->isTickSelected());
    advance(3);
    EXPECT_EQ(overview->financeAlertPopupView(), popUp) << "a refusal does not close";

    // A reply that cannot be read counts as a failure too and leaves the pop-up open.
    route("POST", remind(), "not json");
    send(*popUp);
    EXPECT_EQ(server().requestsTo("POST", remind()).size(), 2u);
    // Nothing was ticked again after the refusal, so both ids come from the kept ticks, joined by
    // a comma in row order.
    EXPECT_EQ(server().lastRequest()->formValue("userIds"), "11,13");
    EXPECT_EQ(overview->financeAlertPopupView(), popUp);
}

TEST_F(FinanceReminderTest, NobodyOwingSaysSoAndSendingThenAsksForATick) {
    auto popUp = openReminder(json::array());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->tableView().numberOfRowsInSection(0), 0);
    EXPECT_TRUE(inPopUp(*popUp, "没有可选队员哦"));
    // Lets the note about the empty list go before the next text is looked for.
    advance(3);
    // The send button works on an empty list as well; the call ends with a text asking for a
    // choice and no request is made.
    send(*popUp);
    EXPECT_TRUE(inPopUp(*popUp, "没有选择球员哦"));
    EXPECT_EQ(server().requestsTo("POST", remind()).size(), 0u);
}

TEST_F(FinanceReminderTest, AReloadRebuildsTheRowsUntickedFromTheNewRecords) {
    auto popUp = openReminder(threeOwing());
    ASSERT_NE(popUp, nullptr);
    tick(*popUp, 0);
    // 阿强 moves from row 0 to row 1. A tick remembered by position would now mark 小周.
    route("GET", arrears(), listReply(json::array({owing(14, "小周", "10"), owing(11, "阿强", "30")}), "data"));
    reload(*popUp);
    ASSERT_EQ(popUp->tableView().numberOfRowsInSection(0), 2);
    EXPECT_FALSE(row(*popUp, 0)->isTickSelected());
    // The row must hold the very record the manager has, not an equal one, or a tick would never
    // reach the send.
    EXPECT_EQ(row(*popUp, 0)->feeListMember(), popUp->financeManager()->getFinanceAlertListMemberAtIndex(0));
    EXPECT_TRUE(inPopUp(*popUp, "小周"));
    send(*popUp);
    EXPECT_TRUE(inPopUp(*popUp, "没有选择球员哦"));

    // A tick lands on the record its row shows.
    advance(3);
    tick(*popUp, 1);
    route("POST", remind(), R"({"status": 0})");
    send(*popUp);
    // Row 1 now shows 阿强, whose id is 11. A row left over from the first load would have stood for
    // 小李.
    EXPECT_EQ(server().lastRequest()->formValue("userIds"), "11");

    // A failed reload keeps the rows and says why on the list.
    advance(3);
    route("GET", arrears(), R"({"status": -1, "msg": "没有权限"})");
    reload(*popUp);
    EXPECT_EQ(popUp->tableView().numberOfRowsInSection(0), 2);
    EXPECT_NE(uitest::find(popUp->tableView(), "没有权限"), nullptr);

    // A list of another type is a failure too, never nobody owing.
    advance(3);
    // The status says success, but data is a string where a list belongs. Read as an empty list,
    // it would wrongly announce that nobody owes.
    route("GET", arrears(), R"({"status": 0, "data": "阿强"})");
    reload(*popUp);
    EXPECT_EQ(popUp->tableView().numberOfRowsInSection(0), 2);
    EXPECT_FALSE(inPopUp(*popUp, "没有可选队员哦"));
    EXPECT_NE(uitest::find(popUp->tableView(), KivoraResponseUnpacker::kFallbackFailureText), nullptr);
}

TEST_F(FinanceReminderTest, CancelTheDimmedAreaAndACancelKeyCloseWithoutSending) {
    for (const char* how : {"cancel", "dimmed area", "cancel key"}) {
        SCOPED_TRACE(how);
        // The three ways share one fixture, so the counter and the server's log start over
        // together; otherwise openReminder would wait for the wrong number of loads. The funds
        // route is then set again for the new overview.
        arrearsLoads = 0;
        server().clear();
        route("GET", funds(), fundsReply(json::array()));
        auto popUp = openReminder(threeOwing());
        ASSERT_NE(popUp, nullptr);
        advance(0.2);
        tick(*popUp, 0);
        if (std::string(how) == "cancel") ASSERT_NE(uitest::tap(popUp->cancelButton()), nullptr);
        else if (std::string(how) == "cancel key") ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        else ASSERT_EQ(uitest::tapAt(popUp->dimmedArea(), {5, 300}), &popUp->dimmedArea());
        // Closing goes through the delegate, and the overview removes the pop-up a moment later,
        // so directly after the tap it is still in place.
        EXPECT_NE(popUp->superview(), nullptr) << "the owner removes it";
        advance(0.2);
        EXPECT_EQ(popUp->superview(), nullptr);
        EXPECT_EQ(server().requestsTo("POST", remind()).size(), 0u);
        // The analytics are reset each time the reminder is opened, so one opening event is
        // expected per turn, and none for closing.
        EXPECT_EQ(eventIds(), std::vector<std::string>{"1083"});
        // Takes the overview off the stack so the next turn starts from the same screen.
        uitest::pop(*nav);
        drain();
        advance(1);
    }
}
