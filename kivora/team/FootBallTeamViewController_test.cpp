// The find page: the phone list, the discover lists and their headers, search, row taps and follows.
#include "http/Session.h"
#include "kivora/team/FootBallTeamViewController.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/player/MoreTeamOrPlayerViewController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FindPlayerTableViewCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/FootBallTeamViewControllerTesting.h"
#include "kivora/team/TeamSectionHeadTableViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using namespace findpage;
using Page = FootBallTeamViewController;

// Entries get consecutive ids from `first`, and each name ends in its id: searchReply(true, "结果",
// 2) lists teams 1 and 2, named 结果1 and 结果2. With n = 0 the reply still carries "datas" as an
// empty array, which tests a search without results; a reply that lacks "datas" has to be written
// by hand.
std::string searchReply(bool teams, const std::string& prefix, int n, int first = 1) {
    json datas = json::array();
    for (int i = 0; i < n; ++i) {
        const std::string name = prefix + std::to_string(first + i);
        if (teams)
            datas.push_back({{"teamId", first + i}, {"teamName", name}, {"memberCount", 5}});
        else
            datas.push_back({{"usersId", first + i}, {"userName", name}, {"userGender", 0}});
    }
    return json{{"status", 0}, {"datas", datas}}.dump();
}

// Helpers that take `teams` choose the path for the team or the player variant of the page, so one
// test body can run for both. The page itself is made by open() and ended by close(); a loop that
// opens it again has to close it first.
class FindPage : public Fixture {
protected:
    const char* discoverPath(bool teams) { return teams ? kTeams : kPlayers; }
    const char* searchPath(bool teams) { return teams ? Page::kTeamSearchPath : Page::kPlayerSearchPath; }
    // Lists the "start" offsets of the recorded discover requests, oldest first, as the strings
    // that were sent. The discover request is a POST and carries them in its form, whereas the
    // search is a GET whose values are read with queryValue().
    std::vector<std::string> discoverStarts(bool teams) {
        std::vector<std::string> out;
        for (const auto& r : requestsTo(discoverPath(teams))) out.push_back(r.formValue("start"));
        return out;
    }
    // Returns as soon as the return key is handled, not when the reply is there; follow it with
    // searched() or another wait before looking at results. A failed ASSERT here leaves this
    // helper alone, and the calling test runs on.
    void search(const std::string& text) {
        page->searchTextField()->setText(text);
        ASSERT_TRUE(uitest::pressReturn(*page->searchTextField()));
    }
    // Waits for the search request number `n` to be answered.
    bool searched(bool teams, std::size_t n) {
        // The server has the request before the app has its reply: wait for the session too.
        return runUntil([&] {
                   // `n` is a running total since the requests were last cleared, not the number
                   // of new ones, so a caller counts up 1, 2, 3. The comma expression below runs
                   // drain() and the short advance just when the wait succeeded, and then yields
                   // true.
                   return requestsTo(searchPath(teams)).size() >= n && http::Session::shared().pendingCount() == 0;
               }) &&
               (drain(), advance(0.1), true);
    }
    // Whether the row shows `text` (partly, for an entry's name).
    bool rowShows(int section, int row, const std::string& text) {
        // Layout comes first so that the row's cell exists when it is asked for. A row without a
        // cell counts as not showing the text, which makes the expectation fail instead of the
        // test crashing on null.
        table().layoutIfNeeded();
        auto cell = table().cellForRowAtIndexPath({section, row});
        if (!cell) return false;
        bool found = false;
        // This is a substring match over the cell and its subviews, so "推荐1" would be found in
        // "推荐10" as well. Choose entry numbers that are not the beginning of one another.
        uitest::forEachView(*cell, [&](ui::View& v) { found = found || uitest::textOf(v).find(text) != std::string::npos; });
        return found;
    }
    // Looks through the page's own view for the text, whatever view carries it. An older toast
    // with the same wording satisfies it too, so tests let the clock run before they expect a
    // repeated one.
    bool toastShown(const std::string& text) { return uitest::find(*page->view(), text) != nullptr; }
    void tapCancel() {
        // A toast over the page takes touches until it has gone.
        advance(3);
        // The cancel control is found by its text inside the search bar. tap() has to return that
        // same view: if something else lay on top and took the touch, the comparison would fail
        // here and not later in a puzzling place.
        ui::View* cancel = uitest::find(*page->searchBackView(), Page::kCancelText);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(uitest::tap(*cancel), cancel);
        drain();
    }
};

