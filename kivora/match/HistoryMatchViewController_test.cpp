/*
 * Runs the picker inside a real navigation stack against a scripted server and checks the pages
 * asked for, the notice row, the row texts and the handing over of a choice. A test first sets the
 * reply with route(), then calls open(), because pushing the picker loads the first page at once.
 * Later pages are started through the footer. The outcome is read from three places: the server's
 * request log, the picker's rows, and the records collected by the opener.
 */
#include "kivora/match/HistoryMatchViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/RefreshControl.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/matchListTableViewCell.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

using json = nlohmann::json;
using Picker = HistoryMatchViewController;

// Stores copies, so a chosen record can be checked after the picker has popped.
struct Opener : HistoryMatchViewControllerDelegate {
    std::vector<historyMatchModel> chosen;
    void selectdMatchId(const historyMatchModel& match) override { chosen.push_back(match); }
};

// Scores of -1 stand for a match without a result, which the row shows as "V.S." in place of the
// numbers.
json match(int id, const char* a = "星河FC", const char* b = "蓝鲸", int sa = -1, int sb = -1) {
    return {{"matchId", id}, {"teamAname", a}, {"teamBname", b}, {"teamAScore", sa}, {"teamBScore", sb},
            {"pitchName", "朝阳公园"}, {"matchTime", "2016-03-05 15:00"}};
}
std::string list(const json& datas) { return json{{"status", 1}, {"datas", datas}}.dump(); }

}  // namespace

class HistoryMatchViewControllerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(7, "token");
        window = ui::make<ui::Window>();
        // The plain root controller gives the picker something to pop back to; a stack of one
        // controller later proves the pop.
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        // An opaque bar is what the layout test needs: the picker extends under such a bar, and
        // its first row must still show below it.
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        opener = std::make_shared<Opener>();
    }
    void TearDown() override {
        picker.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }
    // A later call replaces the reply for the same path, which lets a test change the server's
    // answer between two pages.
    void route(const std::string& body) {
        server().route("GET", api("apis/matches/getlist"), uitest::Reply::json(body));
    }
    // The first page loads while the view does, blocking.
    void open() {
        // The member keeps the picker alive after it has popped. The delegate is set before the
        // push so that it is in place from the start.
        picker = std::make_shared<Picker>();
        picker->setDelegate(opener);
        uitest::push(*nav, picker);
        advance(1);
    }
    // The start and count of each list request in the order received; requests to other paths are
    // left out.
    std::vector<std::pair<std::string, std::string>> pagesAsked() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : server().requests())
            if (r.path == api("apis/matches/getlist")) out.emplace_back(r.queryValue("start"), r.queryValue("count"));
        return out;
    }
    // Asks the data source directly, so the row need not be on screen. The result is null for the
    // notice row, which is a plain cell.
    std::shared_ptr<matchListTableViewCell> row(int i) {
        return std::dynamic_pointer_cast<matchListTableViewCell>(picker->cellForRow(*picker->tableView(), {0, i}));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Picker> picker;
    std::shared_ptr<Opener> opener;
};

