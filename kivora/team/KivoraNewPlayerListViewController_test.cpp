/*
 * Drives the roster screen end to end against canned server replies: the loads it sends, the
 * stored year, the viewer's role, the tabs, the empty and failed states, and the way to a player's
 * page. Tests set routes and stored defaults before opening the screen, because opening reads
 * both. Where a test opens several screens, it pops and drains between them. The request log and
 * the defaults outlive a screen, so tests count requests from a saved position and reset the keys
 * they depend on.
 */
#include "kivora/team/KivoraNewPlayerListViewController.h"

#include <chrono>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/RosterTesting.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

namespace rostertest {
namespace {

using Page = KivoraNewPlayerListViewController::Page;

// Read from the clock on each call, so expected years follow the current date instead of a fixed
// one.
int currentYear() { return base::Calendar().components(base::now()).year; }

// Joins the year of each request with commas, so one comparison checks both the number of loads
// and their years: four loads for all years read "0,0,0,0".
std::string sentYears(const std::vector<uitest::RecordedRequest>& requests) {
    std::string out;
    for (const auto& r : requests) out += (out.empty() ? "" : ",") + r.queryValue("year");
    return out;
}

class RosterScreenTest : public RosterTest {};

// The position in the log is checked as well as the content, so changing the order in which the
// screen starts its loads fails here.
TEST_F(RosterScreenTest, TheFourLoadsGoInOrderWithTeamAndYear) {
    open();
    const auto& requests = server().requests();
    ASSERT_EQ(requests.size(), 4u);
    const char* order[] = {kAttendsPath, kGainsPath, kCardsPath, kLivenessPath};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].path, api(order[i]));
        EXPECT_EQ(requests[i].queryValue("teamId"), "7");
        EXPECT_EQ(requests[i].queryValue("year"), std::to_string(currentYear()));
    }
    // The title carries the member count, four for the default team, and must agree with the rows
    // of the roster table.
    EXPECT_EQ(roster->title(), "大名单(4)");
    EXPECT_EQ(roster->tableView(Page::Roster)->numberOfRowsInSection(0), 4);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"球队大名单"});
}

