/*
 * Drives a CreatTeamController, pushed on a navigation controller in a key window, against the
 * fixture's server, and checks what the page requests, which rows it keeps and what it shows. A
 * test sets its replies, opens the page with open(), acts through the page's controls or its tab
 * and search methods, then waits with settled() before it reads the recorded requests or the rows.
 * Replies, address book and access status have to be in place before the action that uses them.
 * SetUp gives each test a logged-in user, granted contacts access and a full first page; tests
 * override these as needed.
 */
#include "kivora/team/CreatTeamController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "kit/DeviceData.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/FindTeamHeadTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

using json = nlohmann::json;
// Spelled out here rather than taken from the page's constants, so that a changed path in the page
// makes these tests fail instead of moving along with it.
constexpr const char* kSearch = "apis/search/allTeam";
constexpr const char* kContacts = "apis/search/team";

// `n` teams named after `prefix`, ids from `first`.
std::string teams(const std::string& prefix, int n, int first = 1) {
    // Starts as an explicit array so that n = 0 gives "datas": [] rather than null. teams("球队",
    // 20, 21) gives ids 21 to 40, named 球队21 to 球队40, so a row's name tells which page it came
    // from.
    json datas = json::array();
    for (int i = 0; i < n; ++i)
        datas.push_back({{"teamId", first + i},
                         {"teamName", prefix + std::to_string(first + i)},
                         {"signature", "一起踢球"},
                         {"pitchName", "世纪公园球场"},
                         {"memberCount", 10 + i}});
    // Status is the number 0, which the page takes as success; other tests send -1 or the string
    // "0" to get a failure.
    return json{{"status", 0}, {"datas", datas}}.dump();
}

kit::Person person(std::vector<std::string> phones) {
    kit::Person p;
    p.firstName = "张";
    p.phoneNumbers = std::move(phones);
    return p;
}

class CreatTeamControllerTest : public NetTestFixture {
protected:
    // The base fixture comes first because the server and the login are its own. Access status and
    // people are static state of DeviceData, so they are set again here for each test whatever an
    // earlier one left there.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
        kit::DeviceData::setContactsAuthorization(kit::Authorization::Authorized);
        kit::DeviceData::setPeople({person({"138 0013 8002"})});
        // The reply ignores the start, so each page brings the same ids 1 to 20. Counts of 40 or
        // 60 rows therefore contain repeated teams, and the page does not merge them. Tests that
        // care which page arrived route their own reply.
        server().route("GET", api(kSearch), uitest::Reply::json(teams("球队", 20)));
        // Ids from 100 and another name prefix keep contacts rows apart from keyword rows, which
        // end at 20.
        server().route("POST", api(kContacts), uitest::Reply::json(teams("通讯录球队", 2, 100)));
        window = ui::make<ui::Window>();
        // A plain root page lies under the one tested, so popToRootViewController can take the
        // tested page away and a loop can open a new one.
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    // Drops the fixture's references to the page, its container and the window before the base
    // fixture takes down what they were using.
    void TearDown() override {
        page.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    // The start of each keyword request recorded so far, in order, including the one made by
    // opening the page. Contacts requests go to another path and are not in it.
    std::vector<std::string> starts() {
        std::vector<std::string> out;
        for (const auto& r : requestsTo(kSearch)) out.push_back(r.queryValue("start"));
        return out;
    }
    // Waits until no load is pending.
    bool settled() {
        // The two loader states cover first pages and later pages; the pull-down control is
        // checked as well because its spinner is separate state. The pull-up control is not
        // checked, so a test that cares about it has to look for itself.
        return advanceUntil([&] {
            return !page->xialashuaxin() && !page->shanglajiazai() && !page->pullDownControl()->isRefreshing();
        });
    }
    // The flag is set before the push, so it is there from the page's first callback on. An ASSERT
    // in a helper like this returns only from the helper: the test is marked failed, but its
    // remaining lines still run.
    void open(bool fromAllTeams = false) {
        page = std::make_shared<CreatTeamController>();
        page->isfromallteam = fromAllTeams;
        uitest::push(*nav, page);
        drain();
        ASSERT_TRUE(settled());
    }
    void pullUp() {
        page->pullUpControl()->beginRefreshing();
        ASSERT_TRUE(settled());
    }
    void pullDown() {
        page->pullDownControl()->beginRefreshing();
        ASSERT_TRUE(settled());
    }
    // Lays out first so that rows and messages changed since the last pass are in place, then
    // searches the whole window, which also finds a text shown outside the page's own view.
    bool shows(const std::string& text) {
        window->layoutIfNeeded();
        return uitest::find(*window, text) != nullptr;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& t : page->teamarray()) out.push_back(t->teamName);
        return out;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<CreatTeamController> page;
};

TEST_F(CreatTeamControllerTest, OpeningShowsTheFirstPageForTheEmptyKeyword) {
    open();
    // Exactly one: loading the view and appearing must not both send the first page.
    ASSERT_EQ(requestsTo(kSearch).size(), 1u);
    const auto r = requestsTo(kSearch)[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.queryValue("start"), "0");
    EXPECT_EQ(r.queryValue("count"), "20");
    EXPECT_EQ(r.queryValue("keyword"), "");
    // The key goes out with this spelling, and the test holds it fixed. This pair is sent as 0,
    // while lat and lon further down must carry some value.
    EXPECT_EQ(r.queryValue("longtitude"), "0");
    EXPECT_EQ(r.queryValue("latitude"), "0");
    EXPECT_EQ(r.queryValue("userId"), "42");
    EXPECT_FALSE(r.queryValue("lat").empty());
    EXPECT_FALSE(r.queryValue("lon").empty());
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(page->navigationItem().title(), CreatTeamController::kTitle);
    EXPECT_TRUE(uitest::ListDriver::findCell(*page->table(), "球队1"));
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{CreatTeamController::kPageName});
    EXPECT_TRUE(widget::writeShot(window, "join-or-create-search"));
}