TEST_F(FindPage, ThePhoneListSendsTheMobileNumbersOfTheAddressBook) {
    // A two-byte UTF-8 character, so code that strips plain ASCII blanks would leave it inside the
    // number.
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        const char* what;
        std::vector<kit::Person> people;
        kit::Authorization answer;
        std::string sent;
    };
    // `sent` is the exact "phoneList" value: numbers joined by "|" in stored order, with
    // separators taken out and repeats kept. Landlines and numbers with a leading plus are
    // dropped, even where a mobile number follows the +86. With access refused the request still
    // goes out, with an empty list.
    const Case cases[] = {
        {"two mobiles of one contact, in stored order", {{"张", "", {"13900001111", "13800138002"}}},
         kit::Authorization::Authorized, "13900001111|13800138002"},
        {"a landline with area code in brackets, blanks and dashes", {{"李", "", {"(021) 6888-8888", "13800138002"}}},
         kit::Authorization::Authorized, "13800138002"},
        {"+86 and a plus sign", {{"王", "", {"+86 138 0013 8003", "+13800138004"}}}, kit::Authorization::Authorized, ""},
        {"a no-break space inside a mobile", {{"赵", "", {"138" + nbsp + "0013" + nbsp + "8005"}}},
         kit::Authorization::Authorized, "13800138005"},
        {"a number found twice", {{"甲", "", {"13800138002"}}, {"乙", "", {"138-0013-8002"}}},
         kit::Authorization::Authorized, "13800138002|13800138002"},
        {"access refused", {{"丙", "", {"13800138002"}}}, kit::Authorization::Denied, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The contacts state is set before open(), because opening the page is what sends the
        // list. Going back to NotDetermined keeps the answer given in the preceding case from
        // deciding this one.
        kit::DeviceData::setContactsAuthorization(kit::Authorization::NotDetermined);
        kit::DeviceData::setContactsAnswer(c.answer);
        kit::DeviceData::setPeople(c.people);
        open(true);
        const auto sent = requestsTo(kTeams);
        ASSERT_FALSE(sent.empty());
        // The latest request is the one compared. The clear() at the end of each round drops the
        // recorded requests, so the check above for a missing request cannot be met by an earlier
        // case.
        EXPECT_EQ(sent.back().formValue("phoneList"), c.sent);
        EXPECT_EQ(uitest::visibleAlert(), nullptr) << "nothing is said about the address book";
        close();
        server().clear();
    }
}

