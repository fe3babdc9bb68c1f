/*
 * Drives the page in a navigation stack against routed server replies and checks its lists, table,
 * buttons, toasts and the requests it sends. A test routes the item with serve or route, opens the
 * page, which loads as it appears, and waits through waitForLoad before it looks at the result.
 * That wait counts loads, so tests that open several pages set the count back together with the
 * server's record. A changed reply is routed before the step that makes the page load again.
 */
#include "kivora/finance/KivoraFinanceIncomDetailViewController.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/finance/FinanceScreenTesting.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Screen.h"

using nlohmann::json;
using namespace finance_test;
using Page = KivoraFinanceIncomDetailViewController;
using Form = KivoraCreateNewFinanceUnitViewController;
using Row = KivoraPlayerTableCell;

namespace {

constexpr std::int64_t kItem = 701;

// The user id is the fee id less 9000, so fee 9012 belongs to user 12. As the two differ, a
// request that carried the user id would miss the route set for the fee.
json person(std::int64_t feeId, const std::string& name, int state, const std::string& amount = "50") {
    return {{"id", feeId}, {"userId", feeId - 9000}, {"name", name}, {"amount", amount}, {"state", state},
            {"date", "2016-05-28 09:00:00"}};
}

// A null description leaves the key out of the reply, while an empty string is sent as it is; the
// title test needs both.
json item(json feeList, json description = "五月队费") {
    json data = {{"id", kItem}, {"type", 0}, {"amount", 250}, {"due", "100"}, {"date", "2016-05-28 09:00:00"},
                 {"feeList", std::move(feeList)}};
    if (!description.is_null()) data["description"] = std::move(description);
    return data;
}

// Two have state 0, two state 1 and one state 2. The order matters: the confirm test changes
// element 2, fee 9012, and finds the same person in row 0 of the owing section.
json fivePeople() {
    return json::array({person(9010, "陈志远", 0), person(9011, "王磊", 0), person(9012, "刘洋", 1),
                        person(9013, "赵强", 2), person(9019, "外援小张", 1)});
}

std::string reply(const json& data) { return json{{"status", 1}, {"msg", ""}, {"data", data}}.dump(); }

}  // namespace

class FeeItemDetailTest : public FinanceScreenTest {
protected:
    // Calling it again changes what the page's next load gets.
    void serve(const json& data) { route("GET", fund(kItem), reply(data)); }

    std::shared_ptr<Page> open(bool flag = true) {
        auto page = Page::initWithIncomDetailViewControllerWithTeamId(kTeam, kItem, flag);
        // This is the roster for the item form; the people in the table come from the served
        // reply.
        std::vector<Page::Member> pool;
        for (std::int64_t id : {1001, 1002, 1003}) {
            auto m = std::make_shared<KivoraFeeListMember>();
            m->userId = id;
            m->name = "队员" + std::to_string(id);
            m->amount = "0";
            m->state = 1;
            pool.push_back(m);
        }
        page->setAllMemberList(pool);
        uitest::push(*nav, page);
        drain();
        waitForLoad(*page);
        return page;
    }
    // Each load has an overlay of its own: ask for the current one every time.
    void waitForLoad(Page& page) {
        // n is the number of item requests expected since the count was last 0, so a second load
        // is not mistaken for the first. The request alone is not enough, as it is recorded before
        // its reply is handled: the overlay must be down too. A timeout leaves this helper, not
        // the test that called it.
        const std::size_t n = ++loads;
        ASSERT_TRUE(advanceUntil([&] { return server().requestsTo("GET", fund(kItem)).size() >= n && !page.progressHud()->isShowing(); }));
        advance(0.5);
    }
    static std::vector<std::string> names(const std::vector<Page::Member>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m->name.value_or(""));
        return out;
    }
    static std::shared_ptr<Row> row(Page& page, int r, int section) {
        return std::dynamic_pointer_cast<Row>(
            page.financeMemberTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, section)));
    }
    // Goes back to 0 whenever server().clear() empties the record of requests, or the next wait
    // would ask for more requests than come.
    std::size_t loads = 0;
};