TEST_F(CreatTeamControllerTest, PullsAskForTheStartOfTheirPage) {
    open();
    pullUp();
    pullUp();
    // The start moves by the page size for each page that arrived: 0, then 20, then 40.
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "20", "40"}));
    EXPECT_EQ(page->teamarray().size(), 60u) << "pull-ups append; there is no end of the list";
    pullDown();
    EXPECT_EQ(page->teamarray().size(), 20u) << "a pull-down starts the list again";
    pullUp();
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "20", "40", "0", "20"}));

    // A new keyword after several pull-ups starts again at 0.
    pullUp();
    page->search()->setText("星河 & FC");
    page->searchButtonClicked(*page->search());
    ASSERT_TRUE(settled());
    pullUp();
    const auto all = requestsTo(kSearch);
    // Three requests before the pull-down, two from it and the pull-up after it, one more pull-up,
    // the search and its pull-up make 8. Index 6 is thus the search and index 7 the page after it.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[6].queryValue("start"), "0");
    EXPECT_EQ(all[6].queryValue("keyword"), "星河 & FC") << "sent escaped once, read back whole";
    EXPECT_EQ(all[7].queryValue("start"), "20");
}

TEST_F(CreatTeamControllerTest, CancelClearsTheKeywordAndReloads) {
    open();
    page->search()->setText("晨风");
    page->searchButtonClicked(*page->search());
    ASSERT_TRUE(settled());
    page->cancelButtonClicked(*page->search());
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->search()->text(), "");
    const auto last = requestsTo(kSearch).back();
    EXPECT_EQ(last.queryValue("keyword"), "");
    EXPECT_EQ(last.queryValue("start"), "0");
}