TEST_F(FindPage, RecommendedEntriesShowThreeRowsAndTheMoreLinkNeedsMoreThanThree) {
    for (bool teams : {true, false}) {
        SCOPED_TRACE(teams ? "teams" : "players");
        // Five recommended entries are two more than the section shows: three rows appear here and
        // 5 - 3 = 2 on the page behind the more link. The nearby entries start at id 100 so that
        // the two lists can be told apart.
        server().route("POST", api(discoverPath(teams)),
                       uitest::Reply::json(discover(entries(teams, "推荐", 5), entries(teams, "附近", 2, 100))));
        open(teams);
        EXPECT_EQ(page->title(), teams ? Page::kTeamsTitle : Page::kPlayersTitle);
        EXPECT_EQ(table().numberOfSections(), 3);
        EXPECT_EQ(table().numberOfRowsInSection(0), 3);
        EXPECT_EQ(table().numberOfRowsInSection(1), 2);
        EXPECT_EQ(table().numberOfRowsInSection(2), 0);
        EXPECT_TRUE(rowShows(0, 2, "推荐3"));
        EXPECT_TRUE(widget::writeShot(window, teams ? "find-page-teams" : "find-page-players"));

        // The header is requested from the page directly and its jumpClick() called, so this
        // covers the link's action and not the touch that leads to it.
        auto header = std::dynamic_pointer_cast<TeamSectionHeadTableViewCell>(page->viewForHeader(table(), 0));
        ASSERT_TRUE(header);
        header->jumpClick();
        drain();
        auto more = std::dynamic_pointer_cast<MoreTeamOrPlayerViewController>(nav->viewControllers().back());
        ASSERT_TRUE(more);
        // The next page receives the full list of five and leaves out the first three itself,
        // which is why the model has 5 entries but its table 2 rows.
        EXPECT_EQ(more->teamListModel->RecommendMarr.size(), 5u);
        EXPECT_EQ(more->isTeam, teams);
        advance(1);
        EXPECT_EQ(more->tableView()->numberOfRowsInSection(0), 2) << "the entries beyond the first three";
        uitest::pop(*nav);
        advance(1);

        // Exactly three recommended entries is the boundary: all of them are already visible, so
        // the link has nothing to open. The cancel tap below makes the page load again and thereby
        // take up this new reply.
        server().route("POST", api(discoverPath(teams)),
                       uitest::Reply::json(discover(entries(teams, "推荐", 3), entries(teams, "附近", 2, 100))));
        tapCancel();
        // The depth before the click is kept to prove that the toast comes instead of a pushed
        // page, not together with one.
        const std::size_t stack = nav->viewControllers().size();
        page->moreClick();
        EXPECT_TRUE(toastShown(teams ? Page::kNoMoreTeams : Page::kNoMorePlayers));
        EXPECT_EQ(nav->viewControllers().size(), stack);
        close();
    }
}

TEST_F(FindPage, NearbyPagesHaveNoEndAndFollowNoticesOrCancelStartAgain) {
    for (bool teams : {true, false}) {
        SCOPED_TRACE(teams ? "teams" : "players");
        server().clear();
        // One recommended entry and no nearby ones: the toast and the placeholder row in section 1
        // depend on the nearby list alone.
        server().route("POST", api(discoverPath(teams)), uitest::Reply::json(discover(entries(teams, "推荐", 1), json::array())));
        open(teams);
        EXPECT_TRUE(toastShown(Page::kAllLoaded));
        EXPECT_TRUE(rowShows(1, 0, teams ? "亲，附近没有球队哦~~" : "亲，附近没有球员哦~~"));
        // Lets the first toast go, so that the next check can be met just by a new one.
        advance(3);
        page->nearByClick();
        EXPECT_TRUE(toastShown(Page::kAllLoaded)) << "every empty page says so";
        page->nearByClick();
        // An empty page still moves the offset on by ten. Opening the page asks from 0, and the
        // two clicks ask from 10 and 20.
        EXPECT_EQ(discoverStarts(teams), (std::vector<std::string>{"0", "10", "20"}));
        EXPECT_EQ(requestsTo(discoverPath(teams)).back().formValue("count"), "10");

        // Two pages of nearby entries, then a follow notice: page 0 alone.
        server().route("POST", api(discoverPath(teams)),
                       uitest::Reply::json(discover(entries(teams, "推荐", 1), entries(teams, "附近", 2, 100))));
        page->nearByClick();
        // The three earlier pages were empty, so the two entries of this one are the whole list.
        ASSERT_EQ(page->dataMarr().size(), 2u);
        // The two notices are spread over the two variants, teams using one and players the other,
        // and both are expected to bring the page back to page 0.
        base::NotificationCenter::defaultCenter().post(teams ? kivora::notification::kChangeAttentionUI
                                                             : kivora::notification::kCancleAttentionUI);
        EXPECT_EQ(page->page(), 0);
        EXPECT_EQ(discoverStarts(teams).back(), "0");
        // Still two entries, not four: page 0 replaces the rows that were there, while later pages
        // are added to them.
        EXPECT_EQ(page->dataMarr().size(), 2u);

        // "取消" outside search mode loads page 0 again.
        page->nearByClick();
        // The click before this had added a second page, making four entries; after the cancel
        // there are two again.
        tapCancel();
        EXPECT_EQ(discoverStarts(teams).back(), "0");
        EXPECT_EQ(page->dataMarr().size(), 2u);
        close();
    }
}

