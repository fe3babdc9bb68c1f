/*
 * Drives the team list screen inside a real window and navigation controller against a test
 * server, and checks its rows, navigation, failure texts and the change of main team. The fixture
 * logs in user 1001 with main team 1 and answers the list request with three teams; a test may
 * swap that route before or after the screen is opened. Helpers find rows by team name and work on
 * the fixture's list pointer, so the screen must be opened first. Replies arrive later, so the
 * tests wait for a condition before they check the outcome.
 */
#include "kivora/team/AllTeamViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/TeamViewController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

using nlohmann::json;
using uitest::Reply;

// The application as the list sees it: the live user and the flags.
class App : public ui::ApplicationDelegate, public KivoraApplication {
public:
    // Reading and writing both go to CurrentUser, so a user stored through the application is the
    // one that CurrentUser::get() returns, and the reverse.
    std::shared_ptr<ModelUser> user() const override { return CurrentUser::get(); }
    void setUser(std::shared_ptr<ModelUser> user) override { CurrentUser::set(std::move(user)); }
    void launch() override {}
    void showMain() override {}
    void presentLogin(ui::ViewController&) override {}
    ui::ViewController* getCurrentPresentViewContorller() const override { return nullptr; }
};

// Builds one element of the reply's datas. The team id stands twice, flat and inside the nested
// team, and the membership's own id is a hundredfold of it: team 2 gets membership id 200, so a
// mix-up of the two ids shows in a test.
json membership(std::int64_t teamId, const std::string& name, int type, int baby, int members) {
    return {{"teamMembersId", teamId * 100},
            {"teamMembersTeamId", teamId},
            {"teamMembersType", type},
            {"isBaby", baby},
            {"pitchName", "朝阳体育场"},
            {"teamTeamMembersTeamInstance",
             {{"teamId", teamId}, {"teamName", name}, {"signature", name + "的签名"}, {"memberCount", members}}}};
}

// The three memberships differ on purpose: team 1 has type 1 and shows the captain mark, team 2 is
// marked isBaby, team 3 has neither. Their order here is the row order, so team 2 is row 1.
std::string threeTeams() {
    return json{{"status", 0},
                {"datas",
                 {membership(1, "星河FC", 1, 0, 18), membership(2, "青松联队", 0, 1, 11),
                  membership(3, "海风竞技", 0, 0, 7)}}}
        .dump();
}

// Collects the messages now visible directly under the view. Spinner overlays are skipped, so a
// change in progress does not count as a message, and label and details are joined so that it does
// not matter which of them carries the text.
std::vector<std::string> toasts(ui::View& view) {
    std::vector<std::string> out;
    for (const auto& sub : view.subviews())
        if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(sub.get()))
            if (overlay->mode() == kit::ProgressOverlayMode::Text && !overlay->isHidden())
                out.push_back(overlay->labelText() + overlay->detailsLabelText());
    return out;
}

