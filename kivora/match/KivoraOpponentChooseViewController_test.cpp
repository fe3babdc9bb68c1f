/*
 * Runs the opponent chooser in a real window and navigation stack, types into its search field and
 * plays the server through one routed reply. The fixture fixes the clock and the login, records
 * each posted pick, and reads the history file back to see what was saved. A test first writes the
 * history, sets the reply and opens the screen, then acts, waits until no search is pending, and
 * checks the views, the recorded requests, the posts or the file. Time and queued work move on
 * when a test calls advance, drain or settle, so checks after a pop or an answer depend on those
 * calls coming first.
 */
#include "kivora/match/KivoraOpponentChooseViewController.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/KRTeam.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/KivoraTeamManager.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

using Chooser = KivoraOpponentChooseViewController;
using nlohmann::json;
using uitest::Reply;

// Builds a successful answer whose team ids run on from first: page(21, 5) gives teams 21 to 25. A
// second page therefore shares no team with page(1, 20).
std::string page(int first, int count) {
    json datas = json::array();
    for (int i = first; i < first + count; ++i)
        datas.push_back({{"teamId", i},
                         {"teamName", "队" + std::to_string(i)},
                         {"teamImage", "team/" + std::to_string(i) + ".png"},
                         {"signature", "周末踢球"},
                         {"pitchName", "朝阳公园球场"},
                         {"memberCount", 12}});
    return json{{"status", 0}, {"datas", datas}}.dump();
}
// Has the same status 0 as a page with teams. As a first page it leads to the new-opponent panel;
// as a later page it means the list has ended.
const std::string kEmptyPage = R"({"status":0,"datas":[]})";

// The parse result is dereferenced at once, so the text has to match the pattern in full, seconds
// included.
base::Date at(const std::string& text) { return *base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text); }

class OpponentChooserTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(7, "tk")->save();
        // Picks are stamped from this clock, so the expected times in the tests are exact. A test
        // that needs a later pick moves the clock itself.
        base::setNow(at("2016-04-01 20:00:00"));
        window = ui::make<ui::Window>();
        // A plain root screen lies under the chooser, so there is something to pop back to and
        // popped() can tell by the stack's size.
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        // Comes after the first drain so that page events from showing the root screen don't
        // count; the analytics checks compare the whole list of open pages.
        kit::Services::standInAnalytics().reset();
        observation = base::NotificationCenter::defaultCenter().addObserver(
            kivora::notification::kChoosedTeamNameChanged, [this](const base::Notification& n) {
                // The pointer form of any_cast gives null on another type instead of throwing.
                // Such a post is still recorded, under a marker name, so it shows up in the counts
                // and fails the name checks.
                const auto* team = std::any_cast<KRTeam>(&n.object);
                posted.push_back(team ? *team : KRTeam{"(not a team)", "", "", ""});
            });
    }
    // The observer goes first, so nothing can reach posted any more. Searches still under way are
    // then waited for while the chooser is alive, and the base fixture with its server is torn
    // down last.
    void TearDown() override {
        observation.reset();
        if (chooser) { ASSERT_TRUE(advanceUntil([&] { return chooser->pendingSearches() == 0; })); }
        chooser.reset();
        nav.reset();
        window.reset();
        drain();
        NetTestFixture::TearDown();
    }

    void history(const std::vector<KRTeam>& teams) { ASSERT_TRUE(KRTeam::writeHistory(teams)); }
    // A history that can't be read comes back as an empty list, so an empty result doesn't tell an
    // empty file from a missing one.
    static std::vector<KRTeam> saved() { return KRTeam::readHistoryFile().value_or(std::vector<KRTeam>{}); }
    static std::vector<std::string> names(const std::vector<KRTeam>& teams) {
        std::vector<std::string> out;
        for (const auto& t : teams) out.push_back(t.teamName);
        return out;
    }
    // Sets the reply for searches from now on. Calling it again mid-test is how a later page or
    // keyword gets a different answer.
    void answer(Reply reply) { server().route("GET", api("apis/search/allTeam"), std::move(reply)); }
    std::vector<uitest::RecordedRequest> searches() {
        std::vector<uitest::RecordedRequest> out;
        for (auto& r : server().requests())
            if (r.path == api("apis/search/allTeam")) out.push_back(std::move(r));
        return out;
    }

    // Makes a new chooser each time, so a test that opens twice sees only what the first screen
    // left in the history file.
    void open() {
        chooser = ui::make<Chooser>();
        uitest::push(*nav, chooser);
        drain();
    }
    ui::TextField& field() { return chooser->searchBar()->searchField(); }
    // Every answer back and its overlay gone.
    void settle() { ASSERT_TRUE(advanceUntil([&] { return chooser->pendingSearches() == 0; })); }
    // Pastes the text in one go, while uitest::type enters it character by character and so starts
    // a search for each prefix.
    void typeAndSettle(const std::string& text) {
        ASSERT_TRUE(uitest::paste(field(), text));
        settle();
    }
    // Gives -1 when there is no table at all, which keeps that case apart from a table with no
    // rows, as in the nothing-found state.
    int rows() { return chooser->tableView() ? chooser->tableView()->numberOfRowsInSection(0) : -1; }
    // True only for a direct child of the screen's view; a null view counts as not shown.
    bool shown(const std::shared_ptr<ui::View>& v) { return v && v->superview() == chooser->view().get(); }
    bool popped() { return nav->viewControllers().size() == 1; }
    void selectRow(int row) {
        ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, row}));
        advance(1);
        drain();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    // This reference keeps the screen alive after a pop, so tests can still look at its search bar
    // and team manager.
    std::shared_ptr<Chooser> chooser;
    base::NotificationCenter::Token observation;
    std::vector<KRTeam> posted;
};

