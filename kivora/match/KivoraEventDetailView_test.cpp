#include "kivora/match/KivoraEventDetailView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/DeviceSettings.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using namespace std::chrono;

namespace {

// Keeps the calls in the order they arrive. Comparing the whole list also catches a call that is
// repeated or should not have come.
struct Owner : KivoraEventDetailViewProtocol {
    std::vector<std::string> calls;
    void jumpToMap() override { calls.push_back("jumpToMap"); }
    void recordScoreClicked() override { calls.push_back("recordScoreClicked"); }
    void signUpInfoTabClicked() override { calls.push_back("signUpInfoTabClicked"); }
    void scoreInfoTabClicked() override { calls.push_back("scoreInfoTabClicked"); }
    void formationInfoTabClicked() override { calls.push_back("formationInfoTabClicked"); }
    void matchReportTabClicked() override { calls.push_back("matchReportTabClicked"); }
    void editGamePlyersBox() override { calls.push_back("editGamePlyersBox"); }
    void sendMessage() override { calls.push_back("sendMessage"); }
};

// Gives the ids of the events logged since the last reset(), oldest first. Building a view can log
// too, so a test that wants the events of one step resets after building.
std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}


}  // namespace

class EventDetailViewTest : public NetTestFixture {
protected:
    // The base fixture runs first, because it sets a zone of its own that would otherwise replace
    // the one chosen here.
    void SetUp() override {
        NetTestFixture::SetUp();
        // A zone other than the fixture's: the hub's blocks must follow the device.
        base::DeviceSettings::setTimeZone("America/New_York");
        // Events are kept in a shared service, so those of an earlier test would otherwise show up
        // in eventIds().
        kit::Services::standInAnalytics().reset();
        W = widget::screenWidth();
    }
    // Undoes SetUp() in reverse: the device settings go back to their defaults before the base
    // fixture is taken down.
    void TearDown() override {
        base::DeviceSettings::resetToDefaults();
        NetTestFixture::TearDown();
    }

    // A game of team 7 against team 8 starting `minutes` from now.
    std::shared_ptr<ModelMatch> game(double minutes, std::int64_t type = 7) {
        auto m = std::make_shared<ModelMatch>();
        m->matchId = 501;
        m->matchType = type;
        // Fractions of a minute become whole seconds, and negative minutes put the start in the
        // past: -121 gives a start 7260 seconds ago.
        m->matchTime = base::now() + seconds(static_cast<long long>(minutes * 60));
        // The deadline follows the start at a fixed distance, so a match one hour ahead has a
        // deadline one hour ago.
        m->deadline = *m->matchTime - hours(2);
        m->teamTeamAInstance = std::make_shared<ModelTeam>();
        // The same id as the main team given to the user in captain(), which makes that user a
        // member of side A.
        m->teamTeamAInstance->teamId = 7;
        m->teamTeamAInstance->teamName = "星河FC";
        m->teamTeamBInstance = std::make_shared<ModelTeam>();
        m->teamTeamBInstance->teamName = "海港联";
        // The score is filled in for matches still to come as well. Whether it counts as recorded
        // is set apart from it, through teamAStatus.
        m->teamAScore = 3;
        m->teamBScore = 1;
        m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
        m->pitchMatchPitchInstance->pitchName = "江湾体育场";
        // A value other than 0 is what brings up the map jump. The info test sets it to 0 to see
        // the jump disappear.
        m->pitchMatchPitchInstance->pitchAreaId = 2;
        m->teamAColor = "红色";
        m->upperLimitOfMember = 12;
        m->matchDescription = "带水和球衣，七点集合。";
        return m;
    }
    // Makes the viewer captain of team 7, from both the logged-in user and the stored flag. It has
    // to run before the header is built, as the score actions are chosen for the viewer at that
    // point.
    void captain() {
        auto user = logIn(13, "tok");
        auto main = std::make_shared<ModelTeam>();
        main->teamId = 7;
        user->setTeamUserBelongToMainTeamInstance(main);
        base::UserDefaults::standard().setString("isCaptain", "1");
    }
    std::shared_ptr<KivoraEventDetailView> header(const std::shared_ptr<ModelMatch>& m, int index = 0) {
        // Type 128 is the activity, whose blocks are lower: 75 against 120 here, and 165 against
        // 200 in info().
        const double h = m->matchType == 128 ? 75 : 120;
        return KivoraEventDetailView::initDressRoomHeaderViewWithFrame({0, 0, W, h}, m, index, base::now());
    }
    std::shared_ptr<KivoraEventDetailView> info(const std::shared_ptr<ModelMatch>& m) {
        return KivoraEventDetailView::initDressRoomInfoViewWithFrame({0, 0, W, m->matchType == 128 ? 165.0 : 200.0}, m);
    }

