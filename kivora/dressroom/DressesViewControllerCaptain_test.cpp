// The captain's tools on the hub, driven as a finger against the stub server: the edit form and
// its posted values, the score sheets, the attendance marks and the group notice.
#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/match/KivoraGroupNoticePanel.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/team/GroupScreensTesting.h"
#include "kivora/team/devideGroupViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

#include <nlohmann/json.hpp>

using namespace hubtest;

namespace {

namespace note = kivora::notification;

// A sent value, from the body or the query.
std::string valueOf(const uitest::RecordedRequest& r, const std::string& key) {
    return r.formValue(key).empty() ? r.queryValue(key) : r.formValue(key);
}

std::string pathOf(const std::string& rest) { return "apis/matches/" + std::to_string(kMatch) + rest; }

std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}

std::string formTime(const std::optional<base::Date>& date) {
    return date ? base::DateFormatter(KivoraAddGameViewController::kOpenerTimeFormat).format(*date) : "(none)";
}

}  // namespace

class HubCaptainTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        kit::Services::standInAnalytics().reset();
    }

    Reply game(double minutesToStart = 24 * 60) {
        Reply r;
        r.captainFlag = true;
        r.minutesToStart = minutesToStart;
        r.members = {{21, 0, 0}, {22, 0, 1}, {23, 0, 0}};
        return r;
    }

    std::size_t loads() { return requestsTo("GET", pathOf("")).size(); }
    bool reloaded(const std::shared_ptr<WrapperMatch>& before) {
        return advanceUntil([&] { return hub->wrapperMatch() != before; });
    }
    bool shows(ui::View& view, const std::string& text) {
        bool seen = false;
        return advanceUntil([&] {
            const auto t = grouptest::toasts(view);
            return seen = seen || std::find(t.begin(), t.end(), text) != t.end();
        });
    }

    // The right bar button with picture `image`, tapped.
    void tapBarImage(const std::string& image) {
        for (const auto& item : hub->navigationItem().rightBarButtonItems()) {
            auto* button = dynamic_cast<ui::Button*>(item->customView().get());
            auto picture = button ? button->backgroundImageForState(ui::ControlState::Normal) : nullptr;
            if (picture && picture->name() == image) {
                uitest::tap(*button);
                return;
            }
        }
        ADD_FAILURE() << "no bar button " << image;
    }
    template <class T>
    T* top() {
        drain();
        return dynamic_cast<T*>(nav->topViewController());
    }
    KivoraAddGameViewController& openForm() {
        tapBarImage(DressesViewController::kEditImage);
        auto* form = top<KivoraAddGameViewController>();
        EXPECT_TRUE(form);
        return *form;
    }
    static std::size_t observers() {
        auto& center = base::NotificationCenter::defaultCenter();
        return center.observerCount(note::kUpdateMtachSuccess) + center.observerCount(note::kScoreUpdated);
    }
    // The header's view holding `text`, tapped as a finger would.
    void tapHeader(const std::string& text) {
        hub->backTableView()->layoutIfNeeded();
        ui::View* label = uitest::find(*hub->eventHeaderView(), text);
        ASSERT_TRUE(label) << text;
        uitest::tap(*label);
    }

    // The member row of `id`: as the table shows it, else as it would build it further down.
    std::shared_ptr<KivoraPlayerTableCell> rowOf(std::int64_t id) {
        auto& table = *hub->backTableView();
        table.layoutIfNeeded();
        for (auto* cell : uitest::findAllOfType<KivoraPlayerTableCell>(table))
            if (cell->matchMemberData() && cell->matchMemberData()->matchMemberUserId == id)
                return std::static_pointer_cast<KivoraPlayerTableCell>(cell->shared_from_this());
        for (int row = 0; row < hub->numberOfRows(table, 3); ++row) {
            auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(hub->cellForRow(table, {3, row}));
            if (cell && cell->matchMemberData()->matchMemberUserId == id) return cell;
        }
        for (int row = 0; row < hub->numberOfRows(table, 6); ++row) {
            auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(hub->cellForRow(table, {6, row}));
            if (cell && cell->matchMemberData()->matchMemberUserId == id) return cell;
        }
        return nullptr;
    }
};

// --- Editing -------------------------------------------------------------------------------------