TEST_F(OpponentChooserTest, AnEmptyHistoryOpensWithOnlyTheHintAndTheKeyboard) {
    history({});
    open();
    EXPECT_EQ(chooser->tableType(), Chooser::kHistory);
    EXPECT_FALSE(chooser->tableView());
    ASSERT_TRUE(shown(chooser->noResultIntroLabel()));
    const auto hint = chooser->noResultIntroLabel()->attributedText();
    EXPECT_EQ(hint.string(), "搜索或新建对手");
    // The index counts characters, not bytes. 0 and 1 are 搜索, 3 and 4 are 新建, and these are
    // highlighted; 或 at 2 and 对手 at 5 and 6 keep the hint colour.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(hint.attributesAt(i).color,
                  (i < 2 || i == 3 || i == 4) ? Chooser::kHighlight : Chooser::kHintColor) << i;
    EXPECT_TRUE(chooser->searchBar()->isEditing());
    EXPECT_EQ(chooser->searchBar()->placeholder(), "搜索球队名称");
    EXPECT_TRUE(chooser->navigationItem().hidesBackButton());
    EXPECT_TRUE(searches().empty());
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"对手选择页面"});
}

TEST_F(OpponentChooserTest, TheHistoryListsItsTeams) {
    history({{"3", "海风竞技", "", "2016-03-01 10:00:00"}, {"", "楼下的队", "", "2016-02-01 10:00:00"}});
    open();
    ASSERT_TRUE(shown(chooser->tableView()));
    EXPECT_FALSE(chooser->noResultIntroLabel()->superview());
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(uitest::find(*chooser->tableView(), "海风竞技"));
    EXPECT_TRUE(uitest::find(*chooser->tableView(), "楼下的队"));
    widget::writeShot(chooser->view(), "opponent-chooser-history");
}

TEST_F(OpponentChooserTest, OnlyTheLastKeywordsAnswerChangesTheScreen) {
    history({});
    // The first answer is late and empty; the later ones have teams.
    Reply late = Reply::json(kEmptyPage);
    // The delay keeps the search for "a" unanswered while "b" and "c" are typed, so its empty
    // answer arrives when it is already out of date.
    late.delay = std::chrono::milliseconds(300);
    answer(late);
    open();
    ASSERT_TRUE(uitest::type(field(), "a"));
    // The request must have reached the server before the route changes. Otherwise "a" could be
    // answered with teams too, and dropping its answer would go untested.
    ASSERT_TRUE(advanceUntil([&] { return searches().size() == 1; }));
    answer(Reply::json(page(1, 3)));
    ASSERT_TRUE(uitest::type(field(), "bc"));
    settle();
    const auto sent = searches();
    // Superseded searches are still sent, in typing order; only their answers are dropped. Each
    // one asks from 0 because a new keyword begins a new list.
    ASSERT_EQ(sent.size(), 3u);
    const char* keywords[] = {"a", "ab", "abc"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].queryValue("keyword"), keywords[i]);
        EXPECT_EQ(sent[i].queryValue("start"), "0");
        EXPECT_EQ(sent[i].queryValue("count"), "20");
    }
    EXPECT_EQ(chooser->searchText(), "abc");
    EXPECT_EQ(chooser->tableType(), Chooser::kSearchResults);
    // The panel would be here if the late empty answer for "a" had been applied.
    EXPECT_FALSE(chooser->newTeamView());
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(uitest::findOfType<TweetFind2ViewCell>(*chooser->tableView()));
    EXPECT_TRUE(uitest::find(*chooser->tableView(), "队2"));
    // One list on screen.
    EXPECT_EQ(uitest::findAllOfType<ui::TableView>(*chooser->view()).size(), 1u);
    widget::writeShot(chooser->view(), "opponent-chooser-results");
}