TEST_F(FeeItemDetailTest, ThePageListsWhoOwesAndWhoPaidUnderTheItemsTotals) {
    serve(item(fivePeople()));
    auto page = open();
    EXPECT_EQ(page->title(), "五月队费");
    EXPECT_EQ(names(page->unPayedMemberList()), (std::vector<std::string>{"刘洋", "外援小张"}));
    EXPECT_EQ(names(page->payedMemberList()), (std::vector<std::string>{"陈志远", "王磊"})) << "state 2 is in neither";
    auto& table = *page->financeMemberTableView();
    // Three with the summary, which has a header but no rows; sections 1 and 2 hold the people.
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 2);
    EXPECT_EQ(table.rectForRow(ui::IndexPath::forRow(0, 1)).size.height, 55);
    EXPECT_EQ(table.rectForHeaderInSection(0).size.height, 110);
    EXPECT_EQ(table.rectForFooterInSection(1).size.height, 15);
    // The total is sent as the number 250 and drawn with the currency sign; the due text, 100, is
    // drawn without one.
    for (const char* text : {"￥250", "100", "已收款", "未收款", "刘洋", "添加收入"})
        EXPECT_NE(uitest::find(*page->view(), text), nullptr) << text;
    EXPECT_EQ(row(*page, 0, 1)->reuseIdentifier(), "financeIncomeDetailTableCell");
    EXPECT_EQ(row(*page, 0, 1)->delegate().get(), page.get());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"分摊详情页面"});
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_fee_item"));
}

// For money a person is paid or unpaid only by a whole-number state of 0 or 1, however it is
// written (1.0, "0"): one without a state, or with anything else there, is in neither list.
TEST_F(FeeItemDetailTest, APersonWithoutAStateOfZeroOrOneIsInNeitherList) {
    json people = json::array();
    // Of these ten, "0" and 0 land among the paid, 1.0 and 1 among those who owe. Null, a word,
    // 0.5, a list, an object and -1 land in neither.
    const std::pair<const char*, json> states[] = {
        {"空状态", nullptr}, {"文字", "已交"}, {"文本", "0"},  {"小数", 0.5}, {"整数小数", 1.0},
        {"列表", json::array({0})}, {"对象", json::object()}, {"负数", -1}, {"已交", 0}, {"未交", 1},
    };
    for (const auto& [name, state] : states) {
        // The growing array numbers the fees 9020 to 9029, so no two of them share an id.
        json p = person(9020 + static_cast<std::int64_t>(people.size()), name, 0);
        p["state"] = state;
        people.push_back(std::move(p));
    }
    json without = person(9090, "无状态", 0);
    // A missing key is a case apart from the null above.
    without.erase("state");
    people.push_back(std::move(without));
    serve(item(people));
    auto page = open();
    EXPECT_EQ(names(page->unPayedMemberList()), (std::vector<std::string>{"整数小数", "未交"}));
    EXPECT_EQ(names(page->payedMemberList()), (std::vector<std::string>{"文本", "已交"}));
    // In neither list also means not drawn on the page.
    EXPECT_EQ(uitest::find(*page->view(), "无状态"), nullptr);
    EXPECT_EQ(uitest::find(*page->view(), "空状态"), nullptr);
}

TEST_F(FeeItemDetailTest, TheTitleFallsBackAndOddMemberListsShowBareHeaders) {
    struct Case {
        const char* what;
        json data;
        const char* title;
        int unpaid, paid;
    };
    // One of the three elements is an object, so one paid person is expected and no row for the
    // text or the number.
    json notObjects = json::array({person(9011, "王磊", 0), "x", 3});
    // The two cases without a description text expect the page's default title. The others vary
    // the list and still expect a table with both headers, even at 0 rows.
    const Case cases[] = {
        {"empty description", item(fivePeople(), ""), "收入详情", 2, 2},
        {"no description", item(fivePeople(), nullptr), "收入详情", 2, 2},
        {"nobody owes", item(json::array({person(9010, "陈志远", 0)})), "五月队费", 0, 1},
        {"no feeList", [] { json d = item(json::array()); d.erase("feeList"); return d; }(), "五月队费", 0, 0},
        {"feeList not a list", item(json::object({{"a", 1}})), "五月队费", 0, 0},
        {"members not objects", item(notObjects), "五月队费", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.data);
        // Set back together with the server's record, so the new page's load counts as the first.
        loads = 0;
        server().clear();
        auto page = open();
        EXPECT_EQ(page->title(), c.title);
        ASSERT_NE(page->financeMemberTableView(), nullptr);
        EXPECT_EQ(page->financeMemberTableView()->numberOfRowsInSection(1), c.unpaid);
        EXPECT_EQ(page->financeMemberTableView()->numberOfRowsInSection(2), c.paid);
        EXPECT_NE(uitest::find(*page->view(), "未收款"), nullptr);
        EXPECT_NE(uitest::find(*page->view(), "已收款"), nullptr);
        uitest::pop(*nav);
        drain();
        advance(1);
    }
}