TEST_F(FindPage, AFollowOnTheTeamPageOpenedFromHereReloadsFromTheFirstPage) {
    server().route("GET", api(FindTeamViewController::kLoadPath),
                   uitest::Reply::json(R"({"status":0,"teamInfo":{"teamId":100,"teamName":"附近100"},"isFollow":0})"));
    server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status":1})"));
    open(true);
    page->nearByClick();
    // Opening asked from 0 and the click from 10. The follow further down must therefore cause the
    // third request, which is the count waited for there.
    ASSERT_EQ(discoverStarts(true).back(), "10");
    ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {1, 0}));
    drain();
    auto team = std::dynamic_pointer_cast<FindTeamViewController>(nav->viewControllers().back());
    ASSERT_TRUE(team);
    // The follow waits until the team's data has arrived, so that the load and the follow do not
    // overlap.
    ASSERT_TRUE(advanceUntil([&] { return team->teamAllInfo() != nullptr; }));
    team->FindFollowTeam("100");
    ASSERT_TRUE(advanceUntil([&] { return discoverStarts(true).size() == 3; }));
    EXPECT_EQ(discoverStarts(true).back(), "0");
    // The two pages had given four rows. The reload leaves the two of the first page, so nothing
    // is listed twice.
    EXPECT_EQ(page->dataMarr().size(), 2u);
    uitest::pop(*nav);
    advance(2);
}