// The year is stored as two values, the text for the label and the number for the requests. They
// differ for all years, shown as 全部 but sent as 0. With nothing stored, both fall back to the
// current year.
TEST_F(RosterScreenTest, TheYearChoiceIsTheWholeAppsAndKeptAsStored) {
    const int year = currentYear();
    struct Case {
        const char* name;
        const char* shown;   // nothing stored when empty
        const char* number;
        std::string label;
        std::string sent;
    } cases[] = {
        {"nothing stored", "", "", std::to_string(year), std::to_string(year)},
        {"all years", "全部", "0", "全部", "0"},
        {"an earlier year the list no longer offers", "2019", "2019", "2019", "2019"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = base::UserDefaults::standard();
        // Both keys are cleared because the previous case's choice would otherwise still be
        // stored.
        defaults.removeObjectForKey(kivora::defaults::kPlayerStatsYearSelected);
        defaults.removeObjectForKey(kivora::defaults::kPlayerStatsYearSelectedNumber);
        // Tests the first character, so an empty text leaves both keys unset.
        if (*c.shown) {
            defaults.setString(kivora::defaults::kPlayerStatsYearSelected, c.shown);
            defaults.setString(kivora::defaults::kPlayerStatsYearSelectedNumber, c.number);
        }
        // The log keeps the requests of earlier cases; only those after this position belong to
        // the screen opened next.
        const auto before = server().requests().size();
        open();
        EXPECT_EQ(roster->yearLabel()->text(), c.label);
        EXPECT_EQ(sentYears(since(before)), c.sent + "," + c.sent + "," + c.sent + "," + c.sent);
        // The screen has to leave the stack before the next case opens its own.
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(RosterScreenTest, ChoosingAllYearsReloadsAndTheNextRosterOpensOnIt) {
    open();
    // The roster tab has no year button, so another tab must be chosen before it can be tapped.
    roster->selectButton(Page::Attendance);
    ASSERT_TRUE(uitest::tap(*roster->rightButton()));
    ASSERT_TRUE(roster->isYearListOpen());
    EXPECT_EQ(roster->arrowImage()->image(), ui::Image::named("match_up"));
    auto before = server().requests().size();
    // One tap on a row closes the list, turns the arrow back, stores the choice and sends the four
    // loads again.
    ASSERT_TRUE(uitest::tap(*uitest::find(*roster->filterfeldBackView(), "全部")));
    EXPECT_FALSE(roster->isYearListOpen());
    EXPECT_EQ(roster->arrowImage()->image(), ui::Image::named("match_down"));
    EXPECT_EQ(sentYears(since(before)), "0,0,0,0");
    EXPECT_EQ(roster->timeSelect(), 0);
    auto& defaults = base::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey(kivora::defaults::kPlayerStatsYearSelected), "全部");
    EXPECT_EQ(defaults.stringForKey(kivora::defaults::kPlayerStatsYearSelectedNumber), "0");
    const auto events = kit::Services::standInAnalytics().events();
    // Stops the test here if no event was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().id, "1099");

    // Last year is the third row.
    roster->allOrLocalClick(2);
    EXPECT_EQ(defaults.stringForKey(kivora::defaults::kPlayerStatsYearSelected), std::to_string(currentYear() - 1));
    // Goes back to all years, so that the next roster has a stored choice other than the current
    // year to open on.
    roster->allOrLocalClick(0);

    uitest::pop(*nav);
    drain();
    before = server().requests().size();
    // A different team with a single member. The year still carries over, which shows the choice
    // is not kept per team.
    open({member(41, "别队")}, 0, 9);
    EXPECT_EQ(roster->yearLabel()->text(), "全部");
    EXPECT_EQ(sentYears(since(before)), "0,0,0,0");
    EXPECT_EQ(since(before).front().queryValue("teamId"), "9");
}

// The expected roles are "0" for a viewer who is not in the list, "1" for captain, "2" for admin
// and "3" for a plain member. An entry with both flags must read "1", so captain has to be tested
// before admin.
TEST_F(RosterScreenTest, OwnRoleComesFromTheListsOwnFlags) {
    struct Case {
        const char* name;
        KivoraNewPlayerListViewController::Members list;
        const char* role;
    } cases[] = {
        {"not listed", {member(31, "甲"), member(32, "乙")}, "0"},
        {"captain", {member(kViewer, "我", true), member(31, "甲")}, "1"},
        {"admin", {member(31, "甲", true), member(kViewer, "我", false, true)}, "2"},
        {"captain and admin reads captain", {member(kViewer, "我", true, true)}, "1"},
        {"member", {member(31, "甲", true), member(kViewer, "我")}, "3"},
    };
    // The session's own role flags say otherwise; the list decides.
    base::UserDefaults::standard().setString("isCaptain", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects "9", so a role that opening failed to write would show up as a mismatch
        // instead of passing on the previous case's value.
        base::UserDefaults::standard().setString(kivora::defaults::kMyIdentity, "9");
        open(c.list);
        EXPECT_EQ(identity(), c.role);
        uitest::pop(*nav);
        drain();
    }
}

// A place without a tab of its own, such as 0 or 5, opens the roster page. Besides the selected
// tab, the page scroll, the underline and the tab strip must all agree with the page.
TEST_F(RosterScreenTest, PlaceOpensItsTabAsATapWould) {
    const double w = widget::screenWidth();
    struct Case {
        int place;
        int page;
    } cases[] = {{2, Page::Attendance}, {3, Page::Record}, {5, Page::Roster}, {0, Page::Roster}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        open(team(), c.place);
        EXPECT_EQ(roster->selectedTab(), c.page);
        EXPECT_DOUBLE_EQ(roster->sc()->contentOffset().x, c.page * w);
        // Each tab is a quarter of the screen wide, so the underline moves w/4 per page from its
        // 15-point inset.
        EXPECT_DOUBLE_EQ(roster->xian()->frame().minX(), c.page * w * 0.25 + 15);
        EXPECT_DOUBLE_EQ(roster->buttonSc()->contentOffset().x, KivoraNewPlayerListViewController::kStripOffsets[c.page] * w);
        const auto item = roster->navigationItem().rightBarButtonItem();
        if (c.page == Page::Roster) {
            EXPECT_FALSE(item);
        } else {
            ASSERT_TRUE(item);
            // Compares the pointers: the bar item must hold the controller's own button, not
            // another view that looks the same.
            EXPECT_EQ(item->customView().get(), static_cast<ui::View*>(roster->rightButton()));
        }
        uitest::pop(*nav);
        drain();
    }
}

// Tabs and swipes change the same state from two sides, so each is checked for the highlight, the
// scroll offset, the underline and the year button.
TEST_F(RosterScreenTest, TabsAndSwipesStayInStep) {
    const double w = widget::screenWidth();
    open();
    // Half-way to the activity page: the underline moves half a tab, the highlight stays.
    uitest::ListDriver::scrollTo(*roster->sc(), {w / 2, 0});
    // Half a page of scrolling, w/2, times a quarter gives w/8 plus the inset.
    EXPECT_DOUBLE_EQ(roster->xian()->frame().minX(), w / 8 + 15);
    // The underline follows the scroll continuously, while the highlight and the year button wait
    // for the new page.
    EXPECT_EQ(roster->selectedTab(), Page::Roster);
    EXPECT_FALSE(roster->navigationItem().rightBarButtonItem());
    for (int page = 1; page < 5; ++page) {
        uitest::ListDriver::scrollTo(*roster->sc(), {page * w, 0});
        EXPECT_EQ(roster->selectedTab(), page);
        EXPECT_TRUE(roster->navigationItem().rightBarButtonItem());
    }
    advance(1);
    // Five tabs of a quarter screen make a strip 1.25 screens wide, so 0.25 of a screen is as far
    // as it can scroll, and that is where the last page leaves it.
    EXPECT_DOUBLE_EQ(roster->buttonSc()->contentOffset().x, 0.25 * w);

    // The year list closes on a change of tab.
    roster->rightSelectClick();
    ASSERT_TRUE(roster->isYearListOpen());
    ASSERT_TRUE(uitest::tap(*roster->tabButton(Page::Activity)));
    EXPECT_FALSE(roster->isYearListOpen());
    EXPECT_EQ(roster->selectedTab(), Page::Activity);
    // One screen width means the activity page is the second one.
    EXPECT_DOUBLE_EQ(roster->sc()->contentOffset().x, w);
    EXPECT_TRUE(roster->navigationItem().rightBarButtonItem());
    advance(1);
    ASSERT_TRUE(uitest::tap(*roster->tabButton(Page::Roster)));
    EXPECT_EQ(roster->selectedTab(), Page::Roster);
    EXPECT_DOUBLE_EQ(roster->sc()->contentOffset().x, 0);
    EXPECT_FALSE(roster->navigationItem().rightBarButtonItem());
    EXPECT_EQ(kit::Services::standInAnalytics().events().back().id, "1086");
    // And on a swipe.
    roster->selectButton(Page::Cards);
    roster->rightSelectClick();
    uitest::ListDriver::scrollTo(*roster->sc(), {2 * w, 0});
    EXPECT_FALSE(roster->isYearListOpen());
}

// The table and the no-data label are opposites: exactly one of them shows on a page, and each
// load decides again. The test goes through both changes, activity from empty to filled and cards
// from filled to empty.
TEST_F(RosterScreenTest, EachPageShowsItsTableOrNoDataAfterEveryLoad) {
    server().route("GET", api(kCardsPath), uitest::Reply::json(statsReply({R"("usersId":31,"yellowCards":2)"})));
    open();
    EXPECT_FALSE(roster->noDataLabel(Page::Activity)->isHidden());
    EXPECT_TRUE(roster->tableView(Page::Activity)->isHidden());
    EXPECT_TRUE(roster->noDataLabel(Page::Cards)->isHidden());
    EXPECT_FALSE(roster->tableView(Page::Cards)->isHidden());
    EXPECT_EQ(roster->noDataLabel(Page::Activity)->text(), "暂无数据");

    // Another year brings activity and takes the cards away.
    server().route("GET", api(kCardsPath), uitest::Reply::json(statsReply({})));
    // The second entry has only an id, and it still counts as a row.
    server().route("GET", api(kLivenessPath),
                   uitest::Reply::json(statsReply({R"("usersId":31,"activityCount":3)", R"("usersId":32)"}, 7)));
    // Choosing a year sends the loads again, so the routes set just above are the ones it reads.
    roster->allOrLocalClick(2);
    EXPECT_TRUE(roster->noDataLabel(Page::Activity)->isHidden());
    EXPECT_FALSE(roster->tableView(Page::Activity)->isHidden());
    EXPECT_EQ(roster->tableView(Page::Activity)->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(roster->noDataLabel(Page::Cards)->isHidden());
    EXPECT_EQ(roster->matchCount(), 7);
}

// Separates a failed load from an empty one. A missing, null or empty list is a success with
// nobody in it and shows the no-data text. Broken JSON, a list of the wrong type, an HTTP error or
// a dropped connection shows the failure text, and a refusal shows the server's own message.
TEST_F(RosterScreenTest, ABadStatisticsReplyIsToldNeverShownAsNoData) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        std::size_t rows;
        const char* says;  // the text in place of the rows; nullptr when they show
    } cases[] = {
        {"not JSON", uitest::Reply::json("<html>busy</html>"), 0, ListLoader::kFailureText},
        // A reply without the list, or with a null one, is a tab with nobody in it.
        {"no datas", uitest::Reply::json(R"({"status":0,"matchCount":4})"), 0, KivoraNewPlayerListViewController::kNoData},
        {"null datas", uitest::Reply::json(R"({"status":0,"matchCount":4,"datas":null})"), 0,
         KivoraNewPlayerListViewController::kNoData},
        {"datas a text", uitest::Reply::json(R"({"status":0,"datas":"x"})"), 0, ListLoader::kFailureText},
        {"datas not a list", uitest::Reply::json(R"({"status":0,"datas":{"usersId":1}})"), 0, ListLoader::kFailureText},
        {"HTTP error with a list", uitest::Reply::json(statsReply({R"("usersId":1)"}, 4), 500), 0,
         ListLoader::kFailureText},
        {"dropped", uitest::Reply::dropped(), 0, ListLoader::kFailureText},
        {"an empty body", uitest::Reply::json(""), 0, ListLoader::kFailureText},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"统计维护中"})"), 0, "统计维护中"},
        {"an empty list", uitest::Reply::json(statsReply({}, 4)), 0, KivoraNewPlayerListViewController::kNoData},
        {"an entry that does not map is left out",
         uitest::Reply::json(statsReply({R"("usersId":{})", R"("usersId":"31","attend":"3","signUp":"4")"}, 4)), 1,
         nullptr},
        {"text numbers map", uitest::Reply::json(statsReply({R"("usersId":"31","attend":"3","signUp":"4")"}, 4)), 1,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only attendance and activity get the odd reply. Cards keeps its normal one, which later
        // shows that a failure stays on its own page.
        for (const char* path : {kAttendsPath, kLivenessPath}) server().route("GET", api(path), c.reply);
        open();
        EXPECT_EQ(roster->dataArray(Page::Attendance).size(), c.rows);
        EXPECT_EQ(roster->dataArray(Page::Activity).size(), c.rows);
        // A failed activity load leaves the count as it was.
        EXPECT_EQ(roster->matchCount(), roster->loader(Page::Activity).failed() ? 0 : 4);
        EXPECT_EQ(roster->noDataLabel(Page::Attendance)->isHidden(), c.says == nullptr);
        if (c.says) {
            EXPECT_EQ(roster->noDataLabel(Page::Attendance)->text(), c.says);
            EXPECT_EQ(roster->noDataLabel(Page::Activity)->text(), c.says);
        }
        EXPECT_EQ(roster->noDataLabel(Page::Cards)->text(), KivoraNewPlayerListViewController::kNoData);
        // Guards the index below, which an empty list would not allow.
        if (c.rows) {
            // In the case with two entries, the first has an object for its id and is dropped, so
            // user 31 moves up to row 0.
            EXPECT_EQ(roster->dataArray(Page::Attendance)[0]->usersId, 31);
            // The text values "3" and "4" map to numbers and give 3/4, shown as 75%.
            EXPECT_EQ(cell(Page::Attendance, 0)->valueLabel(2)->text(), "75%");
        }
        uitest::pop(*nav);
        drain();
    }
}

