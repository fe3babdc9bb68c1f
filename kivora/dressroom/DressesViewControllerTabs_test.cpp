/*
 * Drives the match hub through its three-tab strip and checks what the table, the bar buttons, the
 * overlay and the report page show after each change. A test sets the server's reply, opens the
 * hub, taps a tab and then waits for something it can observe, such as the score loader's reply
 * count. Score events arrive as one flat list, are grouped by kind and player inside the hub, and
 * are read back as cell texts. A route has to be in place before the tab that fetches it is
 * opened. Loops that open a hub per case pop and release it before the next one.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>

#include "base/RunLoop.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/ColorFun.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/dressroom/DressesScoreTableViewCell.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

using namespace hubtest;

namespace {

// A tuple is type, user id and minute. The user's name is 球员 followed by the id, so user 41 is
// called 球员41. An empty list gives "datas":[] with status 1, which is a success without events and
// not a failed reply.
std::string eventsJson(const std::vector<std::tuple<int, std::int64_t, int>>& events) {
    std::string out = R"({"status":1,"datas":[)";
    bool first = true;
    for (const auto& [type, user, minute] : events) {
        out += (first ? "" : ",") + std::string(R"({"eventType":)") + std::to_string(type) +
               R"(,"matchEventUserId":)" + std::to_string(user) + R"(,"matchEventTime":)" + std::to_string(minute) +
               R"(,"usersMatchEventUserInstance":{"userName":"球员)" + std::to_string(user) + R"(","userImage":""}})";
        first = false;
    }
    return out + "]}";
}

std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}

long pageLoads() {
    // eventIds() returns a new vector on each call, so it is kept in a local: begin and end must
    // belong to the same one.
    const auto ids = eventIds();
    return std::count(ids.begin(), ids.end(), DressesViewController::kReportLoadedEvent);
}

std::shared_ptr<DressesPlayerScoreModel> event(std::int64_t user, int minute) {
    auto e = std::make_shared<DressesPlayerScoreModel>();
    e->matchEventUserId = user;
    e->matchEventTime = minute;
    return e;
}

}  // namespace

// Adds the report page's route to HubTest, and helpers that return once the score fetch has been
// handled, so a test can read the rows straight after them. reopenScores() works on the hub that
// openScores() left open.
class HubTabsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        uitest::Reply html;
        html.body = "<p>战报</p>";
        html.contentType = "text/html";
        server().route("GET", "web/match/comments", html);
    }
    // Taps tab `i` (0 to 2) of the header's strip.
    void tapTab(int i) {
        auto* header = hub->eventHeaderView();
        // A failed ASSERT leaves just this helper. The failure is recorded, but the calling test
        // carries on with its next line.
        ASSERT_TRUE(header);
        ui::View* label = uitest::find(*header, KivoraEventDetailView::kCurrentTabs[i]);
        // The strip's titles depend on whether the match is coming or past, so a title missing
        // from the current set is looked up in the history set.
        if (!label) label = uitest::find(*header, KivoraEventDetailView::kHistoryTabs[i]);
        ASSERT_TRUE(label);
        uitest::tap(*label);
        drain();
    }
    // The table height expected when nothing stands below it. Where the share button or the bottom
    // bar shows, the tests expect 50 less.
    double area() const { return ui::Screen::main().bounds().height() - (hub->navigationBarHeight() + 20); }

    // Opens the score tab of a played match and waits for its fetch to be handled.
    void openScores(const uitest::Reply& events) {
        server().route("GET", api(matchPath() + "/events"), events);
        Reply r;
        // Three hours after the start. Together with opening type 0 this makes the middle tab the
        // score tab.
        r.minutesToStart = -180;
        answer(r);
        open(0);
        // Read before the tap, so that just a reply handled after it can end the wait.
        const int before = hub->scoreLoader().replies();
        tapTab(1);
        // The rows come with the completion, after the overlay's fade.
        ASSERT_TRUE(advanceUntil([&] {
            hub->backTableView()->layoutIfNeeded();
            return hub->scoreLoader().replies() > before && !hub->progressHud()->isShowing();
        }));
        hub->backTableView()->layoutIfNeeded();
    }
    // Opens the tab again over what it shows and waits for that fetch to be handled.
    void reopenScores(const uitest::Reply& events) {
        // Replaces the reply set by openScores(), so one hub sees two different answers to the
        // same request.
        server().route("GET", api(matchPath() + "/events"), events);
        const int before = hub->scoreLoader().replies();
        // The first tab is tapped in between so that the score tab is really left and opened
        // again.
        tapTab(0);
        tapTab(1);
        // The overlay is not waited for here, unlike in openScores(), so a caller can look for a
        // failure message as soon as the reply has been handled.
        ASSERT_TRUE(advanceUntil([&] { return hub->scoreLoader().replies() > before; }));
        hub->backTableView()->layoutIfNeeded();
    }
    // Asks the hub for its rows and not the table for its visible cells, so rows outside the
    // screen are included. A row that is no score cell gives its plain label text, which is how
    // the no-data rows come into the result.
    std::vector<std::string> scoreTexts(int section) {
        std::vector<std::string> out;
        auto& table = *hub->backTableView();
        for (int row = 0; row < hub->numberOfRows(table, section); ++row) {
            auto cell = hub->cellForRow(table, {section, row});
            auto* score = dynamic_cast<DressesScoreTableViewCell*>(cell.get());
            out.push_back(score ? score->scoreBoxLabel()->text() : cell->textLabel()->text());
        }
        return out;
    }
};

TEST_F(HubTabsTest, EachTabSetsHeightFieldsButtonsAndWhatShows) {
    const std::vector<std::string> editAndShare = {DressesViewController::kEditImage, DressesViewController::kShareImage};
    const std::vector<std::string> share = {DressesViewController::kShareImage};
    const struct {
        const char* name;
        double minutesToStart;
        // 1 opens the hub for a coming match and 0 for a past one; the cases pair it with a start
        // time that fits.
        std::int32_t dressRoomType;
        bool captain;
        std::int64_t teamAStatus;
        std::vector<std::string> signUpButtons;
    } cases[] = {
        {"coming match, captain", 24 * 60, 1, true, 0, editAndShare},
        {"coming match, member", 24 * 60, 1, false, 0, share},
        {"past match, captain", -180, 0, true, 0, editAndShare},
        {"past scored match, captain", -180, 0, true, 1, share},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r;
        r.minutesToStart = c.minutesToStart;
        r.captainFlag = c.captain;
        r.teamAStatus = c.teamAStatus;
        // Two members with answer 0 against a limit of two: the match is full. The limit tag
        // checked below is expected on the first tab of a coming match and nowhere else.
        r.members = {{kMe, 0}, {21, 0}};
        r.upperLimit = 2;
        answer(r);
        server().route("GET", api(matchPath() + "/events"), uitest::Reply::json(eventsJson({})));
        open(c.dressRoomType);
        const bool current = c.dressRoomType == 1;
        const double C = area();
        const struct {
            int tap;
            // The index is the place in the strip, the tab is the content shown there. The middle
            // place is tab 1 for a coming match and tab 2, the scores, for a past one; the last
            // place is tab 3. A tap on place 2 therefore gives tab 3 and index 2.
            int tab, index;
            // The table gives up 50 in just the steps that expect a control at the bottom: the
            // share button on the score tab of a past match, and the bar on the first tab of a
            // coming one.
            double height;
            std::vector<std::string> buttons;
            bool report, shareButton, bar;
        } steps[] = {
            {1, current ? 1 : 2, 1, current ? C : C - 50, share, false, !current, false},
            {2, 3, 2, C, {}, true, false, false},
            {1, current ? 1 : 2, 1, current ? C : C - 50, share, false, !current, false},
            {0, 0, 0, current ? C - 50 : C, c.signUpButtons, false, false, current},
        };
        // The middle tab is visited before and after the report, and the first tab comes last, so
        // a button, page or height left behind by one tab fails the next step.
        for (const auto& s : steps) {
            SCOPED_TRACE(s.tap);
            tapTab(s.tap);
            hub->backTableView()->layoutIfNeeded();
            // The overlays cover the tabs until the events or the page have arrived.
            if (s.tab == 2) {
                ASSERT_TRUE(advanceUntil([&] { return !hub->progressHud()->isShowing(); }));
            }
            if (s.report) {
                ASSERT_TRUE(hub->reportWebView());
                ASSERT_TRUE(uitest::waitForLoad(*hub->reportWebView()));
                drain();
            }
            EXPECT_EQ(hub->currentChoosedTab(), s.tab);
            EXPECT_EQ(hub->curretnChoosedTabIndex(), s.index);
            EXPECT_DOUBLE_EQ(hub->backTableView()->frame().height(), s.height);
            EXPECT_EQ(rightButtons(), s.buttons);
            EXPECT_EQ(hub->reportWebView() != nullptr, s.report);
            EXPECT_EQ(hub->shareBtn() != nullptr, s.shareButton);
            // A view can still be held after it was taken off the screen, so the superview is
            // tested too. The limit tag below is treated the same way.
            EXPECT_EQ(hub->bottomBtnBackView() != nullptr && hub->bottomBtnBackView()->superview() != nullptr, s.bar);
            EXPECT_EQ(hub->memberLimitTagView() != nullptr && hub->memberLimitTagView()->superview() != nullptr,
                      s.tab == 0 && current);
        }
        // The next case needs a hub of its own, as the opening type is given when it is opened.
        uitest::pop(*nav);
        drain();
        hub.reset();
    }
}

// Type 128 is an activity. The tab methods are called directly, without the strip, and the buttons
// are compared right after each call: two at first, none on the report, and on the formation tab
// just the share button comes back.
TEST_F(HubTabsTest, AnActivityEditsAndSharesOnItsSignUpTabAndShowsNoButtonOnTheReport) {
    Reply r;
    r.matchType = 128;
    answer(r);
    open(1);
    EXPECT_EQ(rightButtons(), (std::vector<std::string>{DressesViewController::kEditImage, DressesViewController::kShareImage}));
    hub->matchReportTabClicked();
    EXPECT_TRUE(rightButtons().empty());
    hub->formationInfoTabClicked();
    EXPECT_EQ(rightButtons(), std::vector<std::string>{DressesViewController::kShareImage});
}

TEST_F(HubTabsTest, TheReportPageIsMadeOnEachVisitAndFollowsItsLoading) {
    answer({});
    open(0);
    for (int tab : {0, 1, 0}) {
        tapTab(tab);
        hub->backTableView()->layoutIfNeeded();
        EXPECT_EQ(hub->reportWebView(), nullptr);
    }
    auto& analytics = kit::Services::standInAnalytics();
    // Drops what opening and the earlier taps recorded, so that pageLoads() counts from this
    // visit.
    analytics.reset();
    tapTab(2);
    hub->backTableView()->layoutIfNeeded();
    ui::WebView* page = hub->reportWebView();
    ASSERT_TRUE(page);
    // The overlay has to stand from the start of the load until its end; the same check after the
    // wait expects it gone.
    EXPECT_TRUE(hub->progressHud()->isShowing());
    EXPECT_EQ(page->request().url, KivoraMatchReportWebViewController::pageUrl(kMatch));
    ASSERT_TRUE(uitest::waitForLoad(*page));
    drain();
    EXPECT_FALSE(hub->progressHud()->isShowing());
    EXPECT_EQ(pageLoads(), 1);

    // 3 -> 1 -> 3 makes and loads a new page.
    const std::weak_ptr<ui::WebView> first = std::static_pointer_cast<ui::WebView>(page->shared_from_this());
    // From here on `page` may point to a destroyed view, so the old page is reached through the
    // weak pointer alone.
    tapTab(1);
    EXPECT_EQ(hub->reportWebView(), nullptr);
    // The old page may outlive the tab if something else still holds it. Then its delegate must be
    // gone, or a late load callback would reach the hub and disturb the new page's overlay and
    // count.
    EXPECT_TRUE(first.expired() || first.lock()->delegate().expired());
    tapTab(2);
    hub->backTableView()->layoutIfNeeded();
    ASSERT_TRUE(hub->reportWebView());
    ASSERT_TRUE(uitest::waitForLoad(*hub->reportWebView()));
    drain();
    EXPECT_EQ(pageLoads(), 2);

    // A page that fails only hides the overlay.
    analytics.reset();
    // The start and failure callbacks are called by hand, as the routed page itself loads well. No
    // event may be recorded, since a failed page is not a loaded one.
    hub->didStartLoad(*hub->reportWebView());
    EXPECT_TRUE(hub->progressHud()->isShowing());
    hub->didFailLoadWithError(*hub->reportWebView(), -1);
    drain();
    EXPECT_FALSE(hub->progressHud()->isShowing());
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-report-tab"));
}

// Sections are numbered from 1 here because section 0 belongs to the header. Type 3 goes to
// section 1, type 4 to 2, type 2 to 5 and type 6 to 6.
TEST_F(HubTabsTest, ScoreEventsAreGroupedByPlayerInTheirKindsList) {
    openScores(uitest::Reply::json(eventsJson(
        {{3, 41, 23}, {3, 42, 30}, {3, 41, 67}, {2, 43, 50}, {2, 43, 80}, {9, 44, 12}, {6, 45, 0}, {4, 42, 0}})));
    // The flat list keeps the 8 events; grouping does not shorten it.
    ASSERT_EQ(hub->scoreArr().size(), 8u);
    const auto& goals = *hub->scoreListOfSection(1);
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0]->matchEventUserId, 41);
    // The player's first event stands in the list and the later ones hang in its personMarr. User
    // 41 scored in minutes 23 and 67, so the entry is the 23 and its personMarr holds the 67.
    ASSERT_EQ(goals[0]->personMarr().size(), 1u);
    EXPECT_EQ(goals[0]->personMarr()[0]->matchEventTime, 67);
    EXPECT_EQ(goals[1]->matchEventUserId, 42);
    EXPECT_EQ(hub->scoreListOfSection(5)->size(), 1u);
    EXPECT_EQ(hub->scoreListOfSection(5)->front()->personMarr().size(), 1u);
    // Type 9 is no known kind: an own goal.
    EXPECT_EQ(hub->scoreListOfSection(6)->size(), 2u);
    EXPECT_EQ(scoreTexts(1), (std::vector<std::string>{"(23‘，67‘) 2球", "(30‘) 1球"}));
    // User 42's type 4 event has minute 0, which counts as no minute: the brackets are left out
    // and just the count remains.
    EXPECT_EQ(scoreTexts(2), std::vector<std::string>{"1次"});
    auto row = hub->cellForRow(*hub->backTableView(), {1, 0});
    // The cast to a reference throws if the row is not a score cell, so a wrong cell kind fails
    // the test here.
    EXPECT_EQ(dynamic_cast<DressesScoreTableViewCell&>(*row).playerNameLabel()->text(), "球员41");
    // A kind without events shows only its head; nothing can be swiped.
    EXPECT_EQ(hub->numberOfRows(*hub->backTableView(), 3), 0);
    EXPECT_FALSE(hub->canEditRow(*hub->backTableView(), {1, 0}));
    EXPECT_TRUE(hub->shareBtn());
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-score-tab"));
}

TEST_F(HubTabsTest, TheScoreTabOpenedAgainWhileItsFetchRunsCountsEachEventOnce) {
    // The delay keeps the first fetch running while the second call is made; without it the two
    // would not overlap.
    auto slow = uitest::Reply::json(eventsJson({{3, 41, 23}}));
    slow.delay = std::chrono::milliseconds(200);
    server().route("GET", api(matchPath() + "/events"), slow);
    Reply r;
    r.minutesToStart = -180;
    answer(r);
    open(0);
    tapTab(1);
    ASSERT_TRUE(hub->scoreLoader().loading());
    // The overlay covers the tabs while the fetch runs: the header's call comes again as a
    // swipe back and forth would make it.
    hub->scoreInfoTabClicked();
    // Both replies must have been handled before the rows are read. If the second were added to
    // the first, player 41 would read "(23‘，23‘) 2球" instead of one goal.
    ASSERT_TRUE(advanceUntil([&] { return hub->scoreLoader().replies() >= 2; }));
    advance(1);
    ASSERT_EQ(hub->scoreListOfSection(1)->size(), 1u);
    EXPECT_EQ(scoreTexts(1), std::vector<std::string>{"(23‘) 1球"});
}

TEST_F(HubTabsTest, OnlyAnEmptyEventListShowsNoDataRowsAFailedFetchSaysSo) {
    uitest::Reply html;
    html.status = 500;
    html.body = "<html><body>Internal Server Error</body></html>";
    html.contentType = "text/html";
    const std::string fallback = ListLoader::kFailureText;
    // A reply counts as failed when it can't be read, is refused, or holds entries of which none
    // can be mapped. The server's msg is shown where a refusal carries one, and the fallback text
    // otherwise.
    const struct {
        const char* name;
        uitest::Reply reply;
        std::string failure;  // empty: a success with no events
    } cases[] = {
        {"no events", uitest::Reply::json(eventsJson({})), ""},
        {"not json", uitest::Reply::json("oops"), fallback},
        {"wrong shape", uitest::Reply::json(R"({"status":1,"datas":{"eventType":3}})"), fallback},
        {"empty reply", uitest::Reply::json(""), fallback},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"比赛不存在"})"), "比赛不存在"},
        {"html 500", html, fallback},
        {"not answered", uitest::Reply::dropped(), fallback},
        {"nothing maps", uitest::Reply::json(R"({"status":1,"datas":[{"eventType":"x"},["y"],{"eventType":{}}]})"),
         fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openScores(c.reply);
        auto& table = *hub->backTableView();
        EXPECT_EQ(hub->numberOfRows(table, 0), 0);
        if (c.failure.empty()) {
            // One section for the header and six for the kinds of event. With no events at all a
            // kind gets one no-data row, whereas a kind that is merely empty beside others gets
            // none.
            EXPECT_EQ(hub->numberOfSections(table), 7);
            for (int section = 1; section <= 6; ++section) {
                EXPECT_EQ(scoreTexts(section), std::vector<std::string>{DressesViewController::kNoDataText});
                auto cell = hub->cellForRow(table, {section, 0});
                EXPECT_FALSE(cell->isUserInteractionEnabled());
            }
        } else {
            // The failure stands under the header, whose tabs still work; no kind claims "no data".
            EXPECT_TRUE(hub->scoreLoader().showsFailureFace());
            EXPECT_TRUE(uitest::find(table, c.failure));
            EXPECT_FALSE(uitest::find(table, DressesViewController::kNoDataText));
            EXPECT_TRUE(hub->eventHeaderView());
        }
        uitest::pop(*nav);
        drain();
        hub.reset();
    }
}

TEST_F(HubTabsTest, AFailedFetchKeepsTheEventsShownAndSaysWhy) {
    openScores(uitest::Reply::json(eventsJson({{3, 41, 23}, {4, 42, 30}})));
    ASSERT_EQ(scoreTexts(1), std::vector<std::string>{"(23‘) 1球"});
    ASSERT_EQ(scoreTexts(2), std::vector<std::string>{"(30‘) 1次"});
    reopenScores(uitest::Reply::json(R"({"status":-1,"msg":"服务器繁忙，请稍后再试"})"));
    EXPECT_TRUE(uitest::find(*hub->view(), "服务器繁忙，请稍后再试"));
    // The failure face is for a tab with nothing to show. Here rows are already there, so the
    // message appears over them and they stay.
    EXPECT_FALSE(hub->scoreLoader().showsFailureFace());
    EXPECT_EQ(scoreTexts(1), std::vector<std::string>{"(23‘) 1球"});
    EXPECT_EQ(scoreTexts(2), std::vector<std::string>{"(30‘) 1次"});
    advance(3);
    // The next good fetch replaces them, and an empty one only then shows no data.
    reopenScores(uitest::Reply::json(eventsJson({})));
    EXPECT_EQ(scoreTexts(1), std::vector<std::string>{DressesViewController::kNoDataText});
}

// The text is built from the first event plus those in its personMarr. An event of minute 0 is
// counted but not listed: minutes 0 and 45 give "(45‘) 2球". The section counts from 0 here, one
// less than in the hub's table, and picks the unit; past the sixth kind there is none.
TEST(DressesScoreTableViewCellTest, ScoreTextsUnitsAndColours) {
    const struct {
        const char* name;
        std::vector<int> minutes;
        int section;
        std::string text;
    } cases[] = {
        {"one goal without minute", {0}, 0, "1球"},
        {"two goals", {23, 67}, 0, "(23‘，67‘) 2球"},
        {"no minute then 45", {0, 45}, 0, "(45‘) 2球"},
        {"yellow cards", {10, 80}, 3, "(10‘，80‘) 2张"},
        {"red card", {5}, 4, "(5‘) 1张"},
        {"assist", {0}, 1, "1次"},
        {"save", {0}, 2, "1次"},
        {"own goal", {0}, 5, "1球"},
        {"beyond the six", {0}, 6, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = event(1, c.minutes[0]);
        // Nests the later events under the first one, the same shape the hub's grouping produces.
        for (std::size_t i = 1; i < c.minutes.size(); ++i) first->personMarr().push_back(event(1, c.minutes[i]));
        EXPECT_EQ(DressesScoreTableViewCell::scoreText(*first, c.section), c.text);
    }
    ui::TableView table(ui::Rect{0, 0, 320, 400}, ui::TableViewStyle::Plain);
    for (int section : {0, 5}) {
        auto cell = DressesScoreTableViewCell::cellWithTabelView(table);
        // The section goes in before the event, so the cell knows its kind when the event arrives.
        cell->setSection(section);
        cell->setDressesPlayerModel(event(1, 0));
        EXPECT_EQ(cell->scoreBoxLabel()->textColor(), colorForNameIndex(section));
    }
    // The loop compares the cell with colorForNameIndex() itself and would pass with wrong colours
    // too; these two lines pin the real values.
    EXPECT_EQ(colorForNameIndex(5), ui::Color::white());
    EXPECT_EQ(colorForNameIndex(0), ui::Color::rgb(108, 204, 230));
}

TEST_F(HubTabsTest, TheOwnBoardHoldsTheSignedThenPendingPlayersAndFadesOut) {
    Reply r;
    r.members = {{21, 0}, {kMe, 1}, {22, 0}};
    answer(r);
    open(1);
    // Clears what opening the hub recorded, because the list of ids below is compared as a whole.
    kit::Services::standInAnalytics().reset();
    hub->myFormationBtnCicked();
    auto* board = hub->myFormationView();
    ASSERT_TRUE(board);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{DressesViewController::kMyFormationEvent,
                                                    DressesViewController::kOwnBoardEvent}));
    EXPECT_EQ(board->formationMatchId(), std::to_string(kMatch));
    EXPECT_EQ(board->pointInWindow().y, ui::Screen::main().bounds().height() / 2);
    EXPECT_FALSE(board->isCaptain());
    EXPECT_TRUE(board->window());
    // Players 21 and 22 have answer 0 and the viewer has answer 1, so the board gets 2 + 1 = 3
    // players.
    EXPECT_EQ(board->playerList().size(), hub->signedList().size() + hub->pendingList().size());
    // `board` must not be used after this call, as the hub lets go of the view.
    hub->disMissFormationViewView();
    EXPECT_EQ(hub->myFormationView(), nullptr);
}

TEST_F(HubTabsTest, AnUploadToastsAndReturnsToAFreshFormationTabOrShowsItsFailure) {
    const std::string upload = matchPath() + "/formation/" + std::to_string(kTeam);
    answer({});
    open(0);
    hub->matchReportTabClicked();
    hub->backTableView()->layoutIfNeeded();
    auto picture = ui::Image::filled({40, 40}, ui::Color::white());
    const struct {
        const char* name;
        uitest::Reply reply;
        bool push;
        // The tab expected once the reply is in. It also tells success from failure below: 1 goes
        // with the uploaded toast, 3 with the server's message.
        int tab;
    } cases[] = {
        {"failed", uitest::Reply::json(R"({"status":0,"msg":"上传失败"})"), false, 3},
        {"with notice", uitest::Reply::json(R"({"status":1})"), true, 1},
        {"without notice", uitest::Reply::json(R"({"status":1})"), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("POST", api(upload), c.reply);
        // A successful case ends on tab 1, so the report tab is opened again to give each case the
        // same start.
        hub->matchReportTabClicked();
        hub->backTableView()->layoutIfNeeded();
        // The server's record runs on over the cases, so the new request is found as one more than
        // before.
        const auto sent = requestsTo("POST", upload).size();
        hub->uploadFormationImage(picture, c.push);
        // Checked without waiting: the report page is gone as soon as the upload is called,
        // whatever the reply turns out to be.
        EXPECT_EQ(hub->reportWebView(), nullptr);
        const char* toast = c.tab == 1 ? DressesViewController::kUploadedToast : "上传失败";
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*hub->view(), toast) != nullptr; }));
        const auto requests = requestsTo("POST", upload);
        ASSERT_EQ(requests.size(), sent + 1);
        EXPECT_EQ(requests.back().queryValue("isPush"), c.push ? "1" : "0");
        ASSERT_EQ(requests.back().parts.size(), 1u);
        EXPECT_EQ(requests.back().parts[0].name, "formationImg");
        EXPECT_FALSE(requests.back().parts[0].content.empty());
        EXPECT_EQ(hub->currentChoosedTab(), c.tab);
        // Lets the toast run out. The last two cases expect the same text, and an old toast would
        // satisfy the second wait too early.
        base::RunLoop::main().advance(3);
        drain();
    }
}
