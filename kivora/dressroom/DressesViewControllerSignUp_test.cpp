#include <gtest/gtest.h>

#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/LeaveReasonTesting.h"
#include "kivora/match/KivoraOtherMemberListPopView.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

using namespace hubtest;

namespace {

constexpr ui::Color kGreen = ui::Color::rgb(175, 230, 108);
constexpr ui::Color kOrange = ui::Color::rgb(245, 166, 23);
constexpr ui::Color kLightGrey = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kClosedGrey = ui::Color::rgb(90, 90, 90);

struct BarButton {
    std::string title;
    ui::Rect frame;
    ui::Color back;
    bool operator==(const BarButton&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BarButton& b) {
    return out << b.title << " (" << b.frame.x() << "," << b.frame.y() << "," << b.frame.width() << ","
               << b.frame.height() << ")";
}

uitest::Reply raw(std::string body, int status = 200) {
    uitest::Reply r = uitest::Reply::json(std::move(body), status);
    r.contentType = "text/html";
    return r;
}

// A sent value, from the body or the query.
std::string valueOf(const uitest::RecordedRequest& r, const std::string& key) {
    return r.formValue(key).empty() ? r.queryValue(key) : r.formValue(key);
}

std::string me() { return std::to_string(kMe); }
std::string pathOf(const std::string& rest) { return "apis/matches/" + std::to_string(kMatch) + rest; }

}  // namespace

class HubSignUpTest : public HubTest {
protected:
    Reply game(std::int64_t userState = 404, double minutesToStart = 24 * 60) {
        Reply r;
        r.userState = userState;
        r.minutesToStart = minutesToStart;
        r.members = {{21, 0, 0}, {24, 2, 0}, {23, 1, 0}};
        r.others = {{31, 404, 0}};
        return r;
    }

    std::vector<BarButton> barButtons() {
        std::vector<BarButton> out;
        if (!hub->bottomBtnBackView()) return out;
        for (auto* b : uitest::findAllOfType<ui::Button>(*hub->bottomBtnBackView()))
            out.push_back({b->titleForState(ui::ControlState::Normal), b->frame(), b->backgroundColor().value_or(ui::Color::clear())});
        return out;
    }

    bool shows(const std::string& text) { return window && uitest::find(*window, text) != nullptr; }
    std::size_t loads() { return requestsTo("GET", pathOf("")).size(); }

    // Taps `control` and moves the clock until the action's toast `text` has shown.
    bool tapUntilToast(ui::View& control, const std::string& text) {
        uitest::tap(control);
        return waitForToast(text);
    }
    bool waitForToast(const std::string& text) {
        bool seen = false;
        return advanceUntil([&] { return seen = seen || shows(text); });
    }
    // After a successful action: the match is loaded again and applied.
    bool reloaded(const std::shared_ptr<WrapperMatch>& before) {
        return advanceUntil([&] { return hub->wrapperMatch() != before; });
    }