// Once a page has rows, a failed reload must not wipe them: the old rows and the count of 6 stay,
// and the failure is told elsewhere on the screen.
TEST_F(RosterScreenTest, AFailedYearChangeKeepsTheRowsAndSaysSo) {
    server().route("GET", api(kAttendsPath), uitest::Reply::json(statsReply({R"("usersId":31,"attend":1)"})));
    server().route("GET", api(kLivenessPath), uitest::Reply::json(statsReply({R"("usersId":31)"}, 6)));
    open();
    // Without this starting row, the later checks could not tell kept rows from a page that was
    // empty all along.
    ASSERT_EQ(roster->dataArray(Page::Attendance).size(), 1u);
    server().route("GET", api(kAttendsPath), uitest::Reply::json("<html>500</html>", 500));
    server().route("GET", api(kLivenessPath), uitest::Reply::dropped());
    roster->allOrLocalClick(0);
    EXPECT_EQ(roster->dataArray(Page::Attendance).size(), 1u) << "the rows stay";
    EXPECT_EQ(roster->dataArray(Page::Activity).size(), 1u);
    EXPECT_EQ(roster->matchCount(), 6);
    EXPECT_FALSE(roster->tableView(Page::Attendance)->isHidden());
    EXPECT_TRUE(roster->noDataLabel(Page::Attendance)->isHidden());
    EXPECT_TRUE(roster->loader(Page::Attendance).failed());
    // The failure text is searched for in the whole window, because the page's own label stays
    // hidden while it has rows.
    window->layoutIfNeeded();
    EXPECT_NE(uitest::find(*window, ListLoader::kFailureText), nullptr);
    // Pages that had nothing still show their own empty face.
    EXPECT_EQ(roster->noDataLabel(Page::Cards)->text(), KivoraNewPlayerListViewController::kNoData);
}

