/*
 * Drives a real team finance screen on a navigation stack with hand-routed server replies, and
 * compares its rows, balances, toasts, events and requests with what each reply should give. A
 * test routes the reply before it opens the screen, because appearing starts the load. A later
 * route for the same request replaces the earlier one, which is how a book changes or starts to
 * fail within a test. Request counts run on through a test, so a wait names the total expected,
 * not the number of new requests. The last tests go through the fee item chooser, whose loads also
 * change what the screen shows.
 */
#include "kivora/finance/KivoraTeamFinanceViewController.h"

#include <functional>

#include "kit/RefreshControl.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/finance/FinanceScreenTesting.h"
#include "kivora/finance/KivoraCreateIncomeUnitPopUpView.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/finance/KivoraFinanceIncomDetailViewController.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFinanceViewController.h"
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/net/RecordLoader.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

using nlohmann::json;
using namespace finance_test;
using Screen = KivoraTeamFinanceViewController;
using Form = KivoraCreateNewFinanceUnitViewController;
using Detail = KivoraFinanceIncomDetailViewController;
using Cell = KivoraTeamFinanceDetailTableCell;

namespace {

// Three months: May holds fee item 701 (owing) and expense 702, April fee item 703 (settled) and
// sponsorship 704, March fee item 705 (owing).
json book() {
    // The arguments are id, date, type (0 fee item, 1 expense, 2 sponsorship) and, for fee items,
    // the money outstanding. Tests lean on the order: index 0 is 701 and index 4 is 705. Only 701
    // and 705 owe, so the outstanding filter empties April completely.
    return json::array({unit(701, "2016-05-28 09:00:00", 0, "100"), unit(702, "2016-05-26 10:07:00", 1),
                        unit(703, "2016-04-10 09:00:00", 0, "0"), unit(704, "2016-04-02 12:00:00", 2),
                        unit(705, "2016-03-01 09:00:00", 0, "25")});
}

// The image path follows from the id, so 1001 gives images/users/1001.png; the pool test rebuilds
// the expected path by the same rule.
std::shared_ptr<ModelTeamPlayer> player(std::int64_t id, const std::string& name) {
    auto p = std::make_shared<ModelTeamPlayer>();
    p->usersId = id;
    p->userName = name;
    p->userImage = "images/users/" + std::to_string(id) + ".png";
    return p;
}

}  // namespace

// Fixture for screens of one team, kTeam. Its helpers read the table through its public calls, so
// the tests check what a user would see and not the private grouping.
class TeamFinanceTest : public FinanceScreenTest {
protected:
    // Only sets the answer to the next load; a screen already open keeps its rows until something
    // makes it ask again.
    void serveBook(const json& units) { route("GET", funds(), fundsReply(units)); }

    // The flag is what the opener claims, separate from the viewer's real role. The request count
    // is taken before the push, so a test can open several screens and each time wait for that
    // screen's own load. The roster is set before the push, so it is in place before any fee
    // member pool is made from it.
    std::shared_ptr<Screen> open(bool flag = true) {
        const std::size_t before = server().requestsTo("GET", funds()).size();
        auto screen = std::make_shared<Screen>(flag, kTeam);
        screen->memberList = {player(1001, "陈志远"), player(1002, "王磊"), player(1003, "刘洋")};
        uitest::push(*nav, screen);
        drain();
        waitForLoad(*screen, before + 1);
        return screen;
    }
    // In a test that opened one screen, the next load is number 2, whatever started it: a pull, a
    // delete or a new appearance.
    void waitForLoad(Screen& screen, std::size_t n) { waitFor("GET", funds(), n, *screen.progressHud()); }
    // Back on the overview, once the load its appearance starts is done.
    void back(Screen& screen) {
        // Counted before the pop, since the pop itself starts the load to wait for. Index 1 holds
        // the screen only while it sits directly on the root, so a test must not leave an older
        // screen beneath it.
        const std::size_t before = server().requestsTo("GET", funds()).size();
        uitest::popToIndex(*nav, 1);
        drain();
        waitForLoad(screen, before + 1);
    }

