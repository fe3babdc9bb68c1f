/*
 * Opens the team drawer against scripted server replies and checks the rows, the toasts and what
 * its owner is told. The fixture sets the default team reply and the logged-in user first, because
 * opening a drawer loads its view and that already sends the list request. Most tests then wait
 * for the rows, tap a row or an exit, and compare the owner's recorded calls with the expected
 * ones. A team switch is also checked through the current user record and the stored defaults.
 */
#include "kivora/team/KivoraBriefAllTeamListViewController.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/team/KivoraTeamManager.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace {

// Row 0 is team 5, which the fixture makes the main team, and row 1 is team 9, the one the switch
// tests tap. Changing the order or the ids breaks both the mark checks and the PUT route, whose
// path ends in 9.
constexpr const char* kTwoTeams = R"({"status": 0, "datas": [
    {"teamMembersId": 1, "teamMembersTeamId": 5, "teamTeamMembersTeamInstance": {"teamId": 5, "teamName": "星河FC"}},
    {"teamMembersId": 2, "teamMembersTeamId": 9, "teamTeamMembersTeamInstance": {"teamId": 9, "teamName": "晨风联队"}}]})";

// Keeps the reports in call order, so comparing the whole list also catches an exit that is
// reported twice or a second report of another kind.
struct Owner : KivoraDrawerProtocol {
    std::vector<std::string> calls;
    void creatTeamBtnClicked() override { calls.push_back("create"); }
    void allTeamButtonClicked() override { calls.push_back("allTeams"); }
    void disMissDrawer() override { calls.push_back("dismiss"); }
};

// The texts of the toasts shown on `view`.
std::vector<std::string> toasts(ui::View& view) {
    std::vector<std::string> out;
    // Looks at direct subviews only, so the caller must pass the view that carries the toast: the
    // table for list loads, the drawer's own view for a refused switch. Overlays in other modes
    // than text are skipped.
    for (const auto& sub : view.subviews())
        if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(sub.get()))
            if (overlay->mode() == kit::ProgressOverlayMode::Text)
                out.push_back(overlay->labelText() + overlay->detailsLabelText());
    return out;
}

// Each test gets user 42 with main team 5 and a two-team reply. A test that needs another first
// reply must replace the route before it calls open().
class DrawerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        user = logIn(42, "tok");
        user->userBelongToMainTeam = 5;
        server().route("GET", api("apis/team/getMineTeam"), uitest::Reply::json(kTwoTeams));
    }
    // Made and shown as the home page does.
    std::shared_ptr<KivoraBriefAllTeamListViewController> open() {
        auto drawer = std::make_shared<KivoraBriefAllTeamListViewController>();
        drawer->setUserID("42");
        drawer->setDrawerProtocol(owner);
        // Asking for the view runs viewDidLoad and starts the request, so the user id has to be
        // set before this: it goes out as the userId query value. No appearance calls are sent
        // here.
        drawer->view();
        return drawer;
    }
    // Lets the reply arrive and the overlay fade before its completion runs.
    bool waitFor(const std::function<bool()>& done) {
        // Alternates between letting the reply arrive and moving the clock on by 0.3, since a
        // result may depend on both. The 100 rounds are a limit, so a condition that never holds
        // ends in a failed assertion and not in a hang.
        for (int i = 0; i < 100 && !done(); ++i) {
            runUntil(done, 0.05);
            if (!done()) advance(0.3);
        }
        // Asked once more because the last advance may have made the condition true.
        return done();
    }
    bool loaded(KivoraBriefAllTeamListViewController& d, std::size_t rows) {
        // Waits for the manager's count and for the table's own row count, because a test that
        // goes on to select a row needs the table to have taken over the new list.
        return waitFor([&] { return d.teamManager().getUserAllTeamCount() == int(rows) && d.tableView()->numberOfRowsInSection(0) == int(rows); });
    }
    static bool marked(ui::TableView& table, const std::string& name) {
        // The mark is the view tagged 1 inside the cell's content view. A name with no cell also
        // gives false, so wait for the rows before expecting a team to be unmarked.
        auto cell = uitest::ListDriver::findCell(table, name);
        return cell && cell->contentView().viewWithTag(1) != nullptr;
    }
    std::shared_ptr<ModelUser> user;
    // The drawer holds its owner weakly, so this reference is what keeps the reports coming during
    // a test.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(DrawerTest, ListsTheUsersTeamsWithTheMainTeamMarked) {
    auto drawer = open();
    ASSERT_TRUE(loaded(*drawer, 2));
    EXPECT_EQ(server().lastRequest()->queryValue("userId"), "42");
    // The table fills the panel below the 100-point header: 667 - 100 = 567. The closing area
    // takes the width the panel leaves: 375 - 250 = 125.
    EXPECT_EQ(drawer->tableView()->frame(), (ui::Rect{0, 100, 250, 567}));
    EXPECT_EQ(drawer->gestureAreaView()->frame(), (ui::Rect{250, 0, 125, 667}));
    EXPECT_TRUE(marked(*drawer->tableView(), "星河FC"));
    EXPECT_FALSE(marked(*drawer->tableView(), "晨风联队"));
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(DrawerTest, RowsAreTheTeamRowsDrawerVariant) {
    auto drawer = open();
    ASSERT_TRUE(loaded(*drawer, 2));
    for (int row : {0, 1}) {
        auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
            drawer->cellForRow(*drawer->tableView(), ui::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->userid, "42");
        // Only row 0 holds team 5, the main team, so only that cell may have a mark.
        EXPECT_EQ(cell->drawerMark() != nullptr, row == 0);
        EXPECT_FALSE(cell->butten()) << "not the membership row";
        EXPECT_EQ(drawer->heightForRow(*drawer->tableView(), ui::IndexPath::forRow(row, 0)), 60);
    }
}

