// The team detail page's two rows and the least page around them.
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "kit/ProgressOverlay.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraCircleProgressView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/team/FindTeamHeadTableViewCell.h"
#include "kivora/team/FindTeamMiddleTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/TeamCardTesting.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"

namespace {

using teamtest::bornYearsAgo;
using teamtest::person;
using teamtest::team;

// Writes each delegate call down as text in order of arrival, so one comparison checks the calls,
// their ids and their sequence.
struct HeadOwner : FindTeamHeadTableViewCellDelegate {
    std::vector<std::string> calls;
    void FindJumpToMyGameView() override { calls.push_back("schedule"); }
    void FindJumpToPlayers() override { calls.push_back("players"); }
    void FindJumpToGalleryClick() override { calls.push_back("album"); }
    void FindFollowTeam(const std::string& id) override { calls.push_back("follow " + id); }
    void FindCancleFollowTeam(const std::string& id) override { calls.push_back("unfollow " + id); }
};

// A height or weight of 0 stands for a value the player never gave. Without an age the birthday
// stays as person made it.
std::shared_ptr<ModelTeamPlayer> sized(std::int64_t id, std::int64_t height, std::int64_t weight,
                                       std::optional<int> age = std::nullopt) {
    auto p = person(id);
    p->userHeight = height;
    p->userWeight = weight;
    if (age) p->userBirthday = bornYearsAgo(*age);
    return p;
}

std::string textOf(ui::Label* label) { return label ? label->text() : "<none>"; }

class FindTeamDetailTest : public NetTestFixture {
protected:
    // Makes a bare header row, without table or page. The delegate is kept alive by the fixture's
    // owner member, which lets a test drop it by resetting owner.
    std::shared_ptr<FindTeamHeadTableViewCell> head(std::shared_ptr<WrapperTeamAllInfo> model) {
        auto cell = ui::make<FindTeamHeadTableViewCell>();
        cell->setDelegate(owner);
        cell->setTeamModel(std::move(model));
        return cell;
    }
    std::shared_ptr<HeadOwner> owner = std::make_shared<HeadOwner>();
};

// Zeros must be left out of the divisor as well as the sum: (170 + 180) / 2 = 175 gives "1.75m",
// while dividing by all three would give about 1.17. The ages give 76 / 3 = 25.3, shown as "25",
// and a span of 31 - 20 = 11.
TEST_F(FindTeamDetailTest, TheAveragesCountThoseWhoGaveAValue) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<ModelTeamPlayer>> people;
        std::vector<std::string> shown;  // age, span, height, weight
    };
    const Case cases[] = {
        {"170, 180 and one without", {sized(1, 170, 60), sized(2, 180, 80), sized(3, 0, 0)}, {"0", "0", "1.75m", "70kg"}},
        {"ages 20, 25, 31", {sized(1, 0, 0, 20), sized(2, 0, 0, 25), sized(3, 0, 0, 31)}, {"25", "11", "0.00m", "0kg"}},
        {"nobody", {}, {"0", "0", "0.00m", "0kg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = team(5);
        // The first person becomes the leader and the others are appended to members, so the
        // averages have to draw on both places. For "nobody" the loop does not run and the leader
        // stays as team made it.
        for (std::size_t i = 0; i < c.people.size(); ++i) (i == 0 ? info->leader : info->members.emplace_back()) = c.people[i];
        auto cell = head(info);
        for (int col = 0; col < 4; ++col) EXPECT_EQ(textOf(cell->averageValue(col)), c.shown[col]);
    }
}

// The separator belongs between two values: with one of them missing the other stands alone, and
// with neither the line is empty.
TEST_F(FindTeamDetailTest, TheAreaLineShowsWhatTheTeamHas) {
    struct Case {
        const char* area;
        const char* pitch;
        std::string shown;
    };
    const Case cases[] = {{"浦东新区", "世纪公园球场", "浦东新区 | 世纪公园球场"}, {"浦东新区", nullptr, "浦东新区"},
                          {nullptr, "世纪公园球场", "世纪公园球场"}, {nullptr, nullptr, ""}};
    for (const auto& c : cases) {
        auto info = team(5);
        if (c.area) {
            info->teamInfo->locationTeamAreaInstance = std::make_shared<ModelLocation>();
            info->teamInfo->locationTeamAreaInstance->area = c.area;
        }
        if (c.pitch) {
            info->teamInfo->pitchHomeFieldInstance = std::make_shared<ModelPitch>();
            info->teamInfo->pitchHomeFieldInstance->pitchName = c.pitch;
        }
        // The temporary row lives until the end of this full expression, so the raw label pointer
        // is still valid when textOf reads it.
        EXPECT_EQ(textOf(head(info)->areaAndFeildNameLabel()), c.shown);
    }
}

TEST_F(FindTeamDetailTest, TheHeaderNamesTheTeamAndCountsItsPlayers) {
    auto captainOnly = team(5, "星河FC");
    EXPECT_EQ(textOf(head(captainOnly)->playersLabel()), "球员(1)");
    EXPECT_EQ(textOf(head(captainOnly)->teamNameLabel()), "星河FC");

    // A team with id 0 is expected to show the placeholder name and badge.
    auto noTeam = team(0);
    auto cell = head(noTeam);
    EXPECT_EQ(textOf(cell->teamNameLabel()), FindTeamHeadTableViewCell::kNoTeamName);
    EXPECT_EQ(cell->teamIcon()->image()->name(), FindTeamHeadTableViewCell::kBadgePlaceholder);

    // One captain, two members and one admin make 4. The two babies are not counted; with them the
    // title would say 6.
    auto full = team(5);
    full->members = {person(1), person(2)};
    full->admins = {person(3)};
    full->babies = {person(4), person(6)};
    EXPECT_EQ(textOf(head(full)->playersLabel()), "球员(4)");
    // Nothing at all: placeholders and zeros.
    auto empty = head(nullptr);
    // The count is 1 even for a null model, so the captain's place is counted without a leader
    // record.
    EXPECT_EQ(textOf(empty->playersLabel()), "球员(1)");
    EXPECT_EQ(textOf(empty->averageValue(2)), "0.00m");
}

TEST_F(FindTeamDetailTest, TheLinksAndTheFollowButtonReachTheDelegate) {
    // Starting from a followed team makes the first tap an unfollow and the second a follow, so
    // both directions are covered by one row.
    auto followed = team(5);
    followed->isFollow = 1;
    auto cell = head(followed);
    ASSERT_TRUE(cell->followBtn()->isSelected());
    cell->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_FALSE(cell->followBtn()->isSelected()) << "flips at once";
    cell->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    for (int tag : {FindTeamHeadTableViewCell::kScheduleTag, FindTeamHeadTableViewCell::kPlayersTag,
                    FindTeamHeadTableViewCell::kAlbumTag})
        cell->linkButton(tag)->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"unfollow 5", "follow 5", "schedule", "players", "album"}));

    // A delegate that is gone hears nothing and the button still flips.
    owner.reset();
    // Two taps have brought the button back to selected, so this third one must clear it although
    // nobody is listening.
    cell->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_FALSE(cell->followBtn()->isSelected());
}