// Guards against a cap on either list: 3000 members and 3000 statistics entries must all become
// rows.
TEST_F(RosterScreenTest, AThousandsLongRosterIsShownWhole) {
    KivoraNewPlayerListViewController::Members many;
    for (int i = 0; i < 3000; ++i) many.push_back(member(1000 + i, "队员" + std::to_string(i)));
    std::vector<std::string> stats;
    // Uses the same ids as the members, 1000 to 3999.
    for (int i = 0; i < 3000; ++i) stats.push_back(R"("usersId":)" + std::to_string(1000 + i));
    server().route("GET", api(kGainsPath), uitest::Reply::json(statsReply(stats)));
    open(std::move(many));
    EXPECT_EQ(roster->tableView(Page::Roster)->numberOfRowsInSection(0), 3000);
    EXPECT_EQ(roster->tableView(Page::Record)->numberOfRowsInSection(0), 3000);
    // Scrolls to the very end and lays out, so that the last row has a cell to find; its name ends
    // in 2999 because the names count from 0.
    uitest::ListDriver::scrollTo(*roster->tableView(Page::Roster),
                                 {0, roster->tableView(Page::Roster)->maximumContentOffset().y});
    roster->view()->layoutIfNeeded();
    EXPECT_TRUE(uitest::ListDriver::findCell(*roster->tableView(Page::Roster), "队员2999"));
}