    // Usable once the first load has been asked; until then the screen has no table and the
    // dereference has nothing to point at.
    static ui::TableView& table(Screen& s) { return *s.financeUnitTable(); }
    // Null when the table has no cell for that row at the moment, or when the cell is of another
    // class, such as the loading or failure face.
    static std::shared_ptr<Cell> cell(Screen& s, int row, int section) {
        return std::dynamic_pointer_cast<Cell>(table(s).cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }
    // Answers "none" for a missing cell or model and an empty string for a unit without an id, so
    // the two cases stay apart in a failed comparison.
    static std::string unitIdAt(Screen& s, int row, int section) {
        auto c = cell(s, row, section);
        return c && c->financeModel() ? c->financeModel()->financeUnitId.value_or("") : "none";
    }
    // Unit ids section by section, months after the header.
    static std::vector<std::vector<std::string>> shown(Screen& s) {
        std::vector<std::vector<std::string>> out;
        auto& t = table(s);
        // Starts at 1 because section 0 carries the balances and no units.
        for (int section = 1; section < t.numberOfSections(); ++section) {
            out.emplace_back();
            for (int row = 0; row < t.numberOfRowsInSection(section); ++row) {
                auto c = std::dynamic_pointer_cast<Cell>(t.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
                // A row outside the visible part may have no cell yet, so it is scrolled into view
                // and asked for again. A row that still gives none is recorded as "?", which keeps
                // the row count right and makes the comparison fail visibly.
                if (!c) {
                    uitest::ListDriver::scrollTo(t, t.rectForRow(ui::IndexPath::forRow(row, section)).origin);
                    c = std::dynamic_pointer_cast<Cell>(t.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
                }
                out.back().push_back(c && c->financeModel() ? c->financeModel()->financeUnitId.value_or("") : "?");
            }
        }
        // Back to the top, so that later searches and taps find the header and the first months on
        // screen again.
        uitest::ListDriver::scrollTo(t, {0, 0});
        t.layoutIfNeeded();
        return out;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, so the checks after the
    // call still run.
    void tapSwitch(Screen& s, const char* title) {
        ASSERT_NE(uitest::tap(*uitest::find(*s.catagoryIndicator(), title)), nullptr);
        drain();
    }
    // Null when the top screen is of another class. Callers let the push animation pass first and
    // assert the result before using it.
    template <class T>
    T* top() { return dynamic_cast<T*>(nav->topViewController()); }
};

// Two sources decide what a viewer may do: the opener's flag gives the bottom bar and is handed on
// to the detail, while the reminder button and the delete swipe depend on the viewer's current
// role for this team.
TEST_F(TeamFinanceTest, TheBarFollowsTheOpenerWhileReminderAndDeleteAskTheRoleAgain) {
    struct Case {
        const char* what;
        bool flag;
        Role role;
        bool bar, remind, swipe;
    };
    // The flag and the role disagree on purpose in three cases. An administrator opened with false
    // gets no bar but can still remind and delete; a member opened with true gets the bar and
    // neither of the others.
    const Case cases[] = {
        {"captain", true, Role::Captain, true, true, true},
        {"administrator", false, Role::Admin, false, true, true},
        {"member since the home page", true, Role::Member, true, false, false},
        {"member", false, Role::Member, false, false, false},
        {"administrator of another team", true, Role::AdminElsewhere, true, false, false},
    };
    serveBook(book());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewer(c.role);
        auto screen = open(c.flag);
        EXPECT_EQ(screen->title(), "队费");
        ASSERT_NE(screen->financeUnitTable(), nullptr);
        EXPECT_EQ(screen->bottomBar() != nullptr, c.bar);
        EXPECT_EQ(uitest::find(nav->navigationBar(), "缴费提醒") != nullptr, c.remind);
        // The height left under the status bar (20) and the navigation bar. With a screen of 667
        // and a bar of 44 it is 603, and the table gets 554 when the 49 high bottom bar is there.
        const double below = ui::Screen::main().bounds().size.height - (nav->navigationBar().frame().height() + 20);
        EXPECT_EQ(table(*screen).frame().height(), c.bar ? below - 49 : below);
        ASSERT_TRUE(uitest::ListDriver::selectRow(table(*screen), ui::IndexPath::forRow(0, 1)));
        advance(1);
        auto* detail = top<Detail>();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->fundId(), 701);
        EXPECT_EQ(detail->teamId(), kTeam);
        EXPECT_EQ(detail->isCaptainOrAdmin(), c.flag);
        back(*screen);
        // Swipes 702, the expense, so the role check is seen on a unit that is not a fee item.
        EXPECT_EQ(uitest::ListDriver::swipeRow(table(*screen), ui::IndexPath::forRow(1, 1)), c.swipe);
        // Back to the root, so the next case's screen again lands at index 1, where back() expects
        // it.
        uitest::popToIndex(*nav, 0);
        drain();
        advance(1);
    }
}

TEST_F(TeamFinanceTest, TheHeaderShowsTheSummaryAndMonthsHoldTheirUnits) {
    serveBook(book());
    auto screen = open();
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"701", "702"}, {"703", "704"}, {"705"}}));
    // The amounts come from the summary in the reply, not from adding up the units: the same ￥250
    // shows for an empty book in a later test.
    for (const char* text : {"￥250", "120 >", "总余额", "我的支出", "总收入", "900", "总支出", "-650", "75", "05月", "04月"})
        EXPECT_NE(uitest::find(*screen->view(), text), nullptr) << text;
    // Row height depends on the unit's type: 110 for fee item 701, 95 for expense 702.
    EXPECT_EQ(table(*screen).rectForRow(ui::IndexPath::forRow(0, 1)).size.height, 110);
    EXPECT_EQ(table(*screen).rectForRow(ui::IndexPath::forRow(1, 1)).size.height, 95);
    EXPECT_EQ(table(*screen).rectForHeaderInSection(0).size.height, 270);
    EXPECT_EQ(table(*screen).rectForHeaderInSection(1).size.height, 30);
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_overview"));
}