    double W = 0;
};

// The cases at -120 and -121 minutes stand on either side of the limit: a match that began exactly
// two hours ago is still current (0), and one minute more makes it history (1). The first tab's
// title changes with it.
TEST_F(EventDetailViewTest, TheHeaderTurnsToHistoryOnlyAfterTwoHours) {
    const struct {
        double minutes;
        std::int64_t type;
        std::int64_t kind;
        const char* firstTab;
    } cases[] = {{-120, 7, 0, "基本信息"}, {-121, 7, 1, "出勤"}, {-121, 30, 1, "出勤"}, {60, 7, 0, "基本信息"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        auto view = header(game(c.minutes, c.type));
        EXPECT_EQ(view->currentDressRoomType(), c.kind);
        ASSERT_TRUE(view->dressRoomIndicator());
        EXPECT_TRUE(uitest::find(*view, c.firstTab));
    }
    // An activity is drawn the same at any time: its title and team, no tabs, no score.
    for (double minutes : {60.0, -600.0}) {
        auto m = game(minutes, 128);
        // Marked as scored, so that the missing "3 - 1" below shows that an activity leaves the
        // score out, not that there was none to draw.
        m->teamAStatus = 1;
        auto view = header(m);
        EXPECT_EQ(view->dressRoomIndicator(), nullptr);
        EXPECT_TRUE(uitest::find(*view, m->matchDescription));
        EXPECT_FALSE(uitest::find(*view, "3 - 1"));
        EXPECT_EQ(view->backView().frame().height(), 75);
    }
}

// The initial index picks the event: 0 logs the sign-up tab and 1 the score tab, but only for
// history. The current header is built with index 1 and still logs nothing.
TEST_F(EventDetailViewTest, OnlyTheHistoryHeaderLogsItsInitialTabWhenBuilt) {
    header(game(60), 1);
    EXPECT_TRUE(eventIds().empty());
    header(game(-180), 0);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{KivoraEventDetailView::kSignUpTabEvent}));
    // Without this reset the next list would hold the sign-up event of the header before it as
    // well.
    kit::Services::standInAnalytics().reset();
    auto history = header(game(-180), 1);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{KivoraEventDetailView::kScoreTabEvent}));
    // Indicator items are tagged from kTagBase upwards, so the tab at index 1 carries kTagBase +
    // 1.
    EXPECT_EQ(history->dressRoomIndicator()->selectedItem()->tag(), KivoraIndicator::kTagBase + 1);
}