    ui::View* stripButton(const char* image) {
        auto& table = *hub->backTableView();
        uitest::ListDriver::scrollTo(table, {0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        drain();
        ui::View* found = nullptr;
        uitest::forEachView(table, [&](ui::View& v) {
            auto* picture = dynamic_cast<ui::ImageView*>(&v);
            if (!found && picture && picture->image() && picture->image()->name() == image) found = v.superview();
        });
        return found;
    }

    // Closes the pop-up and waits for the load that follows, so that no later reply is still on its way.
    void closeOthers() {
        const auto before = hub->wrapperMatch();
        hub->dismissOtherList();
        EXPECT_TRUE(reloaded(before));
        advance(0.2);
    }
    // Taps the button `title` of a row and waits for the toast `toast`.
    bool tapInRow(ui::TableViewCell& cell, const std::string& title, const std::string& toast) {
        ui::View* button = uitest::find(cell, title);
        EXPECT_NE(button, nullptr) << title;
        return button && tapUntilToast(*button, toast);
    }

    KivoraOtherMemberListPopView& openOthers() {
        ui::View* arrow = stripButton(DressesViewController::kArrowImage);
        if (!arrow) arrow = stripButton(DressesViewController::kAddPlayerImage);
        EXPECT_NE(arrow, nullptr);
        if (arrow) uitest::tap(*arrow);
        advance(0.2);
        EXPECT_NE(hub->otherMemberPopView(), nullptr);
        return *hub->otherMemberPopView();
    }
};

TEST_F(HubSignUpTest, TheBarFollowsTheOwnAnswer) {
    const double W = ui::Screen::main().bounds().width();
    const BarButton pending{"待定", {10, 8, W / 4 - 5, 40}, kLightGrey};
    const struct {
        std::int64_t state;
        const char* icon;
        const char* text;
        double textWidth;
        std::vector<BarButton> buttons;
    } cases[] = {
        {0, "icon_state_lineup", "已完成报名", W / 2 - 40, {{"请假", {W / 2, 8, W / 2 - 10, 35}, kOrange}}},
        {1, "icon_state_unditermined", "已待定", W / 4 - 40,
         {{"请假", {W / 4 + 5, 8, W / 4 - 5, 35}, kOrange}, {"报名", {W / 2 + 10, 8, W / 2 - 20, 35}, kGreen}}},
        {2, "icon_state_leave", "已完成请假", W / 2 - 40, {{"报名", {W / 2 + 10, 8, W / 2 - 20, 35}, kGreen}}},
        {3, "icon_state_leave", "已完成请假", W / 2 - 40, {{"报名", {W / 2 + 10, 8, W / 2 - 20, 35}, kGreen}}},
        {4, "icon_state_lineup", "排队中。。。", W / 2 - 40, {{"取消报名", {W / 2, 8, W / 2 - 10, 35}, kLightGrey}}},
        {404, nullptr, nullptr, 0,
         {pending, {"请假", {W / 4 + 10, 8, W / 4 - 5, 40}, kOrange}, {"报名", {W / 2 + 10, 8, W / 2 - 20, 40}, kGreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        answer(game(c.state));
        if (!hub) open(); else reload();
        auto* bar = hub->bottomBtnBackView();
        ASSERT_NE(bar, nullptr);
        const double H = ui::Screen::main().bounds().height();
        EXPECT_EQ(bar->frame(), (ui::Rect{0, H - 50 - (hub->navigationBarHeight() + 20), W, 50}));
        EXPECT_EQ(bar->superview(), hub->view().get());
        if (c.icon) {
            ASSERT_NE(hub->signUpStateImageView(), nullptr);
            EXPECT_EQ(hub->signUpStateImageView()->image()->name(), c.icon);
            EXPECT_EQ(hub->signUpStateDescLabel()->text(), c.text);
            EXPECT_DOUBLE_EQ(hub->signUpStateDescLabel()->frame().width(), c.textWidth);
        } else {
            EXPECT_EQ(hub->signUpStateImageView(), nullptr);
            EXPECT_EQ(hub->signUpStateDescLabel(), nullptr);
        }
        EXPECT_EQ(barButtons(), c.buttons);
        EXPECT_TRUE(widget::writeShot(hub->view(), "hub-sign-up-bar-" + std::to_string(c.state)));
    }
    // A queued sign-up's button does nothing yet.
    answer(game(4));
    reload();
    const auto before = server().requests().size();
    uitest::tap(*hub->leaveBtn());
    drain();
    EXPECT_EQ(server().requests().size(), before);
}

TEST_F(HubSignUpTest, SignUpAndUndecidedSendTheirRequestAndLoadAgain) {
    const struct {
        const char* title;
        const char* method;
        const char* toast;
    } cases[] = {{"报名", "POST", "报名成功"}, {"待定", "PUT", "待定成功"}};
    answer(game());
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        server().route(c.method, api(pathOf("/users/" + me())), uitest::Reply::json(R"({"status":0})"));
        const auto before = hub->wrapperMatch();
        auto* button = uitest::find(*hub->bottomBtnBackView(), c.title);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(tapUntilToast(*button, c.toast));
        EXPECT_TRUE(reloaded(before));
        auto sent = requestsTo(c.method, pathOf("/users/" + me()));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(valueOf(sent[0], "teamId"), "7");
        EXPECT_EQ(valueOf(sent[0], "matchId"), std::to_string(kMatch));
    }
}

TEST_F(HubSignUpTest, AFailedActionShowsItsTextAndChangesNothing) {
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        // Without a reason of the server's, the request layer's text; then its last text stays.
        {"refused without a reason", uitest::Reply::json(R"({"status":-2})"), "服务器忙，请稍后再试"},
        {"refused with a reason", uitest::Reply::json(R"({"status":-1,"msg":"名额已满"})"), "名额已满"},
        {"empty", raw(""), "名额已满"},
        {"not json", raw("<html>oops</html>"), "名额已满"},
        {"server error", raw("", 500), "名额已满"},
    };
    answer(game());
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(pathOf("/users/" + me())), c.reply);
        const auto loadsBefore = loads();
        const auto state = hub->wrapperMatch();
        ASSERT_TRUE(tapUntilToast(*hub->signUpBtn(), c.text));
        drain();
        EXPECT_EQ(loads(), loadsBefore);
        EXPECT_EQ(hub->wrapperMatch(), state);
        EXPECT_EQ(hub->signUpBtn()->titleForState(ui::ControlState::Normal), "报名");
        EXPECT_EQ(hub->signedList().size(), 1u);
        advance(3);
    }
}

TEST_F(HubSignUpTest, ASecondTapWhileTheOverlayWorksDoesNothing) {
    answer(game());
    open();
    auto slow = uitest::Reply::json(R"({"status":0})");
    slow.delay = std::chrono::milliseconds(300);
    server().route("POST", api(pathOf("/users/" + me())), slow);
    const auto before = hub->wrapperMatch();
    hub->signUpBtnClicked();
    hub->signUpBtnClicked();
    EXPECT_TRUE(reloaded(before));
    EXPECT_EQ(requestsTo("POST", pathOf("/users/" + me())).size(), 1u);
}

TEST_F(HubSignUpTest, TheDeadlineClosesOnlySignUp) {
    const struct {
        const char* name;
        std::optional<double> deadlineIn;
        bool none;
        const char* title;
        ui::Color back;
        bool sends;
    } cases[] = {
        {"a second ahead", 1.0, false, "报名", kGreen, true},
        {"a second past", -1.0, false, "报名已截止", kClosedGrey, false},
        {"no deadline", std::nullopt, true, "报名", kGreen, true},
    };
    server().route("POST", api(pathOf("/users/" + me())), uitest::Reply::json(R"({"status":-1,"msg":"不行"})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = game(1);
        r.deadlineIn = c.deadlineIn;
        r.noDeadline = c.none;
        answer(r);
        if (!hub) open(); else reload();
        ASSERT_NE(hub->signUpBtn(), nullptr);
        EXPECT_EQ(hub->signUpBtn()->titleForState(ui::ControlState::Normal), c.title);
        EXPECT_EQ(hub->signUpBtn()->backgroundColor(), c.back);
        // Leave stays open after the deadline.
        EXPECT_EQ(hub->leaveBtn()->titleForState(ui::ControlState::Normal), "请假");
        const auto before = requestsTo("POST", pathOf("/users/" + me())).size();
        if (c.sends) {
            EXPECT_TRUE(tapUntilToast(*hub->signUpBtn(), "不行"));
            advance(3);
        } else {
            uitest::tap(*hub->signUpBtn());
            drain();
        }
        EXPECT_EQ(requestsTo("POST", pathOf("/users/" + me())).size(), before + (c.sends ? 1 : 0));
    }
}

TEST_F(HubSignUpTest, TheBarOnlyShowsBeforeTheMarkOnACurrentMatch) {
    answer(game(404, 44));
    open();
    EXPECT_EQ(hub->bottomBtnBackView(), nullptr);
    answer(game(404, 46));
    reload();
    ASSERT_NE(hub->bottomBtnBackView(), nullptr);
    // A later load from the mark on takes it away.
    answer(game(404, 44));
    reload();
    EXPECT_EQ(hub->bottomBtnBackView(), nullptr);
    EXPECT_EQ(uitest::find(*hub->view(), "待定"), nullptr);
}

TEST_F(HubSignUpTest, NoBarOnAPastMatch) {
    answer(game(404, 46));
    open(0);
    EXPECT_EQ(hub->bottomBtnBackView(), nullptr);
}

// The leave.

class HubLeaveTest : public HubSignUpTest {
protected:
    void SetUp() override {
        HubSignUpTest::SetUp();
        answer(game(0));
        open();
        server().route("DELETE", api(pathOf("/users/" + me())), uitest::Reply::json(R"({"status":0})"));
    }
    // Taps "请假"; the pop-up, held past its removal.
    std::shared_ptr<KivoraLeaveReasonView> askForLeave() {
        uitest::tap(*hub->leaveBtn());
        advance(0.2);
        auto* popUp = hub->leaveReasonView();
        EXPECT_NE(popUp, nullptr);
        return popUp ? std::static_pointer_cast<KivoraLeaveReasonView>(popUp->shared_from_this()) : nullptr;
    }
    std::vector<uitest::RecordedRequest> leaves() { return requestsTo("DELETE", pathOf("/users/" + me())); }
    static std::string reasonOf(const uitest::RecordedRequest& r) { return valueOf(r, "reason"); }
};

TEST_F(HubLeaveTest, APresetIsSentAfterThePopUpCloses) {
    auto popUp = askForLeave();
    ASSERT_TRUE(popUp);
    // Over the navigation bar too.
    EXPECT_EQ(popUp->superview(), nav->view().get());
    EXPECT_EQ(popUp->frame(), ui::Screen::main().bounds());
    EXPECT_TRUE(widget::writeShot(nav->view(), "hub-leave-reason"));
    uitest::tap(*popUp->reasonLabel(1));
    const auto before = hub->wrapperMatch();
    uitest::tap(*popUp->submitButton());
    EXPECT_EQ(hub->leaveReasonView(), nullptr);
    ASSERT_TRUE(waitForToast("请假成功"));
    EXPECT_TRUE(reloaded(before));
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(reasonOf(leaves()[0]), "受伤了，无法参赛");
    EXPECT_EQ(valueOf(leaves()[0], "teamId"), "7");
    advance(0.2);
    EXPECT_EQ(popUp->superview(), nullptr);
}

TEST_F(HubLeaveTest, ATypedReasonIsSentWholeAsTyped) {
    std::string reason = "周末要加班\n实在去不了😭";
    for (int i = 0; i < 8; ++i) reason += "抱歉&=+%";
    auto popUp = askForLeave();
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(uitest::paste(*popUp->reasonTextView(), reason));
    while (uitest::visibleAlert()) {
        uitest::pressAlertButton("确认");
        advance(1);
    }
    uitest::tap(*popUp->submitButton());
    ASSERT_TRUE(waitForToast("请假成功"));
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(reasonOf(leaves()[0]), reason);
}

TEST_F(HubLeaveTest, ATapOnTheOwnReasonFieldLetsTheMemberTypeOne) {
    auto popUp = askForLeave();
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(leavetest::tapOwnReasonField(*popUp));
    advance(0.5);
    EXPECT_EQ(hub->leaveReasonView(), popUp.get());
    EXPECT_EQ(popUp->superview(), nav->view().get());
    EXPECT_DOUBLE_EQ(popUp->alpha(), 1);
    ASSERT_TRUE(uitest::type(*popUp->reasonTextView(), "加班"));
    uitest::tap(*popUp->submitButton());
    ASSERT_TRUE(waitForToast("请假成功"));
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(reasonOf(leaves()[0]), "加班");
}

TEST_F(HubLeaveTest, NothingChosenOrATapBesideSendsNothing) {
    auto popUp = askForLeave();
    ASSERT_TRUE(popUp);
    uitest::tap(*popUp->submitButton());
    EXPECT_EQ(uitest::visibleAlertMessage(), "请选择或输入请假理由");
    ASSERT_TRUE(uitest::pressAlertButton("确认"));
    advance(1);
    EXPECT_EQ(hub->leaveReasonView(), popUp.get());

    uitest::tapAt(*window, {5, 5});
    EXPECT_EQ(hub->leaveReasonView(), nullptr);
    advance(0.2);
    EXPECT_EQ(popUp->superview(), nullptr);
    EXPECT_DOUBLE_EQ(popUp->alpha(), 0);
    drain();
    EXPECT_TRUE(leaves().empty());
}

TEST_F(HubLeaveTest, AnEarlierPopUpIsDroppedFirst) {
    auto first = askForLeave();
    ASSERT_TRUE(first);
    hub->leaveBtnClicked();
    EXPECT_EQ(first->superview(), nullptr);
    ASSERT_NE(hub->leaveReasonView(), first.get());
    EXPECT_EQ(hub->leaveReasonView()->superview(), nav->view().get());
}

// The member-limit tag.

TEST_F(HubSignUpTest, TheTagMarksTheLimitRow) {
    const struct {
        const char* name;
        std::int64_t type;
        std::int64_t limit;
        int signedUp;
        bool shown;
    } cases[] = {
        {"a full game", 7, 10, 10, true},
        {"a full activity", 128, 10, 10, true},
        {"a game one short", 7, 10, 9, false},
        {"no limit", 7, 0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = game(0);
        r.matchType = c.type;
        r.upperLimit = c.limit;
        r.members.clear();
        for (int i = 0; i < c.signedUp; ++i) r.members.push_back({100 + i, 0, 0});
        answer(r);
        if (!hub) open(); else reload();
        auto* tag = hub->memberLimitTagView();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->superview() == hub->backTableView(), c.shown);
        // Only one tag at a time.
        int tags = 0;
        uitest::forEachView(*hub->backTableView(), [&](ui::View& v) { tags += uitest::textOf(v).rfind("已满", 0) == 0; });
        EXPECT_EQ(tags, c.shown ? 1 : 0);
        if (!c.shown) continue;
        EXPECT_NE(uitest::find(*tag, "已满10人"), nullptr);
        const ui::Rect row = hub->backTableView()->rectForRow({3, 9});
        EXPECT_DOUBLE_EQ(tag->frame().y() + 7, row.y() + row.height());
        EXPECT_EQ(tag->frame().x(), 15);
        EXPECT_EQ(tag->frame().height(), 15);
        if (c.type == 7) {
            EXPECT_TRUE(widget::writeShot(hub->view(), "hub-full-match-tag"));
        }
    }
}

// The captain's swipe.

TEST_F(HubSignUpTest, ACaptainByRecordSwipesToCancelAnAnswer) {
    viewer(true);
    answer(game(0));
    open();
    const struct {
        ui::IndexPath row;
        const char* path;
    } cases[] = {{{3, 0}, "/cancel/21/0"}, {{4, 0}, "/cancel/24/2"}, {{5, 0}, "/cancel/23/1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server().route("POST", api(pathOf(c.path)), uitest::Reply::json(R"({"status":0})"));
        const auto before = hub->wrapperMatch();
        ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*hub->backTableView(), c.row));
        EXPECT_TRUE(reloaded(before));
        auto sent = requestsTo("POST", pathOf(c.path));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].formValue("teamId"), "7");
    }
}