TEST_F(HubCaptainTest, TheFormOpensWithTheMatchsValues) {
    const struct {
        const char* name;
        std::int64_t type;
        std::int64_t limit;
        std::string title;
        std::int32_t viewType;
    } cases[] = {{"game", 7, 12, "周六约战", 0}, {"activity without a limit", 128, 0, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = game();
        r.matchType = c.type;
        r.upperLimit = c.limit;
        r.title = c.title;
        answer(r);
        open();
        kit::Services::standInAnalytics().reset();
        auto& form = openForm();
        const ModelMatch& m = *hub->match;
        EXPECT_EQ(form.choosedTime, formTime(m.matchTime));
        EXPECT_EQ(form.choosedTime.size(), 16u);
        EXPECT_EQ(form.signUpEndingTime, formTime(m.deadline));
        EXPECT_EQ(form.choosedFeildID, "3");
        EXPECT_EQ(form.choosedFeildName, "江湾体育场");
        EXPECT_EQ(form.choosedOpponentID, "8");
        EXPECT_EQ(form.choosedOpponnentNname, "海港联");
        EXPECT_EQ(form.matchDescription, "带水和球衣");
        EXPECT_EQ(form.choosedMatchID, std::to_string(kMatch));
        EXPECT_TRUE(form.isEditingPage());
        EXPECT_EQ(form.choosedClothDescription, "红色");
        EXPECT_EQ(form.matchTitle, c.title);
        EXPECT_EQ(form.upperMemberLimit, std::to_string(c.limit));
        EXPECT_EQ(form.currentViewType, c.viewType);
        EXPECT_EQ(eventIds(), std::vector<std::string>{DressesViewController::kEditEvent});
        EXPECT_EQ(hub->observationCount(), 1u);
        nav->popToRootViewController(false);
        drain();
        hub.reset();
        EXPECT_EQ(observers(), 0u);
    }
}

TEST_F(HubCaptainTest, TheFormsPostPatchesByTheKeyTableAndEndsBothObservations) {
    viewer(true);
    answer(game());
    open();
    openForm();
    uitest::pop(*nav);
    drain();
    openForm();
    uitest::pop(*nav);
    drain();
    hub->recordScoreClicked();
    uitest::pop(*nav);
    drain();
    EXPECT_EQ(hub->observationCount(), 3u);

    // As the form sends it: no opponent id (typed in), the chooser's unpadded times.
    KivoraAddGameViewController sent;
    sent.choosedFeildID = "44";
    sent.choosedFeildName = "世纪公园";
    sent.choosedOpponnentNname = "新对手";
    sent.choosedTime = "2026-1-5 9:30";
    sent.signUpEndingTime = "2026-01-04 20:00";
    sent.matchDescription = "改到下午";
    sent.choosedClothDescription = "白色";
    sent.matchTitle = "友谊赛🏆";
    sent.upperMemberLimit = "16";
    const auto before = hub->match;
    base::NotificationCenter::defaultCenter().post(note::kUpdateMtachSuccess, sent.updateNotice());

    const ModelMatch& m = *hub->match;
    EXPECT_EQ(hub->match, before);
    EXPECT_EQ(m.pitchMatchPitchInstance->pitchId, 44);
    EXPECT_EQ(m.pitchMatchPitchInstance->pitchName, "世纪公园");
    EXPECT_EQ(m.teamTeamBInstance->teamId, 0);
    EXPECT_EQ(m.teamTeamBInstance->teamName, "新对手");
    EXPECT_EQ(m.teamTeamBInstance->teamImage, "");
    EXPECT_EQ(m.matchDescription, "改到下午");
    EXPECT_EQ(formTime(m.matchTime), "2026-01-05 09:30");
    EXPECT_EQ(formTime(m.deadline), "2026-01-04 20:00");
    EXPECT_EQ(m.teamAColor, "白色");
    EXPECT_EQ(m.title, "友谊赛🏆");
    EXPECT_EQ(m.upperLimitOfMember, 16);
    EXPECT_EQ(hub->observationCount(), 0u);
    EXPECT_EQ(observers(), 0u);

    // A later post reaches nobody.
    base::NotificationCenter::defaultCenter().post(note::kUpdateMtachSuccess, base::Dictionary{{"matchTitle", "再改"}});
    EXPECT_EQ(m.title, "友谊赛🏆");
}

TEST_F(HubCaptainTest, ValuesOfTheWrongTypeOrUnreadablePatchAsMissingOnes) {
    viewer(true);
    answer(game());
    open();
    openForm();
    base::NotificationCenter::defaultCenter().post(
        note::kUpdateMtachSuccess,
        base::Dictionary{{"matchTitle", 5}, {"upperLimitNumber", "很多"}, {"updatedTime", "明天"}, {"updatedFeildId", 3}});
    const ModelMatch& m = *hub->match;
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.upperLimitOfMember, 0);
    EXPECT_FALSE(m.matchTime);
    EXPECT_EQ(m.pitchMatchPitchInstance->pitchId, 0);
    EXPECT_EQ(m.teamAColor, "");

    // Something other than a dictionary changes nothing, and still ends the observation.
    answer(game());
    reload();
    openForm();
    base::NotificationCenter::defaultCenter().post(note::kUpdateMtachSuccess, std::string("x"));
    EXPECT_EQ(hub->match->teamAColor, "红色");
    EXPECT_EQ(observers(), 0u);
}