TEST_F(FindTeamDetailTest, ASecondModelLeavesNoStaleViews) {
    auto first = team(5, "星河FC");
    first->teamInfo->signature = "第一支球队";
    auto cell = head(first);
    // Counted after the first fill: a second fill that added its views without removing or reusing
    // the old ones would raise the number.
    const std::size_t views = cell->contentView().subviews().size();
    auto second = team(9, "晨风联队");
    cell->setTeamModel(second);
    EXPECT_EQ(cell->contentView().subviews().size(), views);
    EXPECT_EQ(uitest::find(cell->contentView(), "星河FC"), nullptr);
    EXPECT_EQ(uitest::find(cell->contentView(), "第一支球队"), nullptr);
    EXPECT_NE(uitest::find(cell->contentView(), "晨风联队"), nullptr);

    // The record row is checked by its view count alone, with the same two teams.
    auto record = ui::make<FindTeamMiddleTableViewCell>();
    record->setTeamModel(first);
    const std::size_t blocks = record->contentView().subviews().size();
    record->setTeamModel(second);
    EXPECT_EQ(record->contentView().subviews().size(), blocks);
}

// Each share is rounded by itself: 2 of 3 is 66.7, shown as "67%", and 1 of 3 is "33%". With no
// games the total is 0, and the share must come out as 0 rather than the result of dividing by it.
// Goals 3 for and 5 against give a difference of -2.
TEST_F(FindTeamDetailTest, TheRecordShowsGoalsAndShares) {
    struct Case {
        const char* what;
        std::int64_t win, tie, loss, goalsFor, against;
        std::vector<std::string> texts;
        float firstRate;
    };
    const Case cases[] = {
        {"one of each", 1, 1, 1, 0, 0, {"33%"}, 1.0f / 3},
        {"two of three", 2, 1, 0, 0, 0, {"67%", "33%", "0%"}, 2.0f / 3},
        {"no games", 0, 0, 0, 0, 0, {"0%"}, 0},
        {"goals 3 for 5 against", 0, 0, 0, 3, 5, {"3", "5", "-2"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = team(5);
        info->scoreWin = c.win;
        info->scoreTie = c.tie;
        info->scoreLoss = c.loss;
        info->totalGoalsFor = c.goalsFor;
        info->totalGoalsAgainst = c.against;
        auto record = ui::make<FindTeamMiddleTableViewCell>();
        record->setTeamModel(info);
        // The ?: without a middle operand, a compiler extension, yields the first search result
        // unless it is null, and then searches the score block. A text may thus be found in either
        // block.
        for (const auto& text : c.texts) EXPECT_NE(uitest::find(*record->standingsBackView(), text) ?: uitest::find(*record->socreBackView(), text), nullptr) << text;
        auto gauges = uitest::findAllOfType<KivoraCircleProgressView>(*record->standingsBackView());
        // Has to be an assertion that stops the test, since the next line indexes the list.
        ASSERT_EQ(gauges.size(), 3u);
        // The gauge holds the unrounded fraction, 1/3 and not 0.33, so it is compared as a float
        // apart from the text.
        EXPECT_FLOAT_EQ(gauges[0]->rate(), c.firstRate);
    }
    EXPECT_EQ(FindTeamMiddleTableViewCell::percentText(FindTeamMiddleTableViewCell::share(1, 3)), "33%");
}

// Runs the whole page inside a window and navigation controller, with a logged-in user and replies
// from the test server. The root controller below gives each case something to pop back to.
class FindTeamPageTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // The page, controller and window are released before the base fixture takes down what
        // they were running on.
        page.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }
    // The reply is routed and the id and source are set before the push, because showing the page
    // starts the load. Calling it again replaces both the reply and the page.
    void open(std::int32_t source, const std::string& reply) {
        server().route("GET", api("apis/team/getTeamInfoById"), uitest::Reply::json(reply));
        page = std::make_shared<FindTeamViewController>();
        page->teamID = "5";
        page->sourceVC = source;
        uitest::push(*nav, page);
        drain();
    }
    // Looks the row up afresh on each call. The raw pointer does not keep the row alive, so
    // callers use it at once instead of storing it. The result is null if the first row is missing
    // or of another type.
    FindTeamHeadTableViewCell* header() {
        return dynamic_cast<FindTeamHeadTableViewCell*>(
            page->mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).get());
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<FindTeamViewController> page;
};