TEST_F(OpponentChooserTest, AKeywordWithoutTeamsOffersItAsANewOpponent) {
    history({});
    answer(Reply::json(kEmptyPage));
    open();
    typeAndSettle("青年队");
    EXPECT_EQ(chooser->tableType(), Chooser::kNothingFound);
    ASSERT_TRUE(shown(chooser->newTeamView()));
    const auto text = chooser->newTeamLabel()->attributedText();
    EXPECT_EQ(text.string(), "添加对手：青年队");
    // The prefix 添加对手： is five characters long, so index 4 is its colon and index 5 the first
    // character of the typed name.
    EXPECT_EQ(text.attributesAt(4).color, Chooser::kHighlight);
    EXPECT_EQ(text.attributesAt(5).color, ui::Color::white());
    // The empty table stays on screen, moved down to start where the panel ends.
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(chooser->tableView()->frame().y(), Chooser::kNewTeamPanelHeight);
    widget::writeShot(chooser->view(), "opponent-chooser-new-opponent");

    ASSERT_TRUE(uitest::tap(*chooser->newTeamLabel()));
    advance(1);
    drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].teamName, "青年队");
    // A typed opponent has no id and no picture, only its name and the time of the pick.
    EXPECT_EQ(posted[0].teamID, "");
    EXPECT_EQ(posted[0].teamURL, "");
    EXPECT_EQ(posted[0].lastGameTime, "2016-04-01 20:00:00");
    EXPECT_TRUE(popped());
    EXPECT_EQ(names(saved()), std::vector<std::string>{"青年队"});
}

TEST_F(OpponentChooserTest, AVeryLongNameIsKeptAsTyped) {
    history({});
    answer(Reply::json(kEmptyPage));
    open();
    std::string name;
    // 40 times 5 characters make a name of 200, far wider than the label. The label cuts it with
    // an ellipsis, but the pick must carry all of it.
    for (int i = 0; i < 40; ++i) name += "很长的队名";
    typeAndSettle(name);
    ASSERT_TRUE(chooser->newTeamLabel());
    EXPECT_EQ(chooser->newTeamLabel()->lineBreakMode(), ui::LineBreakMode::TruncateTail);
    EXPECT_EQ(chooser->newTeamLabel()->frame().width(), chooser->view()->frame().width() - 15);
    ASSERT_TRUE(uitest::tap(*chooser->newTeamLabel()));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].teamName, name);
}

TEST_F(OpponentChooserTest, TheSearchKeyWithoutTextToastsAndCancelPopsWithoutAPost) {
    history({});
    open();
    // With nothing typed, the return key shows the toast and sends no request.
    ASSERT_TRUE(uitest::pressReturn(field()));
    EXPECT_TRUE(uitest::find(*chooser->view(), "请输入球队名称"));
    EXPECT_TRUE(searches().empty());

    uitest::tap(chooser->searchBar()->cancelButton());
    advance(1);
    drain();
    EXPECT_TRUE(popped());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(chooser->searchBar()->text(), "");
}