// The middle tab is the one that differs: formation with event 29 while current, score with event
// 30 in history. The report tab reaches the owner without logging, which is why three calls go
// with two events.
TEST_F(EventDetailViewTest, TabsReachTheOwnerWithTheirEvents) {
    const struct {
        double minutes;
        std::vector<std::string> calls;
        std::vector<std::string> events;
    } cases[] = {
        {60, {"signUpInfoTabClicked", "formationInfoTabClicked", "matchReportTabClicked"}, {"28", "29"}},
        {-180, {"signUpInfoTabClicked", "scoreInfoTabClicked", "matchReportTabClicked"}, {"28", "30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        auto view = header(game(c.minutes));
        auto owner = std::make_shared<Owner>();
        view->setEventDetailViewDelegate(owner);
        // The history header has already logged its initial tab while being built. Clearing here
        // leaves the events of the three switches below.
        kit::Services::standInAnalytics().reset();
        // Tab 0 is already the selected one, yet choosing it again must still reach the owner.
        for (int i = 0; i < 3; ++i) view->dressRoomIndicator()->highLightIndicatorAtIndex(i);
        EXPECT_EQ(owner->calls, c.calls);
        EXPECT_EQ(eventIds(), c.events);
    }
}

TEST_F(EventDetailViewTest, ScoresAndScoreActionsByStateTypeAndViewer) {
    captain();
    // The two score texts are not the same string: a plain hyphen while current, a full-width dash
    // in history. The captain flag runs against the expected result on purpose of contrast:
    // history games offer their actions with the flag false, and league matches offer none with it
    // true. A null tapCall means that the tap must reach nobody.
    const struct {
        const char* name;
        double minutes;
        std::int64_t type;
        std::int64_t scored;
        bool captainFlag;
        const char* shown;
        const char* hidden;
        const char* tapCall;  // the owner's call when the shown text is tapped
    } cases[] = {
        {"current, scored", 60, 7, 1, false, "3 - 1", "录入比分", nullptr},
        {"history, scored game", -180, 7, 1, false, "3 － 1", nullptr, nullptr},
        {"history, scored game: edit", -180, 7, 1, false, "编辑数据", nullptr, "editGamePlyersBox"},
        {"history, scored league", -180, 30, 1, true, "3 － 1", "编辑数据", nullptr},
        {"history, unscored game", -180, 7, 0, false, "录入比分", "暂无比分", "recordScoreClicked"},
        {"history, unscored league", -180, 30, 0, true, "暂无比分", "录入比分", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = game(c.minutes, c.type);
        m->teamAStatus = c.scored;
        m->isTeamACaptainOrAdmin = c.captainFlag;
        auto view = header(m);
        auto owner = std::make_shared<Owner>();
        view->setEventDetailViewDelegate(owner);
        auto* shown = uitest::find(*view, c.shown);
        // An assertion that ends the test, since the pointer is dereferenced for the tap further
        // down.
        ASSERT_TRUE(shown);
        if (c.hidden) {
            EXPECT_FALSE(uitest::find(*view, c.hidden));
        }
        uitest::tap(*shown);
        EXPECT_EQ(owner->calls, c.tapCall ? std::vector<std::string>{c.tapCall} : std::vector<std::string>{});
    }
    // Unscored and current: the VS button asks for the group notice.
    auto view = header(game(60));
    auto owner = std::make_shared<Owner>();
    view->setEventDetailViewDelegate(owner);
    auto buttons = uitest::findAllOfType<ui::Button>(*view);
    // The VS button is recognised by the name of its background image. Buttons without such an
    // image give null and are passed over.
    auto vs = std::find_if(buttons.begin(), buttons.end(), [](ui::Button* b) {
        auto image = b->backgroundImageForState(ui::ControlState::Normal);
        return image && image->name() == KivoraEventDetailView::kVsMessageImage;
    });
    ASSERT_NE(vs, buttons.end());
    uitest::tap(**vs);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"sendMessage"}));
}

// The limit belongs to the later state: 46 minutes before the start the row still counts sign-ups,
// and at exactly 45 it counts attendance.
TEST_F(EventDetailViewTest, TheStatisticsRowSwitchesAtFortyFiveMinutes) {
    auto before = info(game(46));
    before->updateSignUpInfoWithSignUpNumber(5, 2, 3, 1, base::now());
    EXPECT_EQ(before->signUpNumberLabel()->text(), "5人报名");
    EXPECT_EQ(before->leaveNumberLabel()->text(), "2人请假");
    EXPECT_EQ(before->pendingNumberLabel()->text(), "3人待定");
    EXPECT_EQ(before->canceledNumberLabel()->text(), "1人取消报名");
    EXPECT_EQ(before->upperLimitLabel()->text(), "限额12人");

    auto from = info(game(45));
    // In the attendance state the same arguments change their meaning. The first is now those not
    // arrived (2) and the third those present (1), so the sign-up label shows the third number and
    // the pending label the first. The rate is 1 of 3, or 33%.
    from->updateSignUpInfoWithSignUpNumber(2, 0, 1, 0, base::now());
    EXPECT_EQ(from->signUpNumberLabel()->text(), "1人出勤");
    EXPECT_EQ(from->pendingNumberLabel()->text(), "2人未到");
    EXPECT_EQ(from->upperLimitLabel()->text(), "出勤率33%");

    // The rate is present / (present + not arrived), rounded to the nearest percent: 2 of 3 gives
    // 67 and 1 of 3 gives 33. With nobody on either side it is 0%, not a division by zero.
    const struct {
        std::int64_t notArrived, present;
        const char* text;
    } rates[] = {{2, 1, "出勤率33%"}, {1, 1, "出勤率50%"}, {0, 0, "出勤率0%"}, {0, 3, "出勤率100%"}, {1, 2, "出勤率67%"}};
    for (const auto& r : rates) EXPECT_EQ(KivoraEventDetailView::attendanceRateText(r.notArrived, r.present), r.text);
}