TEST_F(HistoryMatchViewControllerTest, PagesAskForStartAndStartPlusTenAndGrowTheList) {
    route(list(json::array({match(1), match(2), match(3)})));
    open();
    EXPECT_EQ(picker->navigationItem().title(), Picker::kTitle);
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 3);
    // A failed page keeps the rows, says why, and is asked again by the next pull, not skipped.
    for (const char* bad : {R"({"status":-1,"msg":"服务器维护中"})", "<html>500</html>", R"({"status":1,"datas":{}})"}) {
        SCOPED_TRACE(bad);
        route(bad);
        picker->loadMoreFooter()->beginRefreshing();
        // Short enough for the toast to be still on screen when its text is looked up.
        advance(0.2);
        EXPECT_EQ(picker->dataMarr().size(), 3u);
        EXPECT_EQ(picker->loadMoreFooter()->state(), kit::RefreshState::Idle);
        EXPECT_TRUE(uitest::find(*picker->view(), picker->loader().failureText())) << picker->loader().failureText();
        // Lets the toast go, so the next round cannot find the old one.
        advance(3);
    }
    // The last bad reply has no message of its own, so the general text is used.
    EXPECT_EQ(picker->loader().failureText(), ListLoader::kFailureText);
    route(list(json::array({match(4)})));
    picker->loadMoreFooter()->beginRefreshing();
    advance(1);
    // The first page, three failed tries and the one that succeeds. The start stays at 10 through
    // the failures because a failed page does not move it.
    EXPECT_EQ(pagesAsked(), (std::vector<std::pair<std::string, std::string>>{
                                {"0", "10"}, {"10", "20"}, {"10", "20"}, {"10", "20"}, {"10", "20"}}));
    ASSERT_EQ(picker->dataMarr().size(), 4u);
    EXPECT_EQ(picker->dataMarr()[3].matchId, 4);
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 4);
    widget::writeShot(nav->view(), "HistoryMatchViewController");
}

// An array holding nothing usable, such as [17,"x"], counts as a failed reply, while an empty
// array means there are no matches. A server message, where there is one, takes the place of the
// general failure text.
TEST_F(HistoryMatchViewControllerTest, NoPastMatchShowsTheNoticeRowThatDoesNothing) {
    // Only an empty list says there is none; a failed first load says it failed.
    const struct {
        const char* reply;
        const char* notice;
    } cases[] = {
        {R"({"status":1,"datas":[]})", Picker::kNoMatch},
        // The list always comes with its reply: without it, or null, the reply did not read.
        {R"({"status":1})", ListLoader::kFailureText},
        {R"({"status":1,"datas":null})", ListLoader::kFailureText},
        {R"({"status":1,"datas":{"a":1}})", ListLoader::kFailureText},
        {"not json", ListLoader::kFailureText},
        {R"({"status":1,"datas":[17,"x"]})", ListLoader::kFailureText},
        {R"({"status":-1,"msg":"请先登录"})", "请先登录"},
    };
    for (const auto& c : cases) {
        const char* reply = c.reply;
        SCOPED_TRACE(reply);
        route(reply);
        // Each case pushes a new picker, and the back tap at the end of the loop returns the stack
        // to one controller for the next.
        open();
        ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 1);
        EXPECT_TRUE(uitest::ListDriver::findCell(*picker->tableView(), c.notice));
        // A failure must not also claim that there are no matches.
        if (c.notice != Picker::kNoMatch) {
            EXPECT_FALSE(uitest::ListDriver::findCell(*picker->tableView(), Picker::kNoMatch));
        }
        uitest::ListDriver::selectRow(*picker->tableView(), {0, 0});
        advance(1);
        EXPECT_EQ(nav->topViewController(), picker.get());
        // Back pops without a choice.
        ASSERT_TRUE(picker->navigationItem().leftBarButtonItem());
        EXPECT_TRUE(uitest::tapBarButton(*nav, *picker->navigationItem().leftBarButtonItem()));
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_TRUE(opener->chosen.empty());
    }
}