TEST_F(HubCaptainTest, AHubThatGoesTakesNoLaterPost) {
    answer(game());
    open();
    openForm();
    uitest::pop(*nav);
    drain();
    hub->recordScoreClicked();
    drain();
    nav->popToRootViewController(false);
    drain();
    std::weak_ptr<DressesViewController> gone = hub;
    hub.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(observers(), 0u);
    base::NotificationCenter::defaultCenter().post(note::kScoreUpdated, std::make_shared<ModelMatch>());
    base::NotificationCenter::defaultCenter().post(note::kUpdateMtachSuccess, base::Dictionary{});

    // Back from the bar drops the observations of a hub someone still holds.
    open();
    openForm();
    uitest::pop(*nav);
    drain();
    hub->backClick();
    EXPECT_EQ(observers(), 0u);
}

// --- The score sheets ----------------------------------------------------------------------------

TEST_F(HubCaptainTest, RecordScorePushesTheSheetAndThePostedRecordReplacesTheMatch) {
    // The header's labels: captain or administrator by the stored role or by the match's flag.
    const struct {
        const char* name;
        bool captain, admin, flag;
    } rights[] = {{"captain by the stored role", true, false, false},
                  {"administrator by the stored role", false, true, false},
                  {"by the match's flag", false, false, true}};
    for (const auto& c : rights) {
        SCOPED_TRACE(c.name);
        viewer(c.captain);
        base::UserDefaults::standard().setString("isAdmin", c.admin ? "1" : "0");
        Reply r = game(-180);
        r.captainFlag = c.flag;
        answer(r);
        open(0);
        tapHeader(KivoraEventDetailView::kRecordScore);
        auto* sheet = top<KivraMatchDetailsViewController>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->matchModel, hub->match);
        EXPECT_EQ(sheet->type, 0);
        EXPECT_EQ(hub->observationCount(), 1u);

        auto scored = std::make_shared<ModelMatch>(*hub->match);
        scored->teamAStatus = 1;
        scored->teamAScore = 4;
        base::NotificationCenter::defaultCenter().post(note::kScoreUpdated, scored);
        EXPECT_EQ(hub->match, scored);
        EXPECT_EQ(observers(), 0u);
        nav->popToRootViewController(false);
        drain();
        hub.reset();
    }

    // A plain member's label does nothing.
    viewer(false);
    base::UserDefaults::standard().setString("isAdmin", "0");
    Reply r = game(-180);
    r.captainFlag = false;
    answer(r);
    open(0);
    tapHeader(KivoraEventDetailView::kNoScore);
    EXPECT_EQ(top<DressesViewController>(), hub.get());
}

TEST_F(HubCaptainTest, EditDataPushesTheSheetOfTheRecordedEvents) {
    Reply r = game(-180);
    r.teamAStatus = 1;
    answer(r);
    open(0);
    tapHeader(KivoraEventDetailView::kEditData);
    auto* sheet = top<KivraMatchDetailsViewController>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->type, 2);
    EXPECT_EQ(sheet->matchModel, hub->match);
    EXPECT_EQ(hub->observationCount(), 0u);
}

// --- Attendance marks ----------------------------------------------------------------------------