TEST_F(TeamFinanceTest, OutstandingShowsOwingUnitsUnderTheirMonthsAndAllBringsEverythingBack) {
    serveBook(book());
    auto screen = open();
    // Cleared after opening, so the event list at the end holds only what the switch sent.
    kit::Services::standInAnalytics().reset();
    // Kept to compare pointers later. The switch lives in this header, so a header rebuilt on
    // reload would fall back to its first choice.
    const auto header = screen->financeTableHeaderView();

    tapSwitch(*screen, "未收款");
    EXPECT_EQ(screen->choosedUnitType(), Screen::kOutstandingUnits);
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"701"}, {"705"}}));
    EXPECT_NE(uitest::find(*screen->view(), "03月"), nullptr);
    // April goes as a whole: 703 has "0" outstanding and 704 is a sponsorship. A month with no
    // unit left gets no empty section.
    EXPECT_EQ(uitest::find(*screen->view(), "04月"), nullptr);
    EXPECT_EQ(screen->financeTableHeaderView(), header) << "made once: the switch keeps its choice";
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_outstanding"));

    // Again: only the event.
    tapSwitch(*screen, "未收款");
    EXPECT_EQ(shown(*screen).size(), 2u);

    tapSwitch(*screen, "全部");
    EXPECT_EQ(shown(*screen).size(), 3u);
    // Two taps on "未收款" give two events, even though the second changes nothing; "全部" gives none.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"1053", "1053"}));
    // The switch filters the units already held, so the load from opening stays the only one.
    EXPECT_EQ(server().requestsTo("GET", funds()).size(), 1u);
}

TEST_F(TeamFinanceTest, ADeleteOnOutstandingSendsTheUnitShownThenReloadsAndRefilters) {
    serveBook(book());
    auto screen = open();
    tapSwitch(*screen, "未收款");
    // The same index path means different units in the two groupings: row 0 of section 2 is 705
    // here but 703 with all units shown. Looking the row up in the wrong grouping would delete a
    // settled April item.
    ASSERT_EQ(unitIdAt(*screen, 0, 2), "705");

    route("DELETE", fund(705), R"({"status": 1})");
    json rest = book();
    // Index 4 is 705. The shorter book is served before the swipe, because a successful delete
    // starts the reload at once.
    rest.erase(4);
    serveBook(rest);
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(table(*screen), ui::IndexPath::forRow(0, 2)));
    waitForLoad(*screen, 2);
    EXPECT_EQ(server().requestsTo("DELETE", fund(705)).size(), 1u);
    // The last request is the reload, and it starts from the first page instead of going on from
    // the units held.
    EXPECT_EQ(server().requests().back().queryValue("start"), "0");
    EXPECT_TRUE(toastShows("删除队费成功"));
    // The filter is still on after the reload, so March is gone and April stays hidden.
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"701"}}));
}