// Hosted as the home page hosts it: a child of the page, its view in the window, sent the
// appearance calls when it slides in and when it is taken away.
TEST_F(DrawerTest, ThePageLogFollowsTheDrawerInAndOut) {
    auto window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    auto home = ui::make<BaseViewController>();
    auto nav = ui::make<ui::NavigationController>(home);
    window->setRootViewController(nav);
    drain();
    auto& analytics = kit::Services::standInAnalytics();
    // Cleared after the window has settled, so the check below sees just the pages opened from
    // here on.
    analytics.reset();
    auto drawer = open();
    home->addChildViewController(drawer);
    window->addSubview(drawer->view());
    // open() only loads the view. The page is logged as open once the host sends the appearance
    // calls, so the test sends them itself, after the view is in the window.
    drawer->beginAppearanceTransition(true, true);
    drawer->endAppearanceTransition();
    EXPECT_EQ(analytics.openPages(), (std::vector<std::string>{"球队抽屉列表"}));
    ASSERT_TRUE(loaded(*drawer, 2));
    widget::writeShot(window, "drawer");
    uitest::tap(*drawer->gestureAreaView());
    // The tap makes the drawer slide out and report, but taking it away is the host's work. The
    // view is removed between the two appearance calls, and the page log must be empty afterwards.
    drawer->beginAppearanceTransition(false, true);
    drawer->view()->removeFromSuperview();
    drawer->endAppearanceTransition();
    drawer->removeFromParentViewController();
    EXPECT_TRUE(analytics.openPages().empty());
    window.reset();
    nav.reset();
    drain();
}

TEST_F(DrawerTest, AnUnreadableListIsAFailureAndKeepsTheRows) {
    auto drawer = open();
    ASSERT_TRUE(loaded(*drawer, 2));
    // Three ways to fail: JSON cut off in the middle, an error status with a message, and a list
    // field that holds a string. Each must show a toast other than the no-teams text and leave the
    // two loaded rows in place.
    for (const char* bad : {R"({"status": 0, "datas": [)", R"({"status": -1, "msg": "请先登录"})",
                            R"({"status": 0, "datas": "x"})"}) {
        SCOPED_TRACE(bad);
        server().route("GET", api("apis/team/getMineTeam"), uitest::Reply::json(bad));
        drawer->receiveAllTeamList();
        // Any toast satisfies this wait, so the one from the previous round has to be gone before
        // the next reply is requested.
        ASSERT_TRUE(waitFor([&] { return !toasts(*drawer->tableView()).empty(); }));
        EXPECT_NE(toasts(*drawer->tableView())[0], KivoraBriefAllTeamListViewController::kNoTeams);
        EXPECT_EQ(drawer->tableView()->numberOfRowsInSection(0), 2);
        advance(3);  // the toast fades
    }
    // A membership without its team is listed; a tap on it asks nothing.
    server().route("GET", api("apis/team/getMineTeam"),
                   uitest::Reply::json(R"({"status": 0, "datas": [{"teamMembersId": 3}]})"));
    drawer->receiveAllTeamList();
    ASSERT_TRUE(loaded(*drawer, 1));
    advance(3);  // the toast fades
    // The count is taken after the list request has been answered, so a switch request sent by the
    // tap would show up as a difference.
    const auto before = server().requests().size();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*drawer->tableView(), ui::IndexPath::forRow(0, 0)));
    advance(1);
    EXPECT_EQ(server().requests().size(), before);
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(DrawerTest, NoTeamsOrNoReplyIsToldOnTheList) {
    server().route("GET", api("apis/team/getMineTeam"), uitest::Reply::json(R"({"status": 0, "datas": []})"));
    auto drawer = open();
    ASSERT_TRUE(waitFor([&] { return !toasts(*drawer->tableView()).empty(); }));
    EXPECT_EQ(toasts(*drawer->tableView()), (std::vector<std::string>{KivoraBriefAllTeamListViewController::kNoTeams}));

    // Points the API at a local port where no server is expected, so the request fails without a
    // reply. It must be set before the second drawer opens, as opening sends the request.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    auto offline = open();
    ASSERT_TRUE(waitFor([&] { return !toasts(*offline->tableView()).empty(); }));
    EXPECT_FALSE(toasts(*offline->tableView())[0].empty());
    EXPECT_NE(toasts(*offline->tableView())[0], KivoraBriefAllTeamListViewController::kNoTeams);
    EXPECT_EQ(offline->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(DrawerTest, ASwitchedTeamBecomesTheMainTeamAndTheDrawerCloses) {
    // This route reports success with status 1, unlike the team list, where 0 is success. The
    // refused switch below answers with 0.
    server().route("PUT", api("api/v1/user/home_team/9"), uitest::Reply::json(R"({"status": 1})"));
    auto drawer = open();
    ASSERT_TRUE(loaded(*drawer, 2));
    ASSERT_TRUE(uitest::ListDriver::selectRow(*drawer->tableView(), ui::IndexPath::forRow(1, 0)));
    // The dismiss report is the sign that the switch went through, so the user record and the
    // defaults are read only after it.
    ASSERT_TRUE(waitFor([&] { return !owner->calls.empty(); }));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"dismiss"}));
    EXPECT_EQ(CurrentUser::get()->userBelongToMainTeam, 9);
    EXPECT_EQ(CurrentUser::get()->usersId, 42);
    EXPECT_EQ(user->userBelongToMainTeam, 5) << "the old record is replaced, not changed";
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "1");
    EXPECT_EQ(drawer->currentTeamId(), 9);
    // The 375-point-wide view is centred at -187.5, which puts its right edge at -187.5 + 187.5 =
    // 0, just off the left side. The height is unchanged: 667 / 2 = 333.5.
    EXPECT_EQ(drawer->view()->center(), (ui::Point{-187.5, 333.5}));
}