TEST_F(CreatTeamControllerTest, TheContactsTabActsOnEachAccessStatus) {
    // status is the access before the tab is tapped and answer is what a request for access would
    // get. modeAfter is 1 for the keyword list and 2 for the contacts list.
    struct Case {
        kit::Authorization status;
        kit::Authorization answer;
        bool contactsSent;
        double modeAfter;
        bool alert;
    };
    // Only a status that is already Denied brings the alert; a refusal given just now returns to
    // the keyword tab without one. Restricted stays on the contacts tab with an empty list and
    // sends nothing.
    const Case cases[] = {
        {kit::Authorization::Authorized, kit::Authorization::Authorized, true, 2, false},
        {kit::Authorization::Denied, kit::Authorization::Denied, false, 1, true},
        {kit::Authorization::NotDetermined, kit::Authorization::Authorized, true, 2, false},
        {kit::Authorization::NotDetermined, kit::Authorization::Denied, false, 1, false},
        {kit::Authorization::Restricted, kit::Authorization::Restricted, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::authorizationName(c.status) + " answered " + kit::authorizationName(c.answer));
        kit::DeviceData::setContactsAuthorization(c.status);
        kit::DeviceData::setContactsAnswer(c.answer);
        open();
        // Forgets the request made by opening, so a keyword request found below can only come from
        // the return to the keyword tab. The routes stay and go on answering.
        server().clear();
        page->TongXunLU();
        // Waits for the request as well as the mode, because the mode can change before the
        // contacts request has reached the server.
        ASSERT_TRUE(advanceUntil(
            [&] { return page->mode() == c.modeAfter && (!c.contactsSent || !requestsTo(kContacts).empty()); }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(page->mode(), c.modeAfter);
        EXPECT_EQ(requestsTo(kContacts).empty(), !c.contactsSent);
        EXPECT_EQ(!uitest::visibleAlertTitle().empty(), c.alert);
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertMessage(), CreatTeamController::kDeniedMessage);
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{CreatTeamController::kDeniedButton});
            uitest::pressAlertButton(CreatTeamController::kDeniedButton);
        }
        if (c.modeAfter == 1) {
            // Back on the keyword tab with a fresh first page.
            ASSERT_FALSE(requestsTo(kSearch).empty());
            EXPECT_EQ(requestsTo(kSearch).back().queryValue("start"), "0");
            EXPECT_EQ(page->teamarray().size(), 20u);
            EXPECT_FALSE(page->search()->isHidden());
        } else {
            EXPECT_TRUE(page->search()->isHidden());
            EXPECT_EQ(page->lable()->text(), CreatTeamController::kContactsCaption);
            // Under Restricted the 20 keyword rows must be gone too, or they would stand under the
            // contacts caption.
            EXPECT_EQ(page->teamarray().size(), c.contactsSent ? 2u : 0u);
        }
        // Takes this case's page off the stack before the next open() pushes another.
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(CreatTeamControllerTest, TheContactsTabSendsTheMobileNumbersOfTheAddressBook) {
    struct Case {
        const char* what;
        std::vector<kit::Person> people;
        std::string sent;
    };
    // One no-break space is two bytes in UTF-8, and both have to go, or the number would keep a
    // stray byte and fail the mobile check.
    const std::string nbsp = "\xC2\xA0";
    // Cleaning removes neither "+" nor the country code, so "+86 138 0013 8003" becomes
    // "+8613800138003" and is dropped. "021-6888 8888" becomes "02168888888", dropped although it
    // has eleven digits like a mobile number. Duplicates stay, in address-book order, and with no
    // number left the result is an empty string without a separator.
    const Case cases[] = {
        {"parentheses, blanks, hyphens, no-break spaces",
         {person({"(138) 0013-8002"}), person({"139" + nbsp + "0000" + nbsp + "1111"})},
         "13800138002|13900001111"},
        {"a +86 number, a landline and a short code are dropped",
         {person({"+86 138 0013 8003", "021-6888 8888", "10086", "13800138004"})},
         "13800138004"},
        {"two mobiles of one person, and a duplicate", {person({"13800138002", "13800138005"}), person({"13800138002"})},
         "13800138002|13800138005|13800138002"},
        {"nobody with a mobile", {person({"10086"}), person({})}, ""},
        // Full-width digits are digits to the mobile check; the number goes as it was typed.
        {"full-width digits after the prefix", {person({"138 ００１３ ８００２"})}, "138００１３８００２"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreatTeamController::PhoneNumber(c.people), c.sent);
    }
    // Through the page: the form as the server receives it.
    kit::DeviceData::setPeople({person({"(138) 0013-8002"}), person({"10086"})});
    open();
    page->TongXunLU();
    ASSERT_TRUE(settled());
    ASSERT_EQ(requestsTo(kContacts).size(), 1u);
    const auto r = requestsTo(kContacts)[0];
    EXPECT_EQ(r.formValue("phoneList"), "13800138002");
    EXPECT_EQ(r.formValue("start"), "0");
    EXPECT_EQ(r.formValue("count"), "20");
    EXPECT_EQ(r.formValue("userId"), "42");
    EXPECT_EQ(names(), (std::vector<std::string>{"通讯录球队100", "通讯录球队101"}));
    EXPECT_TRUE(widget::writeShot(window, "join-or-create-contacts"));

    // Nobody: the request still goes, with an empty list.
    kit::DeviceData::setPeople({});
    // A pull-down on this tab loads the contacts list again and reads the address book anew, so
    // the change to nobody shows in the second request.
    pullDown();
    ASSERT_EQ(requestsTo(kContacts).size(), 2u);
    EXPECT_TRUE(requestsTo(kContacts)[1].body.find("phoneList=&") != std::string::npos ||
                requestsTo(kContacts)[1].formValue("phoneList").empty());
}

TEST_F(CreatTeamControllerTest, APullUpOnTheContactsTabSendsNothing) {
    open();
    page->TongXunLU();
    ASSERT_TRUE(settled());
    // Counts requests to all paths, so a pull-up that wrongly asked for keyword teams would be
    // noticed as well.
    const std::size_t before = server().requests().size();
    page->pullUpControl()->beginRefreshing();
    drain();
    // Checked before settled(), which does not look at this control. With no load to finish, the
    // page itself has to end the spinner.
    EXPECT_FALSE(page->pullUpControl()->isRefreshing());
    ASSERT_TRUE(settled());
    EXPECT_EQ(server().requests().size(), before);
    EXPECT_EQ(page->teamarray().size(), 2u);
}

TEST_F(CreatTeamControllerTest, AKeywordReplyThatArrivesAfterTheSwitchToContactsIsDropped) {
    open();
    auto slow = uitest::Reply::json(teams("迟到", 20, 500));
    // The delay keeps the second keyword page on its way while the tab changes. Its teams start at
    // id 500, so if any were applied, names() would show them.
    slow.delay = std::chrono::milliseconds(300);
    server().route("GET", api(kSearch), slow);
    page->pullUpControl()->beginRefreshing();
    // The switch must wait until the server has the request; otherwise there might be no late
    // reply to drop.
    ASSERT_TRUE(advanceUntil([&] { return requestsTo(kSearch).size() == 2; }));
    page->TongXunLU();
    ASSERT_TRUE(advanceUntil([&] { return !page->xialashuaxin(); }));
    // The late keyword page still ends its control, and adds nothing.
    ASSERT_TRUE(advanceUntil([&] { return !page->shanglajiazai(); }));
    EXPECT_FALSE(page->pullUpControl()->isRefreshing());
    EXPECT_EQ(names(), (std::vector<std::string>{"通讯录球队100", "通讯录球队101"}));
}

TEST_F(CreatTeamControllerTest, FailedOrUnreadableRepliesEndTheControlAndKeepTheRows) {
    open();
    // One reply for each way to fail: a lost connection, a body that is not JSON, a status of the
    // wrong type, datas that is an object, an empty body, and a good body under HTTP 500. The last
    // has three teams, so a page that ignored the HTTP status would show 3 or 23 rows.
    const uitest::Reply bad[] = {
        uitest::Reply::dropped(),
        uitest::Reply::json("not json"),
        uitest::Reply::json(R"({"status": "0", "datas": []})"),
        uitest::Reply::json(R"({"status": 0, "datas": {"teamId": 1}})"),
        uitest::Reply::json(""),
        uitest::Reply::json(teams("错误", 3), 500),
    };
    ASSERT_EQ(page->teamarray().size(), 20u);
    // Each reply is tried both ways, since a first page would replace the rows and a later page
    // would add to them.
    for (const auto& reply : bad) {
        server().route("GET", api(kSearch), reply);
        pullDown();
        EXPECT_EQ(page->teamarray().size(), 20u);
        EXPECT_EQ(page->table()->numberOfRowsInSection(0), 20);
        pullUp();
        EXPECT_EQ(page->teamarray().size(), 20u);
    }
    // A refusal the envelope reads is a failure too: the rows stay and the server's text shows.
    server().route("GET", api(kSearch), uitest::Reply::json(R"({"status": -1, "msg": "服务器忙"})"));
    pullDown();
    EXPECT_EQ(page->teamarray().size(), 20u);
    EXPECT_TRUE(shows("服务器忙"));
    advance(3);
    // A team without its id is no row; one whose other fields are missing shows blanks.
    server().route("GET", api(kSearch),
                   uitest::Reply::json(R"({"status": 0, "datas": [{}, {"teamId": 0}, {"teamId": "x"}, {"teamId": 5.0}]})"));
    pullDown();
    // Of the four entries only the last counts, since 5.0 is a number with a usable id. The single
    // row also shows that a good first page replaces the 20 rows kept through the failures.
    ASSERT_EQ(page->teamarray().size(), 1u);
    auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(page->table()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name()->text(), "");
}

TEST_F(CreatTeamControllerTest, AFailedPullUpLeavesTheStartForTheNextOne) {
    open();
    // Neither reply carries a message from the server, so the loader's own failure text has to
    // appear for both.
    for (auto bad : {uitest::Reply::json("<html>500</html>", 500), uitest::Reply::json(R"({"status":-1})")}) {
        server().route("GET", api(kSearch), bad);
        pullUp();
        EXPECT_EQ(page->teamarray().size(), 20u);
        EXPECT_EQ(page->str(), "20");
        EXPECT_TRUE(shows(ListLoader::kFailureText));
        // Lets time pass, since the same text still showing from this round could satisfy the
        // check in the next one.
        advance(3);
    }
    server().route("GET", api(kSearch), uitest::Reply::json(teams("球队", 20, 21)));
    pullUp();
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "20", "20", "20"})) << "the failed page is asked again";
    ASSERT_EQ(page->teamarray().size(), 40u);
    EXPECT_EQ(page->teamarray()[20]->teamName, "球队21") << "no page skipped";
    // The loader's start is now 40, and 40 / 20 - 1 = 1; after the first page it was 20 / 20 - 1 =
    // 0. The two failures did not count.
    EXPECT_EQ(page->pagecount(), 1);
}