TEST_F(TeamFinanceTest, ARefusedOrUnreadableDeleteToastsAndKeepsTheRow) {
    struct Case {
        const char* what;
        std::string reply;
        const char* toast;
    };
    // A refusal shows the server's own message; a reply that cannot be parsed has none to give, so
    // a fixed text stands in.
    const Case cases[] = {
        {"refused", R"({"status": -1, "msg": "无权删除"})", "无权删除"},
        {"not JSON", "<html>502</html>", "服务器忙,请稍后再试"},
    };
    serveBook(book());
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        route("DELETE", fund(702), c.reply);
        // Both cases delete 702, so the count already reached has to be added to the wait.
        const std::size_t before = server().requestsTo("DELETE", fund(702)).size();
        ASSERT_TRUE(uitest::ListDriver::swipeToDelete(table(*screen), ui::IndexPath::forRow(1, 1)));
        waitFor("DELETE", fund(702), before + 1, *screen->progressHud());
        EXPECT_TRUE(toastShows(c.toast));
        // Still the one load from opening: a failed delete asks for no new book, and the row stays
        // where it was.
        EXPECT_EQ(server().requestsTo("GET", funds()).size(), 1u);
        EXPECT_EQ(unitIdAt(*screen, 1, 1), "702");
        advance(3);
    }
}

TEST_F(TeamFinanceTest, PastTheLastPageAPullUpToastsAndAnEmptyBookShowsOnlyTheBalances) {
    // All twenty units fall in one month, which is why section 1 alone is counted below.
    serveBook(units(20));
    auto screen = open();
    serveBook(json::array());
    screen->loadMoreFooter()->beginRefreshing();
    waitForLoad(*screen, 2);
    // The next page starts at the number of units held: 20 units, so start is 20. An empty page
    // past that point ends the list and leaves the rows alone.
    EXPECT_EQ(server().requests().back().queryValue("start"), "20");
    EXPECT_TRUE(toastShows("列表加载完成"));
    EXPECT_EQ(table(*screen).numberOfRowsInSection(1), 20);

    viewer(Role::Member);
    auto empty = open(false);
    ASSERT_NE(empty->financeUnitTable(), nullptr);
    // An empty book is a success: the balances section stays and there are no month sections, nor
    // a failure face.
    EXPECT_EQ(table(*empty).numberOfSections(), 1);
    EXPECT_NE(uitest::find(*empty->view(), "￥250"), nullptr);
    EXPECT_EQ(uitest::find(*empty->view(), "-1"), nullptr);
}