TEST_F(FeeItemDetailTest, AnAdministratorGetsTheRowButtonsButNotTheBar) {
    serve(item(fivePeople()));
    struct Case {
        const char* what;
        Role role;
        bool bar, buttons;
    };
    // The bar goes with the captain, the row buttons with the captain or an administrator of this
    // very team; a role in another team gives neither.
    const Case cases[] = {
        {"captain", Role::Captain, true, true},
        {"administrator", Role::Admin, false, true},
        {"member", Role::Member, false, false},
        {"administrator of another team", Role::AdminElsewhere, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the page opens, because the page reads the role when its load builds the
        // table.
        viewer(c.role);
        loads = 0;
        server().clear();
        // The opener's flag decides nothing.
        auto page = open(!c.buttons);
        EXPECT_EQ(page->addButton() != nullptr, c.bar);
        EXPECT_EQ(uitest::find(*page->view(), "添加收入") != nullptr, c.bar);
        // The same sum as the page's: screen height less the navigation bar and 20. The captain's
        // bar takes 49 of it.
        const double full = ui::Screen::main().bounds().size.height - (nav->navigationBar().frame().height() + 20);
        EXPECT_EQ(page->financeMemberTableView()->frame().height(), c.bar ? full - 49 : full);
        // A paid row can still be deleted but has nothing left to confirm.
        auto unpaid = row(*page, 0, 1);
        auto paid = row(*page, 0, 2);
        EXPECT_EQ(unpaid->deleteArea() != nullptr, c.buttons);
        EXPECT_EQ(unpaid->confirmPayButton() != nullptr, c.buttons);
        EXPECT_EQ(paid->deleteArea() != nullptr, c.buttons);
        EXPECT_EQ(paid->confirmPayButton(), nullptr);
        uitest::pop(*nav);
        drain();
        advance(1);
    }
}

TEST_F(FeeItemDetailTest, ConfirmAndDeleteSendTheFeeEntryAndLoadTheItemAgain) {
    serve(item(fivePeople()));
    auto page = open();
    // Holding the first table keeps it alive, so it can be compared with its successor and asked
    // for its superview after the reload.
    const auto table = page->financeMemberTableView();
    route("PUT", fee(kItem, 9012), R"({"status": 0})");
    // Routed before the tap, because a change that succeeds makes the page load by itself. Element
    // 2 is fee 9012, now paid.
    json after = fivePeople();
    after[2]["state"] = 0;
    serve(item(after));
    ASSERT_NE(uitest::tap(*row(*page, 0, 1)->confirmPayButton()), nullptr);
    waitForLoad(*page);
    EXPECT_EQ(server().requestsTo("PUT", fee(kItem, 9012)).size(), 1u);
    EXPECT_EQ(names(page->unPayedMemberList()), std::vector<std::string>{"外援小张"});
    // The lists follow the reply's order, so the person just confirmed comes after the two who had
    // paid.
    EXPECT_EQ(names(page->payedMemberList()), (std::vector<std::string>{"陈志远", "王磊", "刘洋"}));
    EXPECT_NE(page->financeMemberTableView(), table) << "a new table, back at the top";
    EXPECT_EQ(table->superview(), nullptr);

    route("DELETE", fee(kItem, 9019), R"({"status": 0})");
    serve(item(json::array({person(9010, "陈志远", 0)})));
    // With fee 9012 among the paid, row 0 of the owing section is now fee 9019.
    ASSERT_NE(uitest::tap(*row(*page, 0, 1)->deleteArea()), nullptr);
    waitForLoad(*page);
    EXPECT_EQ(server().requestsTo("DELETE", fee(kItem, 9019)).size(), 1u);
    EXPECT_TRUE(page->unPayedMemberList().empty());
}

TEST_F(FeeItemDetailTest, ARefusedOrUnreadableChangeToastsAndLeavesTheLists) {
    struct Case {
        const char* what;
        std::string reply;
        const char* toast;
    };
    // A refusal is toasted in the server's own words, a reply that cannot be parsed with a general
    // text.
    const Case cases[] = {
        {"refused", R"({"status": -1, "msg": "已确认过"})", "已确认过"},
        {"not JSON", "<html>", "服务器忙,请稍后再试"},
    };
    serve(item(fivePeople()));
    auto page = open();
    const auto table = page->financeMemberTableView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        route("PUT", fee(kItem, 9012), c.reply);
        // Both cases use one page and one route, so the requests add up and the wait asks for one
        // more than before. waitForLoad would not do here, as no item load follows.
        const std::size_t before = server().requestsTo("PUT", fee(kItem, 9012)).size();
        ASSERT_NE(uitest::tap(*row(*page, 0, 1)->confirmPayButton()), nullptr);
        waitFor("PUT", fee(kItem, 9012), before + 1, *page->progressHud());
        EXPECT_EQ(page->serverResult(), c.toast);
        EXPECT_TRUE(toastShows(c.toast));
        // Still the one load from opening the page: a refused change does not fetch the item
        // again.
        EXPECT_EQ(server().requestsTo("GET", fund(kItem)).size(), 1u);
        EXPECT_EQ(page->financeMemberTableView(), table);
        EXPECT_EQ(page->unPayedMemberList().size(), 2u);
        advance(3);
    }
}