TEST_F(FindPage, SearchSendsTheKeywordOnceEscapedAndPagesByTwenty) {
    for (bool teams : {true, false}) {
        SCOPED_TRACE(teams ? "teams" : "players");
        server().clear();
        server().route("GET", api(searchPath(teams)), uitest::Reply::json(searchReply(teams, "结果", 0)));
        open(teams);
        // Kept from before the search, so that the end of the round can check that cancelling
        // restores exactly this frame.
        const ui::Rect before = table().frame();
        // The characters &, = and % have a meaning of their own in a query string, and the emoji
        // takes four bytes in UTF-8. Without escaping, the keyword would break off at the &;
        // escaped twice, it would arrive with %26 and the like in it.
        search("青松 & a=b%c😀");
        ASSERT_TRUE(searched(teams, 1));
        const auto first = requestsTo(searchPath(teams)).back();
        EXPECT_EQ(first.queryValue("keyword"), "青松 & a=b%c😀");
        EXPECT_EQ(first.queryValue("start"), "0");
        EXPECT_EQ(first.queryValue("count"), "20");
        EXPECT_EQ(first.queryValue("userId"), "42");
        // Search mode has two sections where the discover lists have three, so section numbers
        // mean different things in the two modes.
        EXPECT_EQ(table().numberOfSections(), 2);
        EXPECT_EQ(page->heightForHeader(table(), 0), 20);
        EXPECT_TRUE(rowShows(0, 0, teams ? "亲，还没有你要搜索的球队哦~~" : "亲，还没有你要搜索的球员~~"));
        EXPECT_FALSE(toastShown(Page::kSearchAllLoaded)) << "an empty first page says nothing";
        // The player variant hides its share view during a search and moves the table up to the
        // lower edge of the search bar, which makes the table taller.
        if (!teams) {
            EXPECT_TRUE(page->shareBackView()->isHidden());
            EXPECT_EQ(table().frame().minY(), page->searchBackView()->frame().maxY());
            EXPECT_GT(table().frame().height(), before.height());
        }

        server().route("GET", api(searchPath(teams)), uitest::Reply::json(searchReply(teams, "结果", 20)));
        search("青松");
        ASSERT_TRUE(searched(teams, 2));
        EXPECT_EQ(requestsTo(searchPath(teams)).back().queryValue("keyword"), "青松");
        EXPECT_EQ(table().numberOfRowsInSection(0), 20);
        EXPECT_TRUE(widget::writeShot(window, teams ? "find-page-search-teams" : "find-page-search-players"));
        // The same nearByClick() that loads more nearby entries loads the next page of results
        // while a search is on, here from 20.
        page->nearByClick();
        ASSERT_TRUE(searched(teams, 3));
        EXPECT_EQ(requestsTo(searchPath(teams)).back().queryValue("start"), "20");
        // The stub sent the same ids 1 to 20 both times and the count is 20 + 20 = 40: pages are
        // appended as they come, without a check for repeated ids.
        EXPECT_EQ(page->searchResultCount(), 40u);
        server().route("GET", api(searchPath(teams)), uitest::Reply::json(searchReply(teams, "结果", 0)));
        page->nearByClick();
        ASSERT_TRUE(searched(teams, 4));
        // An empty page after a filled one means the end of the results and is announced; the 40
        // rows stay. Compare the silent empty first page above.
        EXPECT_TRUE(toastShown(Page::kSearchAllLoaded));
        EXPECT_EQ(page->searchResultCount(), 40u);

        // A failed page, an unreadable one and one without "datas" change nothing.
        for (auto reply : {uitest::Reply::dropped(), uitest::Reply::json("<html>"), uitest::Reply::json(R"({"status":0})")}) {
            server().route("GET", api(searchPath(teams)), reply);
            // Counted afresh before each click, because the total of earlier requests differs from
            // round to round; asked + 1 is then the request of this click.
            const std::size_t asked = requestsTo(searchPath(teams)).size();
            page->nearByClick();
            ASSERT_TRUE(searched(teams, asked + 1));
            advance(2);
            EXPECT_EQ(page->searchResultCount(), 40u);
        }

        // A second search starts at 0 again.
        server().route("GET", api(searchPath(teams)), uitest::Reply::json(searchReply(teams, "结果", 1)));
        search("海风");
        // Waits for the new keyword instead of a request number, so that the checks below surely
        // concern this search.
        ASSERT_TRUE(runUntil([&] {
            const auto asked = requestsTo(searchPath(teams));
            return !asked.empty() && asked.back().queryValue("keyword") == "海风";
        }));
        // One result takes the place of the 40 old ones. Waiting for exactly 1 would run out if
        // the new page were appended and gave 41.
        ASSERT_TRUE(advanceUntil([&] { return page->searchResultCount() == 1; }));
        EXPECT_EQ(requestsTo(searchPath(teams)).back().queryValue("start"), "0");
        EXPECT_EQ(page->searchResultCount(), 1u);

        tapCancel();
        EXPECT_FALSE(page->starSearch());
        // Leaving the search resets three things together: the mode flag, the typed text and the
        // section layout. The player variant also gets its share view and old table frame back.
        EXPECT_EQ(page->searchTextField()->text(), "");
        EXPECT_EQ(table().numberOfSections(), 3);
        if (!teams) {
            EXPECT_FALSE(page->shareBackView()->isHidden());
            EXPECT_EQ(table().frame(), before);
        }
        close();
    }
}

TEST_F(FindPage, ASearchResultWithoutItsIdIsNoRow) {
    for (bool teams : {true, false}) {
        SCOPED_TRACE(teams ? "teams" : "players");
        const char* key = teams ? "teamId" : "usersId";
        json datas = json::parse(searchReply(teams, "结果", 5))["datas"];
        // Four of the five entries get an unusable id: missing, zero, negative and an empty
        // string. The last one has 5.0, a whole number written as a float, which still counts as
        // id 5; so one row remains and it is 结果5.
        datas[0].erase(key);
        datas[1][key] = 0;
        datas[2][key] = -3;
        datas[3][key] = "";
        datas[4][key] = 5.0;
        server().clear();
        server().route("GET", api(searchPath(teams)), uitest::Reply::json(json{{"status", 0}, {"datas", datas}}.dump()));
        open(teams);
        search("结果");
        ASSERT_TRUE(searched(teams, 1));
        // Waits for the rows as well, since searched() tells that the reply came and not that the
        // entries were taken in.
        ASSERT_TRUE(advanceUntil([&] { return page->searchResultCount() == 1; }));
        EXPECT_TRUE(rowShows(0, 0, "结果5"));
    }
}