TEST_F(OpponentChooserTest, ALoadMoreThatEndsRemovesTheFooterAndOneThatFailsIsAskedAgain) {
    struct Case {
        const char* what;
        Reply reply;
        std::string toast;  // empty: the request layer's own failure text
        bool ends;
    };
    // Only a successful page without teams ends the list. The other three are failures of
    // different kinds: a refusal with its own message, a body that can't be parsed, and an answer
    // lacking the list.
    const Case cases[] = {
        {"past the end", Reply::json(kEmptyPage), KivoraTeamManager::kAllLoaded, true},
        {"a refusal", Reply::json(R"({"status":1,"msg":"服务器维护中"})"), "服务器维护中", false},
        {"not JSON", Reply::json("<html>portal</html>"), "", false},
        {"no datas", Reply::json(R"({"status":2})"), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        history({});
        // A full page of 20 rows leaves the footer in place, and the next page then starts at 20.
        answer(Reply::json(page(1, 20)));
        open();
        typeAndSettle("星");
        ASSERT_EQ(rows(), 20);
        ASSERT_TRUE(chooser->footer());
        answer(c.reply);
        // Pull the list past its end.
        auto pullUp = [&] {
            auto& table = *chooser->tableView();
            // The offset at which the last row meets the bottom edge is the content height less
            // the frame height; the drag then pulls 150 beyond it.
            uitest::ListDriver::scrollTo(table, {0, table.contentSize().height - table.frame().height()});
            uitest::ListDriver::drag(table, {0, -150}, 10, false);
            settle();
        };
        pullUp();
        EXPECT_EQ(searches().back().queryValue("start"), "20");
        // Where the case names no text, the screen's own result is looked up in the view, and the
        // checks only rule out "0" and the all-loaded text.
        const std::string toast = c.toast.empty() ? chooser->serverResult() : c.toast;
        EXPECT_NE(toast, "0");
        if (c.toast.empty()) { EXPECT_NE(toast, KivoraTeamManager::kAllLoaded); }
        EXPECT_TRUE(uitest::find(*chooser->view(), toast)) << toast;
        EXPECT_EQ(chooser->serverResult(), toast);
        EXPECT_EQ(rows(), 20);
        if (c.ends) {
            EXPECT_FALSE(chooser->footer());
            EXPECT_FALSE(uitest::findOfType<kit::LoadMoreFooter>(*chooser->tableView()));
        } else {
            // The failed page is asked again, and added once.
            ASSERT_TRUE(chooser->footer());
            advance(3);
            answer(Reply::json(page(21, 5)));
            pullUp();
            // The start is still 20, so the failure didn't move the paging on. 20 rows plus 5 make
            // 25; a page added twice would give 30.
            EXPECT_EQ(searches().back().queryValue("start"), "20");
            EXPECT_EQ(rows(), 25);
        }
        // All cases share one fixture, so each ends by leaving its screen and clearing the server
        // before the next writes its history and route.
        uitest::pop(*nav);
        chooser.reset();
        server().clear();
    }
}

// A lost connection is not an empty result: the type stays at search results and the typed name
// isn't offered as a new opponent.
TEST_F(OpponentChooserTest, AFailedFirstPageToastsAndKeepsTheList) {
    history({});
    answer(Reply::dropped());
    open();
    typeAndSettle("星");
    EXPECT_EQ(chooser->tableType(), Chooser::kSearchResults);
    EXPECT_FALSE(chooser->newTeamView());
    EXPECT_NE(chooser->serverResult(), "0");
    EXPECT_TRUE(uitest::find(*chooser->view(), chooser->serverResult()));
    EXPECT_TRUE(chooser->loader().showsFailureFace());
    EXPECT_FALSE(chooser->loader().showsEmptyFace());
}

TEST_F(OpponentChooserTest, PicksAreRememberedAsTheHistoryKeepsThem) {
    // Id 1 is stored under another name than the one page() gives it, which shows whether a found
    // team is matched by id or by name.
    history({{"1", "星河FC", "", "2016-03-01 10:00:00"}, {"9", "老对手", "", "2016-01-01 10:00:00"}});
    answer(Reply::json(page(1, 2)));

    // A found team already listed keeps its first time.
    open();
    typeAndSettle("队");
    selectRow(0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].teamID, "1");
    EXPECT_EQ(posted[0].teamName, "队1");
    EXPECT_EQ(posted[0].teamURL, "team/1.png");
    // The post carries the time of this pick, even though the stored record keeps its older one.
    EXPECT_EQ(posted[0].lastGameTime, "2016-04-01 20:00:00");
    // A new found team is added.
    base::setNow(at("2016-04-02 20:00:00"));
    open();
    typeAndSettle("队");
    selectRow(1);
    auto list = saved();
    // 队1 is missing because its id 1 matched 星河FC, whose name and time stay as they were. 队2 has a
    // new id and comes out on top.
    ASSERT_EQ(names(list), (std::vector<std::string>{"队2", "星河FC", "老对手"}));
    EXPECT_EQ(list[1].lastGameTime, "2016-03-01 10:00:00");
    // Picked again: stored once, with its first time.
    base::setNow(at("2016-04-03 20:00:00"));
    open();
    typeAndSettle("队");
    selectRow(1);
    list = saved();
    ASSERT_EQ(names(list), (std::vector<std::string>{"队2", "星河FC", "老对手"}));
    // Still the time of the first pick on 2 April, although the clock now stands at 3 April.
    EXPECT_EQ(list[0].lastGameTime, "2016-04-02 20:00:00");

    // A history pick moves to the top at the save.
    open();
    ASSERT_EQ(rows(), 3);
    // Row 2 is 老对手, the oldest entry. Unlike a found team that is already listed, a team picked
    // from the history takes the new time.
    selectRow(2);
    EXPECT_EQ(posted.back().teamName, "老对手");
    EXPECT_EQ(posted.back().lastGameTime, "2016-04-03 20:00:00");
    EXPECT_EQ(names(saved()), (std::vector<std::string>{"老对手", "队2", "星河FC"}));

    // A typed name picked twice gives two records.
    answer(Reply::json(kEmptyPage));
    // Typed names have no id to match on, so the same name is stored twice and the list grows from
    // three to five.
    for (int i = 0; i < 2; ++i) {
        base::setNow(at(i == 0 ? "2016-04-04 20:00:00" : "2016-04-05 20:00:00"));
        open();
        typeAndSettle("楼下的队");
        ASSERT_TRUE(uitest::tap(*chooser->newTeamLabel()));
        advance(1);
        drain();
    }
    EXPECT_EQ(names(saved()), (std::vector<std::string>{"楼下的队", "楼下的队", "老对手", "队2", "星河FC"}));
}