TEST_F(HubSignUpTest, TheMatchFlagAloneShowsTheStripButtonsButNoSwipe) {
    auto r = game(0);
    r.captainFlag = true;
    answer(r);
    open();
    EXPECT_NE(stripButton(DressesViewController::kArrowImage), nullptr);
    EXPECT_FALSE(hub->canEditRow(*hub->backTableView(), {3, 0}));
    EXPECT_FALSE(uitest::ListDriver::swipeRow(*hub->backTableView(), {3, 0}));
    drain();
    EXPECT_TRUE(requestsTo("POST", pathOf("/cancel/21/0")).empty());
}

TEST_F(HubSignUpTest, NoSwipeOnOtherTabsNorWithoutARight) {
    answer(game(0));
    open();
    EXPECT_FALSE(hub->canEditRow(*hub->backTableView(), {3, 0}));
    EXPECT_EQ(stripButton(DressesViewController::kArrowImage), nullptr);
}

TEST_F(HubSignUpTest, ARefusedCancelShowsItsTextAndKeepsTheRow) {
    viewer(true);
    answer(game(0));
    open();
    server().route("POST", api(pathOf("/cancel/21/0")), uitest::Reply::json(R"({"status":-1,"msg":"不能取消"})"));
    const auto loadsBefore = loads();
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*hub->backTableView(), {3, 0}));
    ASSERT_TRUE(waitForToast("不能取消"));
    drain();
    EXPECT_EQ(loads(), loadsBefore);
    EXPECT_EQ(ids(hub->signedList()), (std::vector<std::int64_t>{21}));
}