TEST_F(FindPage, CancellingAfterPagingTheNearbyListShowsItsFirstPageOnce) {
    open(true);
    page->nearByClick();
    page->nearByClick();
    // Three pages of two entries each: the one loaded on opening and one for each click.
    ASSERT_EQ(page->dataMarr().size(), 6u);
    server().route("GET", api(Page::kTeamSearchPath), uitest::Reply::json(searchReply(true, "结果", 2)));
    search("青松");
    ASSERT_TRUE(searched(true, 1));
    tapCancel();
    // Cancelling a search reloads page 0 and must replace the six paged entries. Appending would
    // give 8, and keeping them would leave 6.
    ASSERT_EQ(page->dataMarr().size(), 2u);
    EXPECT_EQ(table().numberOfRowsInSection(1), 2);
    EXPECT_TRUE(rowShows(1, 0, "附近100"));
    EXPECT_TRUE(rowShows(1, 1, "附近101"));
}

TEST_F(FindPage, RowTapsNeedAUserAndOpenTheTeamOrPlayerPage) {
    for (bool teams : {true, false}) {
        SCOPED_TRACE(teams ? "teams" : "players");
        server().route("POST", api(discoverPath(teams)), uitest::Reply::json(discover(json::array(), entries(teams, "附近", 1, 100))));
        // The second round needs this as much as the first, since the first ends with a signed-in
        // user. Both calls come before open(), so the page starts without one.
        CurrentUser::set(nullptr);
        ModelUser::clear();
        open(teams);
        ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {1, 0}));
        ASSERT_NE(uitest::waitForPresented(*page), nullptr);
        // The login page is presented inside a navigation controller of its own, not pushed, so
        // the check goes through that controller's first entry.
        auto* stack = dynamic_cast<ui::NavigationController*>(page->presentedViewController());
        ASSERT_NE(stack, nullptr);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack->viewControllers().front()));
        page->dismiss(false);
        advance(1);
        close();

        logIn(42, "tok")->save();
        // Emptied before the page opens: the count of one below then also shows that opening the
        // page records no event by itself.
        kit::Services::standInAnalytics().reset();
        open(teams);
        const std::size_t depth = nav->viewControllers().size();
        // With no recommended entries, section 0 still has a row that holds the placeholder.
        // Tapping it records the event but must not open a page, as there is no entry behind it.
        ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {0, 0})) << "the empty recommended row";
        drain();
        EXPECT_EQ(nav->viewControllers().size(), depth);
        ASSERT_EQ(kit::Services::standInAnalytics().events().size(), 1u);
        EXPECT_EQ(kit::Services::standInAnalytics().events()[0].id, teams ? "37" : "34");

        ASSERT_TRUE(uitest::ListDriver::selectRow(table(), {1, 0}));
        drain();
        if (teams) {
            auto team = std::dynamic_pointer_cast<FindTeamViewController>(nav->viewControllers().back());
            ASSERT_TRUE(team);
            // The id travels as a string, though the list holds it as a number.
            EXPECT_EQ(team->teamID, "100");
            EXPECT_EQ(team->sourceVC, 4);
            EXPECT_TRUE(team->hidesBottomBarWhenPushed());
        } else {
            auto player = std::dynamic_pointer_cast<PlayerViewController>(nav->viewControllers().back());
            ASSERT_TRUE(player);
            EXPECT_EQ(player->userID, "100");
            EXPECT_EQ(player->chartName, "附近100");
            EXPECT_TRUE(player->isSub);
            EXPECT_EQ(player->sourceVC, 1);
            EXPECT_TRUE(player->hidesBottomBarWhenPushed());
        }
        advance(2);
        close();
    }
}