TEST_F(OpponentChooserTest, EmptyingTheTextShowsOnlyTheHintAndTheOldRowsPickNothing) {
    history({});
    answer(Reply::json(page(1, 3)));
    open();
    typeAndSettle("队");
    ASSERT_EQ(rows(), 3);
    // Worked out while the table still exists, since it is gone once the text is empty. The point
    // is halfway down the first row, which is 80 high.
    const ui::Point where = chooser->tableView()->convertPointTo({100, 40}, window.get());
    ASSERT_TRUE(uitest::deleteBackward(field()));
    EXPECT_EQ(chooser->tableType(), Chooser::kHistory);
    EXPECT_FALSE(chooser->tableView());
    EXPECT_TRUE(shown(chooser->noResultIntroLabel()));
    EXPECT_TRUE(uitest::findAllOfType<ui::TableView>(*chooser->view()).empty());
    // Taps where the first result used to be; a list left behind there would post a pick and pop
    // the screen.
    uitest::tapAt(*window, where);
    advance(1);
    drain();
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(popped());
}

TEST_F(OpponentChooserTest, ResigningActiveSavesOnlyWhileShown) {
    history({{"1", "星河FC", "", "2016-03-01 10:00:00"}});
    open();
    auto resign = [] {
        base::NotificationCenter::defaultCenter().post(ui::Application::kWillResignActiveNotification,
                                                       &ui::Application::shared());
    };
    // Goes straight to the manager, so the file can hold this team only if resigning active saves
    // it.
    chooser->teamManager().addNewTeamToList({"", "新队", "", "2016-04-01 20:00:00"});
    resign();
    EXPECT_EQ(names(saved()), (std::vector<std::string>{"新队", "星河FC"}));

    uitest::pop(*nav);
    EXPECT_TRUE(kit::Services::standInAnalytics().openPages().empty());
    // Leaving the screen saves the history as well, so the file is emptied after the pop. Anything
    // found in it later must come from the second resign.
    history({});
    // The popped chooser is still alive through the fixture, so a save on resigning would write
    // this team if the screen still listened.
    chooser->teamManager().addNewTeamToList({"", "不该保存", "", "2016-04-02 20:00:00"});
    resign();
    EXPECT_TRUE(saved().empty());
}

}  // namespace