// The window holds the navigation controller, which holds the pushed screen; the fixture keeps its
// own references beside them. A test that wants the screen freed must therefore both pop it and
// reset list.
class AllTeamTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        user = logIn(1001, "tk-1001");
        // Makes 星河FC the main team at the start; the tests of the change compare with this value.
        user->userBelongToMainTeam = 1;
        user->save();
        server().route("GET", api(AllTeamViewController::kListPath), Reply::json(threeTeams()));
        window = ui::make<ui::Window>();
        // A plain root page lies under the list, so popping to the root takes the list off the
        // screen and gives it a disappearance.
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    // The references to the screens go first, then the delegate and the server fixture, so that a
    // screen released here still finds the application in place.
    void TearDown() override {
        list.reset();
        nav.reset();
        window.reset();
        ui::Application::shared().setDelegate({});
        NetTestFixture::TearDown();
    }
    // Pushed as the drawer's exit and the player page push it; waits for the first rows.
    AllTeamViewController& open(const std::string& userId, std::size_t rows = 3) {
        // The user id has to be set before the push: the push makes the screen appear, and the
        // appearance starts the load for that id.
        list = ui::make<AllTeamViewController>();
        list->userID = userId;
        uitest::push(*nav, list);
        // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
        // returns void, and this one returns the screen.
        EXPECT_TRUE(loaded(rows));
        return *list;
    }
    // Waits until the pull-down control is at rest and both the array and the table have the
    // expected count. A failure row does not pass for an empty list: the array is then empty but
    // the table reports one row, so loaded(0) stays false.
    bool loaded(std::size_t rows) {
        return advanceUntil([&] {
            auto* header = list->pullDownControl();
            return header && !header->isRefreshing() && list->allteamarray().size() == rows &&
                   list->table()->numberOfRowsInSection(0) == int(rows);
        });
    }
    // Lays out the screen first so that the table has its current cells, then the cell itself so
    // that its frames can be measured. The result is null if no row shows the name; disc() and
    // change() use it unchecked and so need a listed team.
    std::shared_ptr<TweetFind2ViewCell> row(const std::string& name) {
        list->view()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(uitest::ListDriver::findCell(*list->table(), name));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
    // The width of the row's switch tells the main team from the others: it is compared with
    // kMainDisc and kOtherDisc.
    double disc(const std::string& name) { return row(name)->butten()->frame().size.width; }
    // The team page opened from a row asks for the user's teams too, and its request may come in
    // late: look for the list's own among them.
    bool listAskedFor(const std::string& userId) {
        for (const auto& r : server().requests())
            if (r.method == "GET" && r.path == api(AllTeamViewController::kListPath) && r.queryValue("userId") == userId)
                return true;
        return false;
    }
    // Taps the row's switch and answers the confirmation.
    void change(const std::string& name, const std::string& button) {
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller
        // still has to check the outcome of the change itself.
        ASSERT_TRUE(uitest::tap(*row(name)->butten()));
        ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlert() != nullptr; }));
        EXPECT_EQ(uitest::visibleAlertTitle(), AllTeamViewController::kChangeTitle);
        EXPECT_EQ(uitest::visibleAlertMessage(), AllTeamViewController::kChangeMessage);
        EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"取消", "确定"}));
        ASSERT_TRUE(uitest::pressAlertButton(button));
        // Waits for the alert to go before returning, so that the caller looks at the list and not
        // at a screen still covered by the question.
        advanceUntil([] { return uitest::visibleAlert() == nullptr; });
    }

    // The change's overlay, while it is in the list.
    std::shared_ptr<kit::ProgressOverlay> changeOverlay() {
        // The mode tells the two kinds of overlay apart: the change waits under a spinner, while
        // messages are text overlays.
        for (const auto& sub : list->view()->subviews())
            if (auto overlay = std::dynamic_pointer_cast<kit::ProgressOverlay>(sub);
                overlay && overlay->mode() == kit::ProgressOverlayMode::Spinner)
                return overlay;
        return nullptr;
    }

    std::shared_ptr<App> app = std::make_shared<App>();
    // The record made at login. A confirmed change puts a new record in its place, so this one
    // goes on showing the old main team.
    std::shared_ptr<ModelUser> user;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<AllTeamViewController> list;
};

// Runs the same steps for the logged-in user 1001 and for player 1005. The server gives both the
// same three teams, so a difference in title button, switches or navigation comes from the user id
// alone.
TEST_F(AllTeamTest, TheOwnListOffersWhatAnotherPlayersListDoesNot) {
    struct Case {
        const char* userId;
        bool own;
    };
    for (const Case c : {Case{"1001", true}, Case{"1005", false}}) {
        SCOPED_TRACE(c.userId);
        // The pages of the previous round leave before the flag and the request log are reset; in
        // the other order, a late request or a flag from that round could count for this one.
        nav->popToRootViewController(false);
        drain();
        app->isfromsecondpage = false;
        server().clear();
        AllTeamViewController& screen = open(c.userId);
        EXPECT_TRUE(listAskedFor(c.userId));
        EXPECT_EQ(screen.navigationItem().title(), "所有球队");
        EXPECT_EQ(screen.isOwnList(), c.own);
        EXPECT_EQ(screen.navigationItem().rightBarButtonItem() != nullptr, c.own);
        for (const char* name : {"星河FC", "青松联队", "海风竞技"}) EXPECT_EQ(row(name)->butten()->isEnabled(), c.own);
        // The marks follow the listed user's memberships either way.
        EXPECT_FALSE(row("星河FC")->thecaptain()->isHidden());
        EXPECT_FALSE(row("青松联队")->Footballbaby()->isHidden());

        // Row 1 is 青松联队 with team id 2, which is why the opened page is expected to hold the text
        // "2".
        ASSERT_TRUE(uitest::ListDriver::selectRow(*screen.table(), ui::IndexPath::forRow(1, 0)));
        // The result of the wait is not checked, because on another player's list no page should
        // open and the condition then never comes true.
        advanceUntil([&] { return nav->topViewController() != list.get(); }, 1);
        auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
        EXPECT_EQ(team != nullptr, c.own);
        if (team) { EXPECT_EQ(team->teamID, "2"); }
        // The flag was set to false at the start of the round, so true here comes from this
        // selection.
        EXPECT_EQ(app->isfromsecondpage, c.own);
    }
}