TEST_F(TeamFinanceTest, AFailedFirstLoadShowsItsFaceWhichATapAPullOrTheNextAppearanceAsksAgain) {
    // The face is an ordinary row in section 0. Once a book shows, that section has no rows, and
    // this gives "(no face)".
    const auto faceText = [](Screen& s) {
        auto face = std::dynamic_pointer_cast<NodataTableViewCell>(
            table(s).cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        return face ? face->noticeStr() : std::string("(no face)");
    };
    route("GET", funds(), R"({"status": -1, "msg": "没有权限"})");
    auto screen = open();
    ASSERT_NE(screen->financeUnitTable(), nullptr) << "never a blank page";
    // The server's words, where it gave them.
    EXPECT_TRUE(toastShows("没有权限"));
    EXPECT_EQ(screen->bookFaceText(), "没有权限");
    EXPECT_EQ(faceText(*screen), "没有权限");
    EXPECT_EQ(uitest::find(*screen->view(), "总余额"), nullptr) << "no zeroed balances";

    // A tap on the face, a pull-down, the next appearance: each asks again.
    const std::function<void()> askAgain[] = {
        [&] { screen->didSelectRow(table(*screen), ui::IndexPath::forRow(0, 0)); },
        [&] { screen->refreshHeader()->beginRefreshing(); },
        [&] {
            // Covers the screen with a plain one and pops it, so the same object appears a second
            // time, with its failed load behind it.
            uitest::push(*nav, ui::make<BaseViewController>());
            drain();
            advance(1);
            uitest::pop(*nav);
        },
    };
    // The load from opening is number 1. The three retries wait for 2, 3 and 4, and the tap after
    // the book is served waits for 5.
    std::size_t asked = 1;
    for (const auto& ask : askAgain) {
        advance(3);
        ask();
        drain();
        waitForLoad(*screen, ++asked);
        EXPECT_EQ(table(*screen).numberOfRowsInSection(0), 1) << "still failing: the face stays";
    }
    serveBook(book());
    advance(3);
    screen->didSelectRow(table(*screen), ui::IndexPath::forRow(0, 0));
    drain();
    waitForLoad(*screen, ++asked);
    EXPECT_EQ(screen->bookFaceText(), "");
    // The face row is gone, and section 0 is left with its header alone.
    EXPECT_EQ(table(*screen).numberOfRowsInSection(0), 0);
    EXPECT_EQ(shown(*screen).size(), 3u);
}

TEST_F(TeamFinanceTest, WhileTheFirstLoadIsOutTheLoadingFaceShows) {
    auto slow = uitest::Reply::json(fundsReply(book()));
    // The delay keeps the reply out while the checks after drain() run; an immediate reply could
    // replace the loading face before it is read.
    slow.delay = std::chrono::milliseconds(300);
    server().route("GET", funds(), slow);
    // Built by hand because open() returns only after the load is done, too late to see the
    // loading face.
    auto screen = std::make_shared<Screen>(true, kTeam);
    uitest::push(*nav, screen);
    drain();
    ASSERT_NE(screen->financeUnitTable(), nullptr);
    EXPECT_EQ(screen->bookFaceText(), RecordLoader::kLoadingText);
    waitForLoad(*screen, 1);
    EXPECT_EQ(screen->bookFaceText(), "");
}

TEST_F(TeamFinanceTest, AWrongBookIsAFailureNeverTheEmptyBookAndTheRowsShownStay) {
    // Units of another type, or none that is a unit: not an empty book.
    for (const char* wrong : {R"({"status": 1, "balance": 9, "datas": "none"})", R"({"status": 1, "datas": [1, {"id": {}}]})"}) {
        SCOPED_TRACE(wrong);
        route("GET", funds(), wrong);
        auto screen = open();
        // The second reply does hold an array, but nothing in it is a unit, and that counts as a
        // failure. Only an array that is really empty makes an empty book.
        EXPECT_EQ(screen->bookFaceText(), KivoraFinanceManager::kFallbackFailure);
        EXPECT_TRUE(toastShows(KivoraFinanceManager::kFallbackFailure));
        EXPECT_TRUE(screen->finaceManager()->teamLoad().failureFace);
        uitest::pop(*nav);
        advance(3);
    }
    serveBook(book());
    auto screen = open();
    ASSERT_EQ(shown(*screen).size(), 3u);
    advance(3);
    // The same kind of bad reply after a good book: it toasts, but the rows already shown are kept
    // and no face takes their place.
    route("GET", funds(), R"({"status": 1, "datas": "none"})");
    screen->refreshHeader()->beginRefreshing();
    waitForLoad(*screen, 2);
    EXPECT_TRUE(toastShows(KivoraFinanceManager::kFallbackFailure));
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"701", "702"}, {"703", "704"}, {"705"}}));
}

TEST_F(TeamFinanceTest, EachScreenOpenedGetsAFreshPoolOfTheRoster) {
    serveBook(book());
    auto screen = open();
    kit::Services::standInAnalytics().reset();

    ASSERT_TRUE(uitest::ListDriver::selectRow(table(*screen), ui::IndexPath::forRow(0, 1)));
    advance(1);
    ASSERT_NE(top<Detail>(), nullptr);
    // A copy of the vector, so the first pool's members stay alive after the detail is popped.
    // Without it, a later pool could reuse their memory and make the pointer comparison below
    // meaningless.
    const auto pool = top<Detail>()->allMemberList();
    ASSERT_EQ(pool.size(), 3u);
    // Dates are compared to the second, so the expected text is made from the pinned clock and not
    // from the real time.
    const std::string now = getCurrentTimeTillSecond(uitest::Fixture::pinnedNow());
    const char* names[] = {"陈志远", "王磊", "刘洋"};
    for (std::size_t i = 0; i < pool.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool[i]->userId, 1001 + static_cast<std::int64_t>(i));
        EXPECT_EQ(pool[i]->name, names[i]);
        EXPECT_EQ(pool[i]->userImg, "images/users/" + std::to_string(1001 + i) + ".png");
        // Members start with no amount and unselected, so nothing entered on an earlier screen
        // carries over to the next one.
        EXPECT_EQ(pool[i]->amount, "0");
        EXPECT_EQ(pool[i]->state, 1);
        EXPECT_EQ(pool[i]->date, now);
        EXPECT_EQ(pool[i]->feeListId, 0);
        EXPECT_FALSE(pool[i]->isSelected);
    }
    back(*screen);

    ASSERT_NE(uitest::tap(*screen->expenseButton()), nullptr);
    advance(1);
    ASSERT_NE(top<Form>(), nullptr);
    EXPECT_EQ(top<Form>()->mode(), Form::Mode::NewExpense);
    EXPECT_EQ(top<Form>()->title(), "支出");
    EXPECT_EQ(top<Form>()->teamId(), kTeam);
    ASSERT_EQ(top<Form>()->allMemberList().size(), 3u);
    EXPECT_NE(top<Form>()->allMemberList()[0], pool[0]) << "a new pool";
    back(*screen);

    ASSERT_NE(uitest::tap(*screen->myExpandLabel()), nullptr);
    advance(1);
    ASSERT_NE(top<KivoraMyFinanceViewController>(), nullptr);
    // The bare amount from the summary, without the " >" that the header label adds.
    EXPECT_EQ(top<KivoraMyFinanceViewController>()->totalAmountString, "120");
    // Opening the fee item's detail sent no event; only the expense button and the own-fees label
    // did.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"1047", "1052"}));
}