// This reply loads with status 0, whereas the follow replies below use 1 for accepted and 0 for
// refused. isFollow is 0, so the first tap on the button is a follow.
constexpr const char* kTeam = R"({"status": 0, "teamInfo": {"teamId": 5, "teamName": "星河FC", "clockScore": 120,
    "signature": "周末见"}, "leader": {"usersId": 1, "userHeight": 175}, "members": [{"usersId": 2, "userHeight": 181}],
    "scoreWin": 3, "scoreTie": 1, "scoreLoss": 2, "totalGoalsFor": 12, "totalGoalsAgainst": 9, "isFollow": 0})";

// The toasts appear for every source, but the notifications differ: 0 and 1 post none, 3 posts the
// same name for both directions, and 4 has a separate name for each.
TEST_F(FindTeamPageTest, TheFollowToastsAndTellsByTheSource) {
    struct Case {
        std::int32_t source;
        std::vector<std::string> follow, unfollow;
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {}, {}},
        {3, {"AttentionTeamChange"}, {"AttentionTeamChange"}},
        {4, {"changeAttentionUI"}, {"cancleAttentionUI"}},
    };
    server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status": 1})"));
    server().route("POST", api("apis/team/unFollow"), uitest::Reply::json(R"({"status": 1})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<std::string> posted;
        // Declared after posted and so destroyed before it, while the list the callbacks write to
        // still exists.
        std::vector<base::NotificationCenter::Token> tokens;
        for (const char* name : {kivora::notification::kAttentionTeamChange, kivora::notification::kChangeAttentionUI,
                                 kivora::notification::kCancleAttentionUI})
            tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, [&posted, name](const base::Notification&) { posted.push_back(name); }));
        open(c.source, kTeam);
        // The team arrives asynchronously; tapping earlier would act on a header without a team.
        ASSERT_TRUE(advanceUntil([&] { return page->teamAllInfo() != nullptr; }));
        ASSERT_TRUE(header());
        header()->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        // The toast shows that the reply has been handled. Without this wait, the empty lists
        // expected for sources 0 and 1 would match before anything had happened.
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), FindTeamViewController::kFollowed); }));
        EXPECT_EQ(posted, c.follow);
        // Cleared so that the second comparison sees the unfollow's notifications alone.
        posted.clear();
        header()->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), FindTeamViewController::kUnfollowed); }));
        EXPECT_EQ(posted, c.unfollow);
        nav->popToRootViewController(false);
        drain();
    }
    const auto requests = server().requests();
    // The last request comes from the final case's unfollow, and its form must carry the id the
    // page was opened with.
    EXPECT_EQ(requests.back().formValue("teamId"), "5");
}