// The other members.

TEST_F(HubSignUpTest, TheOtherMembersByTheMark) {
    viewer(true);
    const struct {
        double minutes;
        std::int32_t type;
        const char* button;
        std::vector<std::string> rowButtons;
        const char* shot;
    } cases[] = {
        {50, 1, "关闭", {"报名", "请假"}, "hub-other-members-sign-up"},
        {40, 2, "返回", {"签到"}, "hub-other-members-check-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        answer(game(0, c.minutes));
        if (!hub) open(); else reload();
        kit::Services::standInAnalytics().reset();
        auto& popUp = openOthers();
        EXPECT_EQ(popUp.currentListType(), c.type);
        EXPECT_EQ(popUp.closeButton()->titleForState(ui::ControlState::Normal), c.button);
        EXPECT_EQ(popUp.superview(), hub->view().get());
        EXPECT_DOUBLE_EQ(popUp.alpha(), 1);
        EXPECT_NE(uitest::find(popUp, "其他球员"), nullptr);
        auto cell = uitest::ListDriver::findCell(*popUp.otherListTableView(), "球员31");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "ohterListCell");
        for (const auto& title : c.rowButtons) EXPECT_NE(uitest::find(*cell, title), nullptr) << title;
        const auto events = kit::Services::standInAnalytics().events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().id, "1078");
        EXPECT_TRUE(widget::writeShot(hub->view(), c.shot));
        // The pop-up covers the strips; an opening that still arrives drops the first.
        auto first = std::static_pointer_cast<KivoraOtherMemberListPopView>(popUp.shared_from_this());
        hub->addOtherMembers();
        EXPECT_NE(hub->otherMemberPopView(), first.get());
        EXPECT_EQ(first->superview(), nullptr);
        closeOthers();
    }
}