// Four memberships go in and two rows come out. A nested team without its id is left out although
// the flat id 4 is there, and so is one whose ids are zero; a membership without the nested team
// is kept on its flat id.
TEST_F(AllTeamTest, AMembershipWithoutItsTeamsIdIsNoRow) {
    json noTeamId = membership(4, "无号队", 0, 0, 3);
    noTeamId["teamTeamMembersTeamInstance"].erase("teamId");
    json zero = membership(5, "零号队", 0, 0, 3);
    zero["teamMembersTeamId"] = 0;
    // Zero as text must count as no id just as the number 0 does.
    zero["teamTeamMembersTeamInstance"]["teamId"] = "0";
    json flatOnly = membership(6, "平号队", 0, 0, 3);
    // A whole number written as 6.0 still has to read as id 6.
    flatOnly["teamMembersTeamId"] = 6.0;
    flatOnly.erase("teamTeamMembersTeamInstance");
    server().route("GET", api(AllTeamViewController::kListPath),
                   Reply::json(json{{"status", 0}, {"datas", {noTeamId, zero, membership(2, "青松联队", 0, 1, 11), flatOnly}}}
                                   .dump()));
    // The rows that remain keep the server's order: team 2 comes first, then team 6.
    AllTeamViewController& screen = open("1001", 2);
    EXPECT_EQ(screen.allteamarray()[0]->teamTeamMembersTeamInstance->teamId, 2);
    EXPECT_EQ(screen.allteamarray()[1]->teamMembersTeamId, 6);
}

// The flag checked at the end matters later: CreatTeamController passes it on to the form for a
// new team instead of isfromcreat.
TEST_F(AllTeamTest, ThePlusOpensTheJoinOrCreatePage) {
    AllTeamViewController& screen = open("1001");
    auto item = screen.navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(uitest::tapBarButton(*nav, *item));
    ASSERT_TRUE(advanceUntil([&] { return dynamic_cast<CreatTeamController*>(nav->topViewController()); }));
    EXPECT_TRUE(dynamic_cast<CreatTeamController*>(nav->topViewController())->isfromallteam);
}