TEST_F(TeamFinanceTest, AUnitWithoutANumberForIdIsNoRowAndAnExpenseOpensNothing) {
    json units = book();
    // One unreadable unit among good ones is dropped and the load still succeeds, unlike a reply
    // in which no entry is a unit.
    units[0]["id"] = "x701";
    serveBook(units);
    auto screen = open();
    // Shown, it would open or delete unit 0.
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"702"}, {"703", "704"}, {"705"}}));
    // With 701 dropped, row 0 of May is expense 702, which has no detail to open.
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(*screen), ui::IndexPath::forRow(0, 1)));
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen.get());
}

// --- The fee item chooser --------------------------------------------------------------------

TEST_F(TeamFinanceTest, TheChooserListsTheHeldFeeItemsByMonthWithoutAsking) {
    serveBook(book());
    auto screen = open();
    kit::Services::standInAnalytics().reset();
    ASSERT_NE(uitest::tap(*screen->incomeButton()), nullptr);
    auto chooser = screen->incomeCreatePopupView();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->alpha(), 1);
    advance(0.2);
    auto& list = chooser->financeUnitTableView();
    // One row a month: 701, 703 and 705. Settled item 703 is listed too, since the chooser goes by
    // type and not by money owed; expense 702 and sponsorship 704 are left out.
    ASSERT_EQ(list.numberOfSections(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(list.numberOfRowsInSection(s), 1);
    EXPECT_NE(uitest::find(*chooser, "04月"), nullptr);
    EXPECT_NE(uitest::find(*chooser, "选择已有项目"), nullptr);
    EXPECT_EQ(server().requestsTo("GET", funds()).size(), 1u);
    EXPECT_EQ(eventIds(), std::vector<std::string>{"1050"});
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_chooser"));

    // A pick: the chooser goes at once and the form adds people to that item.
    ASSERT_TRUE(uitest::ListDriver::selectRow(list, ui::IndexPath::forRow(0, 1)));
    // Checked before any time passes: a pick removes the chooser without the closing animation
    // that a dismissal plays.
    EXPECT_EQ(chooser->superview(), nullptr);
    EXPECT_EQ(screen->incomeCreatePopupView(), nullptr);
    advance(1);
    ASSERT_NE(top<Form>(), nullptr);
    EXPECT_EQ(top<Form>()->mode(), Form::Mode::AddToFeeItem);
    // The chooser has no balances section, so its sections count from 0 and section 1 is April,
    // hence 703. In the overview's table the same section would be May.
    EXPECT_EQ(top<Form>()->fundId(), 703);
    EXPECT_EQ(top<Form>()->title(), "增加未收款人");
    EXPECT_EQ(top<Form>()->allMemberList().size(), 3u);
    back(*screen);

    // "新建项目": a new income.
    kit::Services::standInAnalytics().reset();
    ASSERT_NE(uitest::tap(*screen->incomeButton()), nullptr);
    advance(0.2);
    ASSERT_NE(uitest::tap(screen->incomeCreatePopupView()->newItemButton()), nullptr);
    advance(1);
    ASSERT_NE(top<Form>(), nullptr);
    EXPECT_EQ(top<Form>()->mode(), Form::Mode::NewIncome);
    EXPECT_EQ(top<Form>()->title(), "收入");
    // The bar button sends 1050 and "新建项目" adds 1051; the earlier pick of an existing item is not
    // in the list because of the reset.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"1050", "1051"}));
}

TEST_F(TeamFinanceTest, AfterAPullInTheChooserAndItsDismissalTheOverviewShowsWhatTheManagerHolds) {
    serveBook(book());
    auto screen = open();
    tapSwitch(*screen, "未收款");
    ASSERT_NE(uitest::tap(*screen->incomeButton()), nullptr);
    advance(0.2);
    auto chooser = screen->incomeCreatePopupView();

    // The book changed on the server: 705 is gone, 706 owes.
    serveBook(json::array({unit(701, "2016-05-28 09:00:00", 0, "100"), unit(706, "2016-03-03 09:00:00", 0, "60")}));
    chooser->refreshHeader()->beginRefreshing();
    // Load 2 is the chooser's own. The overview does not ask again, yet its rows must follow,
    // because both read the same manager.
    waitFor("GET", funds(), 2, *chooser->progressHud());
    EXPECT_EQ(chooser->financeUnitTableView().numberOfSections(), 2);

    // The close mark only reports; the overview takes the chooser away after the animation.
    ASSERT_NE(uitest::tap(chooser->closeArea()), nullptr);
    EXPECT_NE(chooser->superview(), nullptr);
    advance(0.2);
    EXPECT_EQ(chooser->superview(), nullptr);
    EXPECT_EQ(screen->incomeCreatePopupView(), nullptr);
    // Still on "未收款", and regrouped from the units the chooser fetched: the March row that was 705
    // is now 706.
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{"701"}, {"706"}}));

    // A delete now removes the unit the row shows.
    route("DELETE", fund(706), R"({"status": 1})");
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(table(*screen), ui::IndexPath::forRow(0, 2)));
    // Load 3 is the reload after the delete, so closing the chooser made no request of its own.
    waitForLoad(*screen, 3);
    EXPECT_EQ(server().requestsTo("DELETE", fund(706)).size(), 1u);
}