TEST_F(FeeItemDetailTest, AFailedLoadKeepsTableAndTitle) {
    route("GET", fund(kItem), R"({"status": -1, "msg": "账目不存在"})");
    auto page = open();
    // Nothing had loaded before, so there is neither a table nor a title to keep.
    EXPECT_EQ(page->financeMemberTableView(), nullptr);
    EXPECT_EQ(page->title(), "");

    serve(item(fivePeople()));
    page->requestUnitDetail();
    waitForLoad(*page);
    const auto table = page->financeMemberTableView();
    ASSERT_NE(table, nullptr);
    route("GET", fund(kItem), R"({"status": -1, "msg": "账目不存在"})");
    page->requestUnitDetail();
    waitForLoad(*page);
    EXPECT_EQ(page->financeMemberTableView(), table);
    EXPECT_EQ(page->title(), "五月队费");
    // A failed load toasts a general text here and not the msg of the reply, unlike a refused
    // change.
    EXPECT_TRUE(toastShows("服务器忙，稍后再试试^^"));
}

TEST_F(FeeItemDetailTest, TheTotalIsAWholeNumberAndTheOutstandingTextAsSent) {
    json data = item(fivePeople());
    // The number 12.5 is expected as 12, its fraction dropped, while the due text is a string and
    // keeps its last zero.
    data["amount"] = 12.5;
    data["due"] = "37.50";
    serve(data);
    auto page = open();
    EXPECT_NE(uitest::find(*page->view(), "￥12"), nullptr);
    EXPECT_NE(uitest::find(*page->view(), "37.50"), nullptr);
}

TEST_F(FeeItemDetailTest, EachFormGetsTheWholePoolWhateverTheLastOneDidWithIt) {
    serve(item(fivePeople()));
    auto page = open();
    // The second round shows whether the first form's edits reached the page's roster.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(uitest::tap(*page->addButton()), nullptr);
        advance(1);
        // The navigation stack owns the form and the form owns the pool, so neither is used after
        // the pop below.
        auto* form = dynamic_cast<Form*>(nav->topViewController());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->mode(), Form::Mode::AddToFeeItem);
        EXPECT_EQ(form->fundId(), kItem);
        EXPECT_EQ(form->teamId(), kTeam);
        auto& pool = form->allMemberList();
        ASSERT_EQ(pool.size(), 3u);
        EXPECT_FALSE(pool[0]->isSelected);
        EXPECT_EQ(pool[0]->amount, "0");
        // What a form does to its pool before it is cancelled.
        pool[0]->isSelected = true;
        pool[0]->amount = "30";
        pool.erase(pool.begin() + 1);
        uitest::pop(*nav);
        drain();
        // The pop makes the page appear again and load the item; waiting for it keeps the count of
        // loads right.
        waitForLoad(*page);
    }
    EXPECT_EQ(page->allMemberList().size(), 3u);
    EXPECT_FALSE(page->allMemberList()[0]->isSelected);
}