TEST_F(HubSignUpTest, SigningUpTheOnlyOtherLeavesAnEmptyListOpen) {
    viewer(true);
    answer(game(0, 50));
    open();
    server().route("POST", api(pathOf("/users/31")), uitest::Reply::json(R"({"status":0})"));
    auto& popUp = openOthers();
    auto cell = uitest::ListDriver::findCell(*popUp.otherListTableView(), "球员31");
    ASSERT_NE(cell, nullptr);
    const auto loadsBefore = loads();
    ASSERT_TRUE(tapInRow(*cell, "报名", "报名成功"));
    EXPECT_TRUE(hub->otherList().empty());
    EXPECT_TRUE(popUp.otherMemberList().empty());
    EXPECT_EQ(popUp.otherListTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(hub->otherMemberPopView(), &popUp);
    EXPECT_NE(uitest::find(popUp, "其他球员"), nullptr);
    EXPECT_EQ(loads(), loadsBefore);
    auto sent = requestsTo("POST", pathOf("/users/31"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(valueOf(sent[0], "teamId"), "7");
}

TEST_F(HubSignUpTest, ARefusalKeepsTheRowAndShowsTheTextBriefly) {
    viewer(true);
    answer(game(0, 50));
    open();
    server().route("POST", api(pathOf("/users/31")), uitest::Reply::json(R"({"status":-1,"msg":"该用户不是球队成员"})"));
    auto& popUp = openOthers();
    auto cell = uitest::ListDriver::findCell(*popUp.otherListTableView(), "球员31");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(tapInRow(*cell, "报名", "该用户不是球队成员"));
    EXPECT_EQ(popUp.otherMemberList().size(), 1u);
    EXPECT_EQ(hub->otherList().size(), 1u);
    advance(0.4);
    EXPECT_TRUE(shows("该用户不是球队成员"));
    advance(0.1 + 0.35);
    EXPECT_FALSE(shows("该用户不是球队成员"));
}

TEST_F(HubSignUpTest, ExcusingAndCheckingInActForTheMember) {
    viewer(true);
    const struct {
        double minutes;
        const char* title;
        const char* method;
        const char* path;
        const char* toast;
    } cases[] = {{50, "请假", "DELETE", "/users/31", "请假成功"}, {40, "签到", "PUT", "/attend/31", "签到成功"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        answer(game(0, c.minutes));
        if (!hub) open(); else reload();
        server().route(c.method, api(pathOf(c.path)), uitest::Reply::json(R"({"status":0})"));
        auto& popUp = openOthers();
        auto cell = uitest::ListDriver::findCell(*popUp.otherListTableView(), "球员31");
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(tapInRow(*cell, c.title, c.toast));
        EXPECT_EQ(uitest::visibleAlert(), nullptr);
        auto sent = requestsTo(c.method, pathOf(c.path));
        ASSERT_EQ(sent.size(), 1u);
        if (std::string(c.method) == "DELETE")
            EXPECT_EQ(valueOf(sent[0], "reason"), "队长／管理员代请假");
        else
            EXPECT_EQ(valueOf(sent[0], "cancel"), "0");
        EXPECT_TRUE(popUp.otherMemberList().empty());
        closeOthers();
    }
}

TEST_F(HubSignUpTest, ClosingRemovesThePopUpAndLoadsAgainAtOnce) {
    viewer(true);
    answer(game(0, 50));
    open();
    auto& popUp = openOthers();
    auto kept = std::static_pointer_cast<KivoraOtherMemberListPopView>(popUp.shared_from_this());
    const auto before = hub->wrapperMatch();
    uitest::tap(*popUp.closeButton());
    EXPECT_EQ(hub->otherMemberPopView(), nullptr);
    // The load goes out before the fade ends.
    EXPECT_TRUE(runUntil([&] { return hub->wrapperMatch() != before; }));
    EXPECT_NE(kept->superview(), nullptr);
    advance(0.2);
    EXPECT_EQ(kept->superview(), nullptr);
    EXPECT_DOUBLE_EQ(kept->alpha(), 0);

    // A tap beside the panel closes too.
    auto& again = openOthers();
    const auto loadsBefore = loads();
    uitest::tapAt(*hub->view(), {5, 5});
    (void)again;
    EXPECT_EQ(hub->otherMemberPopView(), nullptr);
    EXPECT_TRUE(runUntil([&] { return loads() == loadsBefore + 1; }));
}