TEST_F(FindPage, AFollowFromARecommendedRowMarksItAtOnceAndKeepsTheMarkAfterARefusal) {
    struct Case {
        bool teams;
        const char* path;
        const char* reply;
        const char* toast;
    };
    // The third case is a refusal: status 0 with a message of the server, which is shown as it is.
    // With status 1 the reply has no message and the toast is the page's own text for a team or a
    // player.
    const Case cases[] = {
        {true, "apis/team/follow", R"({"status":1})", "关注球队成功！"},
        {false, "apis/user/follow", R"({"status":1})", "关注球员成功！"},
        {true, "apis/team/follow", R"({"status":0,"msg":"已关注过"})", "已关注过"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        server().route("POST", api(c.path), uitest::Reply::json(c.reply));
        open(c.teams);
        table().layoutIfNeeded();
        auto cell = table().cellForRowAtIndexPath({0, 1});
        ui::Button* button = nullptr;
        // Just one of the two casts can succeed, depending on the page's variant; the other leaves
        // `button` as it was. `cell` is held to the end of the round, which keeps the button alive
        // across the reload below.
        if (auto t = std::dynamic_pointer_cast<FindTeamTableViewCell>(cell)) button = t->attentionButton();
        if (auto p = std::dynamic_pointer_cast<FindPlayerTableViewCell>(cell)) button = p->attentionBtn();
        ASSERT_NE(button, nullptr);
        uitest::tap(*button);
        const auto& entry = page->teamListDataModel()->RecommendMarr[1];
        // The list elements are variants of a team or a player entry, hence the visit. Nothing
        // advances the clock between the tap and this check, so the mark cannot come from the
        // reply.
        EXPECT_EQ(std::visit([](const auto& e) { return e.isFollow; }, entry), 1) << "marked before the answer";
        ASSERT_TRUE(advanceUntil([&] { return page->followsRunning() == 0; }));
        ASSERT_FALSE(requestsTo(c.path).empty());
        // Row 1 is the second recommended entry, whose id is 2. The form key differs between the
        // variants.
        EXPECT_EQ(requestsTo(c.path).back().formValue(c.teams ? "teamId" : "userId"), "2");
        EXPECT_TRUE(toastShown(c.toast));
        table().reloadData();
        // Read from the model again and not through `entry`, so the check does not rest on the
        // vector having kept its storage.
        EXPECT_EQ(std::visit([](const auto& e) { return e.isFollow; }, page->teamListDataModel()->RecommendMarr[1]), 1);
        EXPECT_TRUE(button->isSelected());
        close();
        server().clear();
    }
}

// A list of another kind, or one of which no element reads (as a reply with wrong types gives),
// is a failed load, never nobody nearby.
// A list that does not read is a failure, never "nobody nearby" or "none recommended", and it
// fails alone: the other list of the reply shows.
TEST_F(FindPage, ADiscoverListThatDoesNotReadIsAFailureNeverNobodyNearby) {
    for (const bool teams : {true, false}) {
        // An object in place of the id makes an element unreadable; it is used below for a nearby
        // list of the right kind with no usable element.
        const char* idKey = teams ? "teamId" : "usersId";
        // Each case says which of the two lists is expected to fail. A good list beside a bad one
        // has two entries, so its first row must show 推荐1 or 附近100.
        const struct {
            const char* name;
            json recommended, nearby;
            bool recommendedFails, nearbyFails;
        } cases[] = {
            {"nearby of another kind", entries(teams, "推荐", 2), "附近", false, true},
            {"no nearby element reads", entries(teams, "推荐", 2), json::array({{{idKey, json::object()}}}), false, true},
            {"recommended of another kind", json::object(), entries(teams, "附近", 2, 100), true, false},
            {"both of another kind", json::object(), "附近", true, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(teams ? "teams, " : "players, ") + c.name);
            server().route("POST", api(teams ? kTeams : kPlayers), uitest::Reply::json(discover(c.recommended, c.nearby)));
            open(teams);
            // The loader's failure state follows the nearby list alone: a recommended list that
            // does not read shows its own text in section 0 and leaves this false.
            EXPECT_EQ(page->discoverLoader().showsFailureFace(), c.nearbyFails);
            EXPECT_TRUE(rowShows(0, 0, c.recommendedFails ? ListLoader::kFailureText : "推荐1"));
            EXPECT_TRUE(rowShows(1, 0, c.nearbyFails ? page->discoverLoader().failureText() : "附近100"));
            EXPECT_FALSE(uitest::find(*window, teams ? "亲，附近没有球队哦~~" : "亲，附近没有球员哦~~"));
            EXPECT_FALSE(uitest::find(*window, teams ? "亲，没有推荐球队哦~~" : "亲，没有推荐球员哦~~"));
            close();
        }
    }
}

TEST_F(FindPage, AFailedDiscoverLoadShowsItsFailureNeverNoTeamsAndEntriesWithoutIdAreLeftOut) {
    // An empty `text` means that the wording is not fixed by the case; the rows are then compared
    // with whatever the loader reports.
    const struct {
        const char* name;
        uitest::Reply reply;
        std::string text;
    } failures[] = {
        {"not JSON", uitest::Reply::json("<html>"), KivoraResponseUnpacker::kFallbackFailureText},
        {"server error", uitest::Reply::json("<html>500</html>", 500), ""},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"), "请先登录"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        server().route("POST", api(kTeams), f.reply);
        open(true);
        EXPECT_TRUE(page->discoverLoader().showsFailureFace());
        const std::string text = page->discoverLoader().failureText();
        if (!f.text.empty()) {
            EXPECT_EQ(text, f.text);
        }
        // Unlike one unreadable list, a reply that fails as a whole puts the same failure text
        // into both sections.
        EXPECT_TRUE(rowShows(0, 0, text));
        EXPECT_TRUE(rowShows(1, 0, text));
        EXPECT_FALSE(uitest::find(*window, "亲，没有推荐球队哦~~"));
        EXPECT_FALSE(uitest::find(*window, "亲，附近没有球队哦~~"));
        close();
    }

    // Shown rows outlive a failed reload.
    server().route("POST", api(kTeams), uitest::Reply::json(discover(entries(true, "推荐", 2), entries(true, "附近", 2, 100))));
    open(true);
    server().route("POST", api(kTeams), uitest::Reply::json("<html>"));
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChangeAttentionUI);
    // The failed reload is reported by a toast and the two loaded rows stay, whereas a failed
    // first load has no rows to keep and shows the failure in the table.
    EXPECT_EQ(page->dataMarr().size(), 2u);
    EXPECT_TRUE(rowShows(1, 0, "附近100"));
    EXPECT_TRUE(toastShown(KivoraResponseUnpacker::kFallbackFailureText));
    close();

    // A row without its id is left out (a follow would go out for team 0); a list of such rows only
    // does not read.
    server().route("POST", api(kTeams),
                   uitest::Reply::json(discover(json::array({{{"teamName", "无号"}}, {{"teamId", 5}, {"teamName", "有号"}}}),
                                                json::array())));
    open(true);
    // The entry with an id moves up to row 0, so the dropped one leaves no gap.
    EXPECT_TRUE(rowShows(0, 0, "有号"));
    EXPECT_FALSE(uitest::find(*window, "无号"));
    close();
    server().route("POST", api(kTeams), uitest::Reply::json(discover(json::array({{{"teamName", "无号"}}}), json::array())));
    open(true);
    // With its single entry dropped, the list counts as unreadable and shows the failure text, not
    // the one for an empty list.
    EXPECT_TRUE(rowShows(0, 0, ListLoader::kFailureText));
    EXPECT_FALSE(uitest::find(*window, "无号"));
    EXPECT_TRUE(requestsTo("apis/team/follow").empty());
}

}  // namespace