// Opens the list, goes to a team page and comes back, with the server's answer changed in between.
// The return has to fetch the list again and show the new answer.
TEST_F(AllTeamTest, EveryAppearanceLoadsTheListAgain) {
    open("1001");
    EXPECT_EQ(requestCount("GET", AllTeamViewController::kListPath), 1u);
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), (std::vector<std::string>{AllTeamViewController::kPageName}));
    ASSERT_TRUE(uitest::ListDriver::selectRow(*list->table(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(advanceUntil([&] { return dynamic_cast<TeamViewController*>(nav->topViewController()); }));
    // Meanwhile the team was left.
    server().route("GET", api(AllTeamViewController::kListPath),
                   Reply::json(json{{"status", 0}, {"datas", {membership(1, "星河FC", 1, 0, 18)}}}.dump()));
    // The team page asks for the user's teams itself when it opens.
    ASSERT_TRUE(advanceUntil([&] { return requestCount("GET", AllTeamViewController::kListPath) == 2; }));
    // The log is cleared after the team page's own request has arrived. Cleared earlier, that
    // request could be counted as the list's reload below.
    server().clear();
    uitest::pop(*nav);
    // The new route holds one membership, so a single row shows that the reload replaced the three
    // old ones.
    ASSERT_TRUE(loaded(1));
    EXPECT_EQ(requestCount("GET", AllTeamViewController::kListPath), 1u);
    EXPECT_TRUE(listAskedFor("1001"));
}

// Covers three situations in turn: a failed reload over three rows, a successful reply with no
// teams, and a failure before any rows were shown.
TEST_F(AllTeamTest, FailuresKeepTheRowsAndSaySoAFirstFailureSaysItInTheirPlace) {
    open("1001");
    // The field says holds the expected toast. It is the server's msg just for a refusal that
    // carries one; the other cases fall back to the loader's general text.
    const struct {
        const char* name;
        Reply reply;
        std::string says;
    } failures[] = {
        {"HTTP error", Reply::json("", 500), ListLoader::kFailureText},
        {"refusal", Reply::json(R"({"status":-1,"msg":"拒绝"})"), "拒绝"},
        // The msg of a reply whose status says success is no failure text.
        {"success word, no list", Reply::json(R"({"status":1,"msg":"ok","datas":"x"})"), ListLoader::kFailureText},
        {"not JSON", Reply::json("<html>"), ListLoader::kFailureText},
        {"a list of another kind", Reply::json(R"({"status":0,"datas":"x"})"), ListLoader::kFailureText},
        {"refused", Reply::json(R"({"status":-1})"), ListLoader::kFailureText},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        server().route("GET", api(AllTeamViewController::kListPath), f.reply);
        // Starts the reload the way a user's pull would, through the control.
        list->pullDownControl()->beginRefreshing();
        ASSERT_TRUE(advanceUntil([&] { return !toasts(*list->view()).empty(); }));
        EXPECT_TRUE(loaded(3)) << "the rows stay";
        EXPECT_EQ(toasts(*list->view()), std::vector<std::string>{f.says});
        // Gives the toast time to go. If it stayed, the next round's wait would end at once on the
        // old text, or two toasts would be found.
        advance(3);
    }
    // A list that holds nothing is an empty list.
    server().route("GET", api(AllTeamViewController::kListPath), Reply::json(R"({"status":0,"datas":[]})"));
    // Here the rows may go: an empty list with a success status is a valid answer, so three rows
    // become none and the empty face shows.
    list->pullDownControl()->beginRefreshing();
    ASSERT_TRUE(loaded(0));
    EXPECT_TRUE(list->loader().showsEmptyFace());

    // Nothing shown yet: the failure takes the rows' place.
    nav->popToRootViewController(false);
    drain();
    server().route("GET", api(AllTeamViewController::kListPath), Reply::dropped());
    // The screen is pushed by hand because open() waits for a row count that matches the array,
    // and the failure row makes the table report one row more than the array holds.
    list = ui::make<AllTeamViewController>();
    list->userID = "1001";
    uitest::push(*nav, list);
    ASSERT_TRUE(advanceUntil([&] { return list->loader().failed() && !list->pullDownControl()->isRefreshing(); }));
    EXPECT_TRUE(list->allteamarray().empty());
    // One table row over an empty array is the row that carries the failure text.
    ASSERT_EQ(list->table()->numberOfRowsInSection(0), 1);
    window->layoutIfNeeded();
    EXPECT_NE(uitest::find(*list->table(), ListLoader::kFailureText), nullptr);
    // Its row opens nothing.
    EXPECT_TRUE(uitest::ListDriver::selectRow(*list->table(), ui::IndexPath::forRow(0, 0)));
    // Lets a push that was started take place, so that the check for the unchanged top page means
    // something.
    drain();
    EXPECT_EQ(nav->topViewController(), list.get());
}

// Answers the question with 取消 and checks that no PUT goes out.
TEST_F(AllTeamTest, CancellingTheChangeSendsNothing) {
    open("1001");
    change("青松联队", "取消");
    drain();
    EXPECT_EQ(requestCount("PUT", "api/v1/user/home_team/2"), 0u);
    // The tapped membership stays in modelteam() after the cancel; what is withheld is the
    // request.
    EXPECT_EQ(list->modelteam()->teamMembersTeamId, 2);
}

// Follows a confirmed change to its end: one PUT with the team id in its path, a new user record,
// the stored teamChanged mark and a reload that moves the large disc to the new row.
TEST_F(AllTeamTest, AConfirmedChangeMovesTheMainTeam) {
    // For this request status 1 means done; ARefusedOrLostChangeIsToldAndChangesNothing sends
    // status 0 as a refusal.
    server().route("PUT", api("api/v1/user/home_team/2"), Reply::json(R"({"status":1})"));
    open("1001");
    EXPECT_EQ(disc("星河FC"), TweetFind2ViewCell::kMainDisc);
    EXPECT_EQ(disc("青松联队"), TweetFind2ViewCell::kOtherDisc);
    change("青松联队", "确定");
    // The count of 2 is the load at opening plus the reload after the change.
    ASSERT_TRUE(advanceUntil([&] { return requestCount("GET", AllTeamViewController::kListPath) == 2; }));
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(requestCount("PUT", "api/v1/user/home_team/2"), 1u);
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "1");
    EXPECT_EQ(app->user()->userBelongToMainTeam, 2);
    EXPECT_EQ(app->user()->usersId, 1001);
    // The fixture still holds the login record, so it shows 1 while the application's user already
    // shows 2.
    EXPECT_EQ(user->userBelongToMainTeam, 1) << "the live record is replaced, not changed";
    EXPECT_EQ(disc("青松联队"), TweetFind2ViewCell::kMainDisc);
    EXPECT_EQ(disc("星河FC"), TweetFind2ViewCell::kOtherDisc);
    EXPECT_TRUE(row("青松联队")->butten()->isSelected());
    EXPECT_TRUE(toasts(*list->view()).empty());

    // The team that already is the main team is sent too.
    change("青松联队", "确定");
    // The counts run on from the first change: this is the second PUT, followed by the third load
    // of the list.
    ASSERT_TRUE(advanceUntil([&] { return requestCount("PUT", "api/v1/user/home_team/2") == 2; }));
    ASSERT_TRUE(advanceUntil([&] { return requestCount("GET", AllTeamViewController::kListPath) == 3; }));
    ASSERT_TRUE(loaded(3));
    EXPECT_FALSE(changeOverlay()) << "the overlay leaves the list once the change is done";
}

// Leaves the screen while the PUT is still under way and checks that neither the reply nor the
// overlay keeps the screen alive.
TEST_F(AllTeamTest, AChangeCutShortLeavesNothingBehind) {
    // Slow enough that the overlay is still up when the confirmation has gone.
    Reply slow = Reply::json(R"({"status":1})");
    slow.delay = std::chrono::milliseconds(200);
    server().route("PUT", api("api/v1/user/home_team/2"), slow);
    open("1001");
    change("青松联队", "确定");
    // Overlay and screen are watched through weak pointers, since a strong one held by the test
    // would itself keep them from being freed.
    const std::weak_ptr<kit::ProgressOverlay> overlay = changeOverlay();
    ASSERT_FALSE(overlay.expired());
    const std::weak_ptr<AllTeamViewController> screen = list;
    // Both steps are needed: the navigation controller and the fixture each hold a reference to
    // the screen.
    nav->popToRootViewController(false);
    list.reset();
    // The change returns and its overlay starts fading out; the fade never ends, as when the app
    // quits: the screen and its overlay are still freed.
    base::dispatch::waitForGlobalIdle();
    drain();
    base::RunLoop::main().reset();
    // Leaving the page does not take the request back: it was sent, and sent once.
    EXPECT_EQ(requestCount("PUT", "api/v1/user/home_team/2"), 1u);
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(overlay.expired());
}

// Each case makes the change to team 3 fail in another way. The user must be told once, and the
// main team must still be team 1 afterwards.
TEST_F(AllTeamTest, ARefusedOrLostChangeIsToldAndChangesNothing) {
    struct Case {
        const char* name;
        Reply reply;
        std::string toast;  // empty: the transport text
    };
    // A msg from the server is shown as it is; a refusal without one and a reply that is not JSON
    // both give the general busy text.
    const Case cases[] = {
        {"refused", Reply::json(R"({"status":0,"msg":"你不是该球队的成员"})"), "你不是该球队的成员"},
        {"refused without msg", Reply::json(R"({"status":-1})"), "服务器忙,请稍后再试"},
        {"not JSON", Reply::json("<html>", 502), "服务器忙,请稍后再试"},
        {"dropped", Reply::dropped(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nav->popToRootViewController(false);
        drain();
        server().route("PUT", api("api/v1/user/home_team/3"), c.reply);
        open("1001");
        // Cleared after the load at opening, so that a count of zero list requests below shows
        // that a failed change starts no reload.
        server().clear();
        change("海风竞技", "确定");
        ASSERT_TRUE(advanceUntil([&] { return !toasts(*list->view()).empty(); }));
        const auto shown = toasts(*list->view());
        ASSERT_EQ(shown.size(), 1u);
        if (c.toast.empty()) {
            // The wording of a connection error is left open; the message must just have some text
            // and not be a bare number.
            EXPECT_FALSE(shown[0].empty());
            EXPECT_NE(shown[0], "0");
        } else {
            EXPECT_EQ(shown[0], c.toast);
        }
        // Sent once, however the connection ends.
        EXPECT_EQ(requestCount("PUT", "api/v1/user/home_team/3"), 1u);
        EXPECT_EQ(requestCount("GET", AllTeamViewController::kListPath), 0u);
        EXPECT_EQ(app->user()->userBelongToMainTeam, 1);
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "");
        EXPECT_EQ(disc("星河FC"), TweetFind2ViewCell::kMainDisc);
    }
}

// Writes a picture of the window to look at. The test checks that it could be written, not what it
// shows.
TEST_F(AllTeamTest, APictureOfTheOwnList) {
    open("1001");
    list->view()->layoutIfNeeded();
    EXPECT_TRUE(widget::writeShot(window, "AllTeamViewController-own"));
}

}  // namespace