TEST_F(EventDetailViewTest, TheInfoBlockShowsTimesInTheDevicesZone) {
    auto m = game(60);
    auto view = info(m);
    const std::string start = KivoraEventDetailView::getNormalTime(*m->matchTime);
    EXPECT_TRUE(uitest::find(*view, start));
    EXPECT_TRUE(uitest::find(*view, "报名截止：" + KivoraEventDetailView::getSubNormalTime(*m->deadline)));
    // The fixture's now is 10:00 in Shanghai, 21:00 the day before in New York.
    EXPECT_NE(start.find("22:00"), std::string::npos) << start;
    // The deadline is two hours before the 22:00 start. The two spaces in the searched text pin
    // the gap before the time of day.
    EXPECT_NE(KivoraEventDetailView::getSubNormalTime(*m->deadline).find("  20:00"), std::string::npos);
    // The creation cards keep the form's zone.
    EXPECT_NE(KivoraEventDetailView::getTime(*m->matchTime).find("03:00"), std::string::npos);
    EXPECT_TRUE(uitest::find(*view, "红色"));

    // The map jump only for a pitch with an area.
    auto owner = std::make_shared<Owner>();
    view->setEventDetailViewDelegate(owner);
    ASSERT_TRUE(uitest::find(*view, KivoraEventDetailView::kMapJumpText));
    uitest::tap(*uitest::find(*view, "江湾体育场"));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"jumpToMap"}));
    // The match is changed in place and a second block is built from it, so that both the missing
    // area and the empty kit colour are read afresh.
    m->pitchMatchPitchInstance->pitchAreaId = 0;
    m->teamAColor.clear();
    auto noArea = info(m);
    EXPECT_FALSE(uitest::find(*noArea, KivoraEventDetailView::kMapJumpText));
    EXPECT_TRUE(uitest::find(*noArea, KivoraEventDetailView::kNoKit));
}

// game() sets a limit of 12 for activities too, so the null label shows that the block leaves the
// limit out by type and not for want of a number.
TEST_F(EventDetailViewTest, AnActivitysInfoHasTheRowLowerAndNoLimit) {
    auto view = info(game(60, 128));
    view->updateSignUpInfoWithSignUpNumber(4, 1, 2, 0, base::now());
    EXPECT_EQ(view->backView().frame().height(), 165);
    EXPECT_EQ(view->upperLimitLabel(), nullptr);
    EXPECT_EQ(view->signUpNumberLabel()->text(), "4人报名");
    EXPECT_EQ(view->signUpNumberLabel()->superview()->frame().origin.y, 95);
    EXPECT_FALSE(uitest::find(*view, KivoraEventDetailView::kMapJumpText));
}

// The frame is passed with height 0, and the block replaces that with the measured height of the
// text. Empty notes must measure exactly 0, with no padding left over.
TEST_F(EventDetailViewTest, TheNotesBlockMeasuresItselfAsTheHubDoes) {
    auto m = game(60);
    // Appended rather than added: gcc 12 warns of a false out-of-bounds copy in a chain of +.
    m->matchDescription = std::string(300, 'x');
    m->matchDescription.append("，请准时到场。");
    auto view = KivoraEventDetailView::initDressRoomEventDescripTionViewWithFrame({0, 0, W, 0}, m);
    const float h = KivoraEventDetailView::descriptionHeight(m->matchDescription);
    EXPECT_GT(h, 40);
    EXPECT_EQ(view->frame().height(), h);
    EXPECT_EQ(view->backView().frame().height(), h);
    m->matchDescription.clear();
    auto empty = KivoraEventDetailView::initDressRoomEventDescripTionViewWithFrame({0, 0, W, 0}, m);
    EXPECT_EQ(empty->frame().height(), 0);
    EXPECT_EQ(KivoraEventDetailView::descriptionHeight(""), 0);
}

TEST_F(EventDetailViewTest, Pictures) {
    captain();
    auto current = game(60);
    auto history = game(-180);
    // Marks the game as scored, so the history picture includes the score and its edit action.
    history->teamAStatus = 1;
    auto infoBlock = info(current);
    infoBlock->updateSignUpInfoWithSignUpNumber(9, 2, 3, 1, base::now());
    EXPECT_TRUE(widget::writeShot(header(current), "hub-header-current"));
    EXPECT_TRUE(widget::writeShot(header(history), "hub-header-history"));
    EXPECT_TRUE(widget::writeShot(header(game(60, 128)), "hub-header-activity"));
    EXPECT_TRUE(widget::writeShot(infoBlock, "hub-info"));
    EXPECT_TRUE(widget::writeShot(KivoraEventDetailView::initDressRoomEventDescripTionViewWithFrame({0, 0, W, 0}, current),
                                  "hub-notes"));
}