TEST_F(HubCaptainTest, LateCheckInAndUndoSendTheirRequestsSetTheStateAndLoad) {
    const struct {
        const char* name;
        std::int64_t member;
        const char* method;
        std::string path;
        std::string cancel;
        std::int64_t state;
    } cases[] = {
        {"late", 21, "POST", "/beLated/21", "", 1},
        {"check-in", 23, "PUT", "/attend/23", "0", 1},
        {"undo", 22, "PUT", "/attend/22", "1", 0},
    };
    answer(game(20));
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route(c.method, api(pathOf(c.path)), uitest::Reply::json(R"({"status":1})"));
        auto cell = rowOf(c.member);
        ASSERT_TRUE(cell);
        auto member = cell->matchMemberData();
        ui::Button* button = c.path.starts_with("/beLated") ? cell->chidaoButton() : cell->qiandaobutten();
        ASSERT_TRUE(button);
        const auto before = hub->wrapperMatch();
        const auto loadsBefore = loads();
        uitest::tap(*button);
        ASSERT_TRUE(reloaded(before));
        EXPECT_EQ(member->matchMemberState, c.state);
        EXPECT_EQ(loads(), loadsBefore + 1);
        auto sent = requestsTo(c.method, pathOf(c.path));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(valueOf(sent[0], "userId"), std::to_string(kMe));
        EXPECT_EQ(valueOf(sent[0], "cancel"), c.cancel);
        advance(1);
    }
}

TEST_F(HubCaptainTest, TwoMembersCheckedInOneAfterTheOtherGiveTwoRequestsAndTwoLoads) {
    answer(game(20));
    open();
    for (std::int64_t id : {21, 23})
        server().route("PUT", api(pathOf("/attend/" + std::to_string(id))), uitest::Reply::json(R"({"status":0})"));
    const auto loadsBefore = loads();
    for (std::int64_t id : {21, 23}) {
        auto cell = rowOf(id);
        ASSERT_TRUE(cell && cell->qiandaobutten());
        const auto before = hub->wrapperMatch();
        uitest::tap(*cell->qiandaobutten());
        ASSERT_TRUE(reloaded(before));
        advance(1);
    }
    EXPECT_EQ(requestsTo("PUT", pathOf("/attend/21")).size(), 1u);
    EXPECT_EQ(requestsTo("PUT", pathOf("/attend/23")).size(), 1u);
    EXPECT_EQ(loads(), loadsBefore + 2);
}

TEST_F(HubCaptainTest, ARefusedMarkShowsItsTextAndChangesNothing) {
    answer(game(20));
    open();
    server().route("POST", api(pathOf("/beLated/21")), uitest::Reply::json(R"({"status":0,"msg":"比赛已结束"})"));
    auto cell = rowOf(21);
    ASSERT_TRUE(cell && cell->chidaoButton());
    auto member = cell->matchMemberData();
    const auto state = hub->wrapperMatch();
    const auto loadsBefore = loads();
    uitest::tap(*cell->chidaoButton());
    EXPECT_TRUE(shows(*hub->view(), "比赛已结束"));
    drain();
    EXPECT_EQ(member->matchMemberState, 0);
    EXPECT_EQ(hub->wrapperMatch(), state);
    EXPECT_EQ(loads(), loadsBefore);
}

TEST_F(HubCaptainTest, OnlyTheMatchsFlagGivesTheRowsTheirMarks) {
    viewer(true);
    Reply r = game(20);
    r.captainFlag = false;
    answer(r);
    open();
    auto cell = rowOf(21);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->chidaoButton());
    EXPECT_FALSE(cell->qiandaobutten());
}

// --- The group notice ----------------------------------------------------------------------------

class HubNoticeTest : public HubCaptainTest {
protected:
    using json = nlohmann::json;
    void SetUp() override {
        HubCaptainTest::SetUp();
        const json items = json::array({{{"groupItemId", 1}, {"groupId", 9}, {"usersId", 21}, {"userName", "球员21"}},
                                        {{"groupItemId", 2}, {"groupId", 9}, {"usersId", 23}, {"userName", "球员23"}}});
        const json reply = {{"status", 1},
                            {"messageCount", 30},
                            {"datas", json::array({{{"groupId", 9}, {"teamId", 7}, {"groupName", "主力"},
                                                    {"groupCount", 2}, {"groupItems", items}}})}};
        server().route("GET", api("apis/team/group/list"), uitest::Reply::json(reply.dump()));
    }
    // The header's VS button, tapped.
    KivoraGroupNoticePanel* tapVs() {
        hub->backTableView()->layoutIfNeeded();
        ui::Button* vs = nullptr;
        uitest::forEachView(*hub->eventHeaderView(), [&](ui::View& v) {
            auto* b = dynamic_cast<ui::Button*>(&v);
            auto image = b ? b->backgroundImageForState(ui::ControlState::Normal) : nullptr;
            if (image && image->name() == KivoraEventDetailView::kVsMessageImage) vs = b;
        });
        EXPECT_TRUE(vs);
        if (vs) uitest::tap(*vs);
        return hub->groupNoticePanel();
    }
    static void tapRow(ui::TableView& table, int row) { uitest::ListDriver::selectRow(table, {0, row}); }
};