TEST_F(CreatTeamControllerTest, AFailedSearchSaysSoAndKeepsTheRowsAFailedFirstLoadSaysItInTheirPlace) {
    open();
    server().route("GET", api(kSearch), uitest::Reply::json(R"({"status":-1,"msg":"搜索暂不可用"})"));
    page->search()->setText("晨风");
    page->searchButtonClicked(*page->search());
    ASSERT_TRUE(settled());
    ASSERT_EQ(page->table()->numberOfRowsInSection(0), 20) << "the rows shown stay";
    EXPECT_EQ(names().front(), "球队1");
    EXPECT_TRUE(shows("搜索暂不可用"));
    advance(3);

    // Nothing shown yet: the failure takes the list's place, never an empty list.
    nav->popToRootViewController(false);
    drain();
    server().route("GET", api(kSearch), uitest::Reply::json("not json"));
    open();
    EXPECT_TRUE(page->teamarray().empty());
    EXPECT_TRUE(page->loader().showsFailureFace());
    // The one row is the failure message, not a team: the table's row count and teamarray differ
    // in this state, so a row index must not be used on teamarray without checking for it.
    ASSERT_EQ(page->table()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(shows(ListLoader::kFailureText));
    EXPECT_TRUE(widget::writeShot(window, "join-or-create-failed"));
    // A pull-up then asks the first page.
    server().route("GET", api(kSearch), uitest::Reply::json(teams("球队", 20)));
    pullUp();
    // No page has arrived yet, so the start is still 0 and the pull-up does the work of a first
    // load.
    EXPECT_EQ(starts().back(), "0");
    EXPECT_EQ(page->teamarray().size(), 20u);
}

TEST_F(CreatTeamControllerTest, ARowOpensTheTeamsDetailPageWhoseFollowPostsNothing) {
    server().route("GET", api("apis/team/getTeamInfoById"),
                   uitest::Reply::json(R"({"status": 0, "teamInfo": {"teamId": 3, "teamName": "球队3"}, "isFollow": 0})"));
    server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status": 1})"));
    open();
    // Row 2 is the third team; ids start at 1, so the detail page must get "3".
    ASSERT_TRUE(uitest::ListDriver::selectRow(*page->table(), ui::IndexPath::forRow(2, 0)));
    drain();
    auto* detail = dynamic_cast<FindTeamViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sourceVC, 1);
    EXPECT_EQ(detail->teamID, "3");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    // The detail page's own load has to finish before the observers are added, so that only the
    // follow can raise the count.
    ASSERT_TRUE(advanceUntil([&] { return detail->teamAllInfo() != nullptr; }));

    int posted = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    std::vector<base::NotificationCenter::Token> tokens;
    for (const char* name : {kivora::notification::kAttentionTeamChange, kivora::notification::kChangeAttentionUI,
                             kivora::notification::kCancleAttentionUI})
        tokens.push_back(center.addObserver(name, [&](const base::Notification&) { ++posted; }));
    auto head = std::dynamic_pointer_cast<FindTeamHeadTableViewCell>(
        detail->mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(head);
    head->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Waits until the follow's reply has been handled; before that, a count of 0 would prove
    // nothing.
    ASSERT_TRUE(advanceUntil([&] { return detail->serverResult() == "1"; }));
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(requestsTo("apis/team/follow").at(0).formValue("teamId"), "3");
}

TEST_F(CreatTeamControllerTest, TheCreateButtonOpensTheFormWithItsOpenersFlag) {
    for (bool fromAllTeams : {false, true}) {
        open(fromAllTeams);
        uitest::tap(*page->creat());
        drain();
        auto* form = dynamic_cast<NewTeamController*>(nav->topViewController());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->isfromallteam, fromAllTeams);
        // The form gets two opposite flags from the page's one, so both openers are tried.
        EXPECT_EQ(form->isfromcreat, !fromAllTeams);
        nav->popToRootViewController(false);
        drain();
    }
}

}  // namespace