TEST_F(HistoryMatchViewControllerTest, RowTextsShowNamesScoresTimeAndPlace) {
    // Has no second name, time or place, to bring out the "暂无" that fills each gap; an empty name,
    // as in the third match, is treated the same.
    json odd = {{"matchId", 6}, {"teamAname", "星河FC"}, {"teamBScore", -1}, {"teamAScore", -1}};
    // The number and the string are skipped without failing the page, since usable records stand
    // beside them.
    route(list(json::array({match(1), match(2, "星河FC", "蓝鲸", 2, 0), match(3, "", "蓝鲸", 0, 3), odd, 17, "x"})));
    open();
    struct Case {
        int row;
        const char* names;
        const char* middle;
        const char* time;
        const char* place;
    } cases[] = {
        {0, "星河FC V.S. 蓝鲸", " V.S. ", "2016-03-05 15:00", "朝阳公园"},
        {1, "星河FC  2-0  蓝鲸", "  2-0  ", "2016-03-05 15:00", "朝阳公园"},
        {2, "暂无  0-3  蓝鲸", "  0-3  ", "2016-03-05 15:00", "朝阳公园"},
        {3, "星河FC V.S. 暂无", " V.S. ", "暂无", "暂无"},
    };
    // Stops before the loop if a row is missing, because the cases index rows 0 to 3.
    ASSERT_GE(picker->dataMarr().size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto cell = row(c.row);
        ASSERT_TRUE(cell);
        const ui::AttributedString names = cell->teamNameLabel()->attributedText();
        EXPECT_EQ(names.string(), c.names);
        // Only the middle part is in the accent colour.
        std::vector<ui::TextRange> accented;
        for (const auto& run : names.runs())
            if (run.attributes.color == matchListTableViewCell::kScoreColor) accented.push_back(run.range);
        const std::string first = std::string(c.names).substr(0, std::string(c.names).find(c.middle));
        // The range is measured with AttributedString lengths, not bytes: "星河FC" takes 8 bytes in
        // UTF-8 but has 4 characters, so a std::string length would put the start in the wrong
        // place.
        EXPECT_EQ(accented, (std::vector<ui::TextRange>{{ui::AttributedString(first).length(),
                                                         ui::AttributedString(c.middle).length()}}));
        EXPECT_EQ(cell->timeLabel()->text(), c.time);
        EXPECT_EQ(cell->placeLabel()->text(), c.place);
    }
}

TEST_F(HistoryMatchViewControllerTest, ATapHandsExactlyThatRecordAndPops) {
    route(list(json::array({match(1), match(2, "星河FC", "青松", 2, 0), match(3), {{"teamAname", "无编号"}}})));
    open();
    // A record without an id is left out: it would tie nothing.
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(uitest::ListDriver::findCell(*picker->tableView(), "无编号"));

    // Row 1 is the second match. Its team name and score differ from the defaults, so the checks
    // below would notice a neighbour's record or one reduced to its id.
    ASSERT_TRUE(uitest::ListDriver::selectRow(*picker->tableView(), {0, 1}));
    advance(1);
    ASSERT_EQ(opener->chosen.size(), 1u);
    EXPECT_EQ(opener->chosen[0].matchId, 2);
    EXPECT_EQ(opener->chosen[0].teamBname, "青松");
    EXPECT_EQ(opener->chosen[0].teamAScore, 2);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// The list lies under the opaque bar; the newest match, the one most likely wanted, shows below it.
TEST_F(HistoryMatchViewControllerTest, TheNewestMatchShowsWholeBelowTheBarAndTakesATap) {
    route(list(json::array({match(1, "星河FC", "青松"), match(2)})));
    open();
    // Asks the table and not the data source, because the cell's place on screen matters here.
    auto cell = picker->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // Touching edges pass: the row may begin exactly where the bar ends.
    EXPECT_GE(cell->convertRectTo(cell->bounds(), nullptr).minY(), nav->navigationBar().frame().maxY());
    ASSERT_TRUE(uitest::ListDriver::selectRow(*picker->tableView(), {0, 0}));
    advance(1);
    ASSERT_EQ(opener->chosen.size(), 1u);
    EXPECT_EQ(opener->chosen[0].teamBname, "青松");
}

TEST_F(HistoryMatchViewControllerTest, TheDelegateIsHeldWeakly) {
    route(list(json::array({match(1), match(2)})));
    open();
    std::weak_ptr<Opener> gone = opener;
    opener.reset();
    // The test held the one strong reference, so expiry shows that the picker did not keep the
    // opener alive.
    EXPECT_TRUE(gone.expired());
    // With nobody left to tell, the tap must still pop the picker.
    EXPECT_TRUE(uitest::ListDriver::selectRow(*picker->tableView(), {0, 0}));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