TEST_F(DrawerTest, ARefusedSwitchIsToldAndTheDrawerStaysAsItWas) {
    server().route("PUT", api("api/v1/user/home_team/9"), uitest::Reply::json(R"({"status": 0, "msg": "球队已解散"})"));
    auto drawer = open();
    ASSERT_TRUE(loaded(*drawer, 2));
    // Kept to show that a refusal does not start the slide: the centre must be the same after the
    // toast.
    const ui::Point shown = drawer->view()->center();
    ASSERT_TRUE(uitest::ListDriver::selectRow(*drawer->tableView(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(waitFor([&] { return !toasts(*drawer->view()).empty(); }));
    EXPECT_EQ(toasts(*drawer->view()), (std::vector<std::string>{"球队已解散"}));
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(CurrentUser::get()->userBelongToMainTeam, 5);
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "");
    EXPECT_EQ(drawer->view()->center(), shown);
    // Rows built again still mark the team the server has.
    drawer->tableView()->reloadData();
    EXPECT_TRUE(marked(*drawer->tableView(), "星河FC"));
    EXPECT_FALSE(marked(*drawer->tableView(), "晨风联队"));
}

TEST_F(DrawerTest, EachExitSlidesOutAndTellsTheOwner) {
    struct Case {
        const char* name;
        // A function and not a view, because each case opens its own drawer and the view to tap
        // exists only then.
        std::function<ui::View*(KivoraBriefAllTeamListViewController&)> target;
        const char* report;
    };
    const Case cases[] = {
        {"create", [](auto& d) { return d.createTeamBtnView(); }, "create"},
        {"all teams", [](auto& d) -> ui::View* { return d.allTeamDetailBtn(); }, "allTeams"},
        {"beside the panel", [](auto& d) { return d.gestureAreaView(); }, "dismiss"},
    };
    for (const auto& c : cases) {
        // All cases share one owner, so the report of the case before must be dropped first.
        owner->calls.clear();
        auto drawer = open();
        ASSERT_TRUE(loaded(*drawer, 2));
        uitest::tap(*c.target(*drawer));
        EXPECT_EQ(owner->calls, (std::vector<std::string>{c.report})) << c.name;
        EXPECT_EQ(drawer->view()->center(), (ui::Point{-187.5, 333.5})) << c.name;
    }
    // Without an owner the drawer still closes.
    auto drawer = open();
    // An empty weak pointer stands for an owner that has gone. The slide must not depend on it,
    // and the missing report must do no harm.
    drawer->setDrawerProtocol({});
    drawer->backViewClicked();
    EXPECT_EQ(drawer->view()->center(), (ui::Point{-187.5, 333.5}));
}

}  // namespace