TEST_F(HubNoticeTest, AMemberGetsOnlyTheToastWhateverHisStoredRole) {
    viewer(true);
    Reply r = game();
    r.captainFlag = false;
    answer(r);
    open();
    kit::Services::standInAnalytics().reset();
    auto* panel = tapVs();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(grouptest::toasts(*hub->view()), std::vector<std::string>{KivoraGroupNoticePanel::kNoRightText});
    EXPECT_TRUE(requestsTo("apis/team/group/list").empty());
    EXPECT_EQ(eventIds(), std::vector<std::string>{KivoraGroupNoticePanel::kOpenEvent});
}

TEST_F(HubNoticeTest, ACaptainSendsToAGroupOverTheHub) {
    answer(game());
    open();
    const auto lists = std::vector{ids(hub->signedList()), ids(hub->pendingList()), ids(hub->leavedList())};
    kit::Services::standInAnalytics().reset();
    auto* panel = tapVs();
    ASSERT_TRUE(panel && panel->isOpen());
    EXPECT_EQ(panel->backDisolveView()->superview(), window.get());
    EXPECT_EQ(panel->groupTableView()->tag(), 100);
    auto list = requestsTo("apis/team/group/list").at(0);
    EXPECT_EQ(list.queryValue("teamId"), "7");
    EXPECT_EQ(list.queryValue("matchId"), std::to_string(kMatch));
    const double H = ui::Screen::main().bounds().height(), W = ui::Screen::main().bounds().width();
    const double N = hub->navigationBarHeight();
    EXPECT_EQ(panel->messageBackView()->frame(), (ui::Rect{10, N + 60, W - 20, H - 49 - (N + 20) - 80}));
    EXPECT_TRUE(widget::writeShot(window, "hub-group-notice-groups"));

    tapRow(*panel->groupTableView(), 0);
    ASSERT_TRUE(panel->isMemberPanelOpen());
    EXPECT_EQ(panel->memberTableView()->tag(), 200);
    EXPECT_EQ(panel->nameTitleLabel()->text(), "主力（2/2）");
    EXPECT_TRUE(widget::writeShot(window, "hub-group-notice-members"));

    server().route("POST", api("apis/team/sendMessage"),
                   uitest::Reply::json(R"({"status":1,"msg":"发送成功","data":28})"));
    uitest::tap(*panel->sentButton());
    ASSERT_TRUE(uitest::pressAlertButton(KivoraGroupNoticePanel::kAlertSend));
    auto sent = requestsTo("apis/team/sendMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("userIds"), "21,23");
    EXPECT_EQ(sent[0].formValue("groupId"), "9");
    EXPECT_EQ(panel->messageInfoLabel()->text(), "本月剩余短信28条");
    // Only the opening is counted on the hub.
    EXPECT_EQ(eventIds(), std::vector<std::string>{KivoraGroupNoticePanel::kOpenEvent});
    advance(1.4);
    EXPECT_TRUE(panel->isMemberPanelOpen());
    advance(0.1);
    EXPECT_FALSE(panel->isMemberPanelOpen());

    // The dimming layer beside the panel closes it all; the hub's own lists stay.
    uitest::tapAt(*window, {5, H / 2});
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(lists, (std::vector{ids(hub->signedList()), ids(hub->pendingList()), ids(hub->leavedList())}));
    EXPECT_FALSE(hub->signedList().empty());

    // Made once per hub: the same panel opens again, loading anew.
    EXPECT_EQ(tapVs(), panel);
    EXPECT_EQ(requestsTo("apis/team/group/list").size(), 2u);
    uitest::tap(*panel->editButton());
    auto* groups = top<devideGroupViewController>();
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->teamID, 7);
    EXPECT_EQ(groups->matchID, kMatch);
    EXPECT_FALSE(panel->isOpen());
}