TEST_F(TeamFinanceTest, TheChoosersDimmedAreaOnlyReportsAndANewChooserReplacesTheOld) {
    serveBook(book());
    auto screen = open();
    ASSERT_NE(uitest::tap(*screen->incomeButton()), nullptr);
    // This reference keeps the old chooser alive after the screen lets go of it, so its cleared
    // delegate can be checked.
    auto first = screen->incomeCreatePopupView();
    screen->incomeClicked();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(first->createIncomViewProtocol(), nullptr) << "the delegate is cleared before removal";
    auto second = screen->incomeCreatePopupView();
    ASSERT_NE(second, first);
    advance(0.2);

    // Beside the panel: the area's middle lies under it.
    ASSERT_EQ(uitest::tapAt(second->dimmedArea(), {5, 300}), &second->dimmedArea());
    // The tap alone leaves the chooser in place; it goes once the 0.2 of closing animation has
    // passed.
    EXPECT_EQ(second->superview(), screen->view().get());
    advance(0.2);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(second->createIncomViewProtocol(), nullptr);
}

TEST_F(TeamFinanceTest, AChooserPullOnAnEmptyBookSaysSoAndPastTheEndSaysTheListIsDone) {
    serveBook(json::array({unit(702, "2016-05-26 10:07:00", 1)}));
    auto screen = open();
    ASSERT_NE(uitest::tap(*screen->incomeButton()), nullptr);
    advance(0.2);
    auto chooser = screen->incomeCreatePopupView();
    // The book holds a unit, but it is an expense, so the chooser has nothing to list.
    EXPECT_EQ(chooser->financeUnitTableView().numberOfSections(), 0);

    serveBook(json::array());
    chooser->refreshHeader()->beginRefreshing();
    waitFor("GET", funds(), 2, *chooser->progressHud());
    // An empty first page and an empty later page give different texts: this one after a
    // pull-down, the other after a pull-up past 20 units.
    EXPECT_NE(uitest::find(chooser->panel(), "已全部加载完"), nullptr);
    advance(3);

    serveBook(units(20));
    chooser->refreshHeader()->beginRefreshing();
    waitFor("GET", funds(), 3, *chooser->progressHud());
    serveBook(json::array());
    chooser->loadMoreFooter()->beginRefreshing();
    waitFor("GET", funds(), 4, *chooser->progressHud());
    EXPECT_NE(uitest::find(chooser->panel(), "列表加载完成"), nullptr);
}