// The same player is reached from two kinds of list, members on the roster page and statistics
// entries on the record page, and both must hand over the same id, name and flags.
TEST_F(RosterScreenTest, ARowTapOpensThePlayerPageFromTheList) {
    server().route("GET", api(kGainsPath), uitest::Reply::json(statsReply({R"("usersId":32,"userName":"乙")"})));
    open();
    for (Page page : {Page::Roster, Page::Record}) {
        SCOPED_TRACE(static_cast<int>(page));
        roster->selectButton(page);
        roster->view()->layoutIfNeeded();
        // User 32 is the last of the four members, but the only entry in the record reply.
        const int row = page == Page::Roster ? 3 : 0;
        ASSERT_TRUE(uitest::ListDriver::selectRow(*roster->tableView(page), {0, row}));
        drain();
        auto player = std::dynamic_pointer_cast<PlayerViewController>(nav->viewControllers().back());
        // The cast gives null if the tap opened nothing or another screen, and the assertion stops
        // before the fields are read.
        ASSERT_TRUE(player);
        EXPECT_EQ(player->userID, "32");
        EXPECT_EQ(player->chartName, "乙");
        EXPECT_TRUE(player->isFromList);
        EXPECT_TRUE(player->isSub);
        EXPECT_EQ(player->sourceVC, 1);
        // Takes the player page off the stack, so that the next round taps the roster again and
        // back() finds a new page.
        uitest::pop(*nav);
        drain();
    }
}

// Writes pictures for a person to look at; the test itself checks only the role and that each shot
// was written. The attendance figures cover a normal rate, 9 of 10, one above 100%, 5 of 4, a
// fraction that needs rounding, 2 of 3, and no sign-ups at all.
TEST_F(RosterScreenTest, PicturesForAPerson) {
    server().route("GET", api(kAttendsPath),
                   uitest::Reply::json(statsReply({R"("usersId":13,"userName":"队长","attend":9,"signUp":10)",
                                                   R"("usersId":21,"userName":"管理","attend":5,"signUp":4)",
                                                   R"("usersId":31,"userName":"甲","attend":2,"signUp":3)",
                                                   R"("usersId":32,"userName":"乙","attend":0,"signUp":0)"})));
    open();
    // The first shot is named for a captain's view, so the viewer must really have that role.
    ASSERT_EQ(identity(), "1");
    EXPECT_TRUE(widget::writeShot(window, "roster-list-captain"));
    roster->selectButton(Page::Attendance);
    roster->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(window, "roster-attendance"));
    roster->rightSelectClick();
    EXPECT_TRUE(widget::writeShot(window, "roster-year-list"));
}

}  // namespace
}  // namespace rostertest