// The button flips at the tap, before the server answers. On a refusal it must return to the
// record's isFollow, still 0 here, and the server's own message is shown in place of a fixed text.
TEST_F(FindTeamPageTest, ARefusedFollowShowsTheServersTextAndPutsTheButtonBack) {
    server().route("POST", api("apis/team/follow"), uitest::Reply::json(R"({"status": 0, "msg": "已关注"})"));
    open(4, kTeam);
    ASSERT_TRUE(advanceUntil([&] { return page->teamAllInfo() != nullptr; }));
    header()->followBtn()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), "已关注"); }));
    EXPECT_FALSE(header()->followBtn()->isSelected()) << "as the team's record still says";
    EXPECT_TRUE(widget::writeShot(window, "team-detail"));
}

// Covers three kinds of bad reply: text that is not JSON, an empty body, and valid JSON whose
// teamInfo is a string where an object belongs. The last one has the same status as a good reply,
// so the status alone must not count as success.
TEST_F(FindTeamPageTest, AnUnreadableTeamShowsTheFailureAndTwoEmptyRows) {
    for (const char* reply : {"<html>", "", R"({"status": 0, "teamInfo": "星河"})"}) {
        SCOPED_TRACE(reply);
        open(1, reply);
        ASSERT_TRUE(advanceUntil([&] { return page->progressHud()->labelText() == FindTeamViewController::kLoadFailed; }));
        EXPECT_EQ(page->teamAllInfo(), nullptr);
        // Both rows exist without a team, so the header has to cope with having no record and fall
        // back to its placeholder name.
        EXPECT_EQ(page->mainTableView()->numberOfRowsInSection(0), 2);
        ASSERT_TRUE(header());
        EXPECT_EQ(textOf(header()->teamNameLabel()), FindTeamHeadTableViewCell::kNoTeamName);
        nav->popToRootViewController(false);
        drain();
    }
}

}  // namespace
