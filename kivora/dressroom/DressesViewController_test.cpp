/*
 * Checks how the hub loads a match and turns the reply into member lists, title, buttons, tabs and
 * a check-in. A test describes a Reply, hands it to answer(), and then opens the hub or reloads
 * the one already open; several loops reuse one hub, so that leftovers of an earlier case would
 * show. What a failed load does depends on what was there before: a hub with a match keeps it, one
 * without shows the failure. The current location is shared state that goes into the load's query
 * and the check-in's distance, so a test that depends on it sets it before loading.
 */
#include "kivora/dressroom/DressesViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Log.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/NavigationBar.h"
#include "ui/TableView.h"

using namespace hubtest;

namespace {

// A position `metres` north of the replies' pitch (one degree of latitude is about 111 km).
kit::Location northOfPitch(double metres) {
    const kit::Location pitch = kit::Location::at(kPitchLat, kPitchLon);
    // A first guess from the length of a degree: 100 m is about 0.0009 degrees. It is not exact
    // enough for the cases at 100.0 and 100.1 m, hence the correction below.
    double lat = kPitchLat + metres / 111195.0;
    // Refine so that the platform's own distance gives exactly `metres`.
    for (int i = 0; i < 4; ++i) {
        const double d = kit::Location::at(lat, kPitchLon).distanceFrom(pitch);
        // Scales the offset by wanted over measured distance: if 100 m came out as 101, the offset
        // shrinks by 100/101. For 0 metres the distance is 0 and the division would give NaN, so
        // the latitude stays at the pitch.
        if (d > 0) lat = kPitchLat + (lat - kPitchLat) * metres / d;
    }
    return kit::Location::at(lat, kPitchLon);
}

// The tab the header's strip shows selected; -1 for none.
int selectedTab(const DressesViewController& hub) {
    // The header, its strip and the selected item may each be missing, and each of these gives -1.
    // Tags start at kTagBase, so subtracting it gives a place counted from 0.
    auto* header = hub.eventHeaderView();
    auto* item = header && header->dressRoomIndicator() ? header->dressRoomIndicator()->selectedItem() : nullptr;
    return item ? item->tag() - KivoraIndicator::kTagBase : -1;
}

}  // namespace

TEST_F(HubTest, LoadsOnOpeningAndOnEveryLaterAppearance) {
    // Set before opening because the position travels in the load's query, written with six
    // decimals.
    CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(30.5, 120.25));
    answer({});
    open();
    drain();
    auto loads = requestsTo("GET", matchPath());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].queryValue("matchId"), std::to_string(kMatch));
    EXPECT_EQ(loads[0].queryValue("lat"), "30.500000");
    EXPECT_EQ(loads[0].queryValue("lon"), "120.250000");
    // The first-load flag has to be cleared by now, since a later appearance is treated as a
    // reload.
    EXPECT_FALSE(hub->isFristTimeLoad());
    EXPECT_FALSE(hub->refreshHeader()->isRefreshing());
    const auto pages = kit::Services::standInAnalytics().openPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), DressesViewController::kAnalyticsPageBegin), pages.end());

    // Back from a pushed screen: one load more.
    push(ui::make<BaseViewController>());
    // A handled reply replaces this object, so a changed value tells that the second load has
    // arrived.
    const auto before = hub->wrapperMatch();
    uitest::pop(*nav);
    EXPECT_TRUE(waitForReply([&] { return hub->wrapperMatch() != before; }));
    EXPECT_EQ(requestsTo("GET", matchPath()).size(), 2u);
}

// A hub that already shows a match treats an unusable reply as no news: lists, title and buttons
// stay as they were, and just the refresh spinner ends.
TEST_F(HubTest, AReplyWithoutAMatchKeepsWhatTheHubShows) {
    Reply good;
    good.members = {{kMe, 0}, {21, 1}};
    answer(good);
    open();
    // Title and buttons are noted before the first bad reply and compared after each one, so a
    // change that creeps in over several failures is found as well.
    const auto title = hub->navigationItem().title();
    const auto buttons = rightButtons();
    // The case with a negative status carries a match with id 9. Its data must be ignored, which
    // the check of the match id below would show. A member list that is not an array spoils the
    // whole reply.
    const struct {
        const char* name;
        uitest::Reply reply;
    } cases[] = {
        {"no data", uitest::Reply::json(R"({"status":0,"msg":""})")},
        {"negative status", uitest::Reply::json(R"({"status":-1,"msg":"比赛不存在","data":{"matchId":9}})")},
        {"not json", uitest::Reply::json("<html>busy</html>")},
        {"wrong type", uitest::Reply::json(R"({"status":0,"data":"none"})")},
        {"dropped", uitest::Reply::dropped()},
        // Members of another type would read as nobody signed up.
        {"member list of another type", uitest::Reply::json(R"({"status":0,"data":{"matchId":501,"memberList":{}}})")},
        {"member list as text", uitest::Reply::json(R"({"status":0,"data":{"matchId":501,"memberList":"x"}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(matchPath()), c.reply);
        // Starts the load the way a pull on the table does; the spinner's end marks the reply as
        // handled, failed or not.
        hub->refreshHeader()->beginRefreshing();
        EXPECT_TRUE(waitForReply([&] { return !hub->refreshHeader()->isRefreshing(); }));
        EXPECT_EQ(hub->match->matchId, kMatch);
        EXPECT_EQ(ids(hub->signedList()), (std::vector<std::int64_t>{kMe}));
        EXPECT_EQ(ids(hub->pendingList()), (std::vector<std::int64_t>{21}));
        EXPECT_EQ(hub->navigationItem().title(), title);
        EXPECT_EQ(rightButtons(), buttons);
    }
}

// A match whose members are missing or null lists nobody: that is what the reply says.
TEST_F(HubTest, AMatchWithoutItsMemberListListsNobody) {
    Reply good;
    good.members = {{kMe, 0}, {21, 1}};
    answer(good);
    open();
    // Waits for the spinner and not for a new match object, so it serves good and odd replies
    // alike.
    auto refresh = [&] {
        hub->refreshHeader()->beginRefreshing();
        EXPECT_TRUE(waitForReply([&] { return !hub->refreshHeader()->isRefreshing(); }));
    };
    for (const char* body : {R"({"status":0,"data":{"matchId":501,"matchType":7}})",
                             R"({"status":0,"data":{"matchId":501,"matchType":7,"memberList":null}})"}) {
        SCOPED_TRACE(body);
        // The full lists are loaded again before each body. Otherwise the second case would start
        // with lists that the first had emptied and would prove nothing.
        answer(good);
        refresh();
        ASSERT_EQ(ids(hub->signedList()), (std::vector<std::int64_t>{kMe}));
        server().route("GET", api(matchPath()), uitest::Reply::json(body));
        refresh();
        // A missing or null list is a valid answer, unlike a list of another type, so the load
        // counts as a success and the lists are emptied.
        EXPECT_FALSE(hub->matchLoader().failed());
        EXPECT_EQ(hub->match->matchId, kMatch);
        EXPECT_TRUE(hub->signedList().empty());
        EXPECT_TRUE(hub->pendingList().empty());
    }
}

// Without an earlier match there is nothing to keep, so the hub shows one notice row. Zero
// sign-ups would be a false statement here, as the number is not known.
TEST_F(HubTest, AFailedFirstLoadShowsTheFailureNotAnEmptySignUp) {
    // The server's msg is shown for a refusal with a negative status. With status 1 the msg is
    // "ok", so an unreadable body gets the fallback text. The too deep case nests 600 arrays,
    // which counts as unreadable although its brackets match.
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        {"HTML 500", uitest::Reply::json("<html>500</html>", 500), KivoraResponseUnpacker::kFallbackFailureText},
        {"not JSON", uitest::Reply::json("busy"), KivoraResponseUnpacker::kFallbackFailureText},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"比赛不存在"})"), "比赛不存在"},
        // Unreadable with a status of success: its msg is no failure text.
        {"unreadable", uitest::Reply::json(R"({"status":1,"msg":"ok","data":[1]})"),
         KivoraResponseUnpacker::kFallbackFailureText},
        {"too deep", uitest::Reply::json(R"({"status":1,"msg":"ok","data":{"x":)" + std::string(600, '[') +
                                         std::string(600, ']') + "}}"),
         KivoraResponseUnpacker::kFallbackFailureText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("GET", api(matchPath()), c.reply);
        // With false as the last argument the test waits for the reply itself, since no good load
        // is to come.
        open(1, 0, false);
        // The hub is new in each round, so one counted reply is the one to this opening.
        ASSERT_TRUE(waitForReply([&] { return hub->matchLoader().replies() >= 1; }));
        auto& table = *hub->backTableView();
        table.layoutIfNeeded();
        EXPECT_TRUE(hub->matchLoader().showsFailureFace());
        // A single section with the notice means that neither the header nor the member sections
        // stand above or below it.
        EXPECT_EQ(hub->numberOfSections(table), 1);
        auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(hub->cellForRow(table, {0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->noticeStr(), c.text);
        EXPECT_FALSE(uitest::find(*hub->view(), "0人报名"));
        EXPECT_FALSE(uitest::find(*hub->view(), "报名（0）"));
        EXPECT_FALSE(hub->refreshHeader()->isRefreshing());

        // A good reload brings the hub.
        Reply good;
        good.members = {{kMe, 0}};
        answer(good);
        reload();
        EXPECT_FALSE(hub->matchLoader().showsFailureFace());
        EXPECT_GT(hub->numberOfSections(table), 1);
        // The hub now holds a match and would keep it on the next failure, so the next case needs
        // a new one.
        uitest::pop(*nav);
        advance(1);
        hub.reset();
    }
}

// The mark lies 45 minutes before the start and belongs to the later side: 46 sorts by answer, 45
// by attendance first.
TEST_F(HubTest, SortsMembersByAnswerBeforeTheMarkAndByAttendanceFromIt) {
    // Member ids: 100 + 10 × answer + attendance; 404 answers get 90 + attendance.
    std::vector<Row> rows;
    // Six answers with three attendances each give 18 members, and the id tells both: 121 is
    // answer 2 with attendance 1, and 91 is answer 404 with attendance 1.
    for (std::int64_t state : {0, 1, 2, 3, 4, 404})
        for (std::int64_t attend : {0, 1, 2})
            rows.push_back({state == 404 ? 90 + attend : 100 + 10 * state + attend, state, attend});
    rows.push_back({kMe, 3, 0});
    const std::vector<Row> others = {{201, 3, 0}, {202, 404, 1}};
    using Ids = std::vector<std::int64_t>;
    // Before the mark answers 0 and 4 are signed, 1 is pending, 2 and 3 have left and 404 goes to
    // the others. From the mark attendance 1 goes to the showed list whatever the answer, so 121
    // moves there from the left ones. Attendance 0 still goes by answer, with 0 and 4 now
    // unshowed, and attendance 2 is in none of the lists. The other team's 201 and 202 stay among
    // the others in both cases.
    const struct {
        const char* name;
        double minutesToStart;
        Ids signedList, unshowed, showed, pending, leaved, other;
    } cases[] = {
        {"before the mark", 46, {100, 101, 102, 140, 141, 142}, {}, {}, {110, 111, 112},
         {120, 121, 122, 130, 131, 132, kMe}, {90, 91, 92, 201, 202}},
        {"from the mark", 45, {}, {100, 140}, {101, 111, 121, 131, 141, 91}, {110}, {120, 130, kMe}, {90, 201, 202}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply;
        reply.minutesToStart = c.minutesToStart;
        reply.members = rows;
        reply.others = others;
        answer(reply);
        // The second case reloads the same hub, so lists that were added to and not rebuilt would
        // still hold the first case's ids.
        if (!hub) open(); else reload();
        EXPECT_EQ(ids(hub->signedList()), c.signedList);
        EXPECT_EQ(ids(hub->unshowedList()), c.unshowed);
        EXPECT_EQ(ids(hub->showedList()), c.showed);
        EXPECT_EQ(ids(hub->pendingList()), c.pending);
        EXPECT_EQ(ids(hub->leavedList()), c.leaved);
        EXPECT_EQ(ids(hub->otherList()), c.other);
        // Three withdrawals of the member list and mine; the other team's does not count.
        EXPECT_EQ(hub->cancelAfterSignUpCount(), 4);
        ASSERT_TRUE(hub->me());
        EXPECT_EQ(hub->me()->matchState, 3);
        // The viewer's own record is also given the id of the match it belongs to.
        EXPECT_EQ(hub->me()->matchMemberMatchId, kMatch);
    }

    // Only among the other members: not me.
    Reply outside;
    // The viewer is found by looking through the match's own member list. An entry among the other
    // members is listed there but does not make the viewer a participant.
    outside.others = {{kMe, 0}};
    answer(outside);
    reload();
    EXPECT_EQ(hub->me(), nullptr);
    EXPECT_EQ(ids(hub->otherList()), (Ids{kMe}));
}

TEST_F(HubTest, ThousandsOfMembersAllShowAndAnEmptyListReadsAsNobody) {
    // Wrong-typed fields follow the models' mapping; an empty member list is nobody.
    Reply big;
    // The answers alternate between 0 and 1, so the 3000 members split into 1500 signed and 1500
    // pending.
    for (std::int64_t i = 0; i < 3000; ++i) big.members.push_back({1000 + i, i % 2});
    answer(big);
    open();
    EXPECT_EQ(hub->signedList().size(), 1500u);
    EXPECT_EQ(hub->pendingList().size(), 1500u);
    // The table must offer a row for each of the 1500 in the section, with no cut-off for long
    // lists.
    EXPECT_EQ(hub->backTableView()->numberOfRowsInSection(3), 1500);

    // Status, match id and limit come as strings here and are still accepted, while the empty list
    // clears the 1500 names shown before.
    server().route("GET", api(matchPath()),
                   uitest::Reply::json(
                       R"({"status":"0","data":{"matchId":"501","matchType":7,"upperLimitOfMember":"12","memberList":[]}})"));
    reload();
    EXPECT_TRUE(hub->signedList().empty());
    EXPECT_TRUE(hub->otherList().empty());
}

// Types 6, 7 and 8 each have a title of their own. The league title is checked at 30 and 127 and
// the activity title from 128 on, so the change lies between 127 and 128. A title sent with the
// match wins over its type.
TEST_F(HubTest, TitlesByTypeUnlessTheMatchHasItsOwn) {
    const struct {
        std::int64_t type;
        const char* title;
    } cases[] = {{6, "杯赛"}, {7, "比赛"}, {8, "活动"}, {30, "联赛"}, {127, "联赛"}, {128, "活动"}, {200, "活动"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Reply reply;
        reply.matchType = c.type;
        answer(reply);
        if (!hub) open(); else reload();
        EXPECT_EQ(hub->navigationItem().title(), c.title);
    }
    Reply named;
    named.title = "周六友谊赛";
    answer(named);
    reload();
    EXPECT_EQ(hub->navigationItem().title(), "周六友谊赛");
}

// Being captain by the session or by the match record is enough alone. A score from team A takes
// the edit button away even from a captain who is both, while an activity gives it to a plain
// member.
TEST_F(HubTest, EditAndShareForAnUnscoredGameToItsCaptainsAndForEveryActivity) {
    const std::vector<std::string> both = {DressesViewController::kEditImage, DressesViewController::kShareImage};
    const std::vector<std::string> share = {DressesViewController::kShareImage};
    const struct {
        const char* name;
        bool captainBySession;
        bool captainFlag;
        std::int64_t type;
        std::int64_t scored;
        std::vector<std::string> buttons;
    } cases[] = {
        {"captain by the session", true, false, 7, 0, both},
        {"captain by the record", false, true, 7, 0, both},
        {"a member", false, false, 7, 0, share},
        {"a scored game to its captain", true, true, 7, 1, share},
        {"an activity to a member", false, false, 128, 0, both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the reload, because the buttons are worked out anew when the match arrives.
        viewer(c.captainBySession);
        Reply reply;
        reply.captainFlag = c.captainFlag;
        reply.matchType = c.type;
        reply.teamAStatus = c.scored;
        answer(reply);
        if (!hub) open(); else reload();
        EXPECT_EQ(rightButtons(), c.buttons);
    }
}

TEST_F(HubTest, AfterAScoreSheetBackReachesTheRootAndSwipesStartAtTheMiddleTab) {
    // Puts a screen between the root and the hub, so the stack is three deep and going back has to
    // skip one.
    push(ui::make<BaseViewController>());  // the score sheet
    answer({});
    open(0, 1);
    // The swipe position and the selected tab are two separate values: here swipes count from 1
    // while the strip shows tab 0.
    EXPECT_EQ(hub->swipeIndex(), 1);
    EXPECT_EQ(selectedTab(*hub), 0);
    // From position 1 the first left swipe goes to 2 and the second stays there. The right swipes
    // then go to 1 and 0, and the last one stays at 0, so the position does not wrap round.
    const struct {
        ui::SwipeDirection direction;
        int index;
    } swipes[] = {{ui::SwipeDirection::Left, 2}, {ui::SwipeDirection::Left, 2}, {ui::SwipeDirection::Right, 1},
                  {ui::SwipeDirection::Right, 0}, {ui::SwipeDirection::Right, 0}};
    for (const auto& s : swipes) {
        uitest::swipe(*hub->view(), s.direction, 150);
        drain();
        EXPECT_EQ(hub->swipeIndex(), s.index);
        EXPECT_EQ(selectedTab(*hub), s.index);
    }
    // A tap on a tab does not move the swipe position.
    uitest::tap(*uitest::find(*hub->eventHeaderView(), KivoraEventDetailView::kCurrentTabs[1]));
    EXPECT_EQ(selectedTab(*hub), 1);
    EXPECT_EQ(hub->swipeIndex(), 0);

    ASSERT_TRUE(uitest::tapBarButton(*nav, *hub->navigationItem().leftBarButtonItem()));
    drain();
    // Just the root is left: back removed both the hub and the screen below it.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(HubTest, TheFirstLeftSwipeAfterAScoreSheetSelectsTheThirdTabAndTheFirstRightTheFirst) {
    answer({});
    // The first swipe is what counts, and it moves the position, so each direction gets a newly
    // opened hub. Left goes from 1 to 2 and right from 1 to 0, though tab 0 is the one shown at
    // the start.
    for (ui::SwipeDirection direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
        open(0, 1);
        uitest::swipe(*hub->view(), direction, 150);
        drain();
        EXPECT_EQ(selectedTab(*hub), direction == ui::SwipeDirection::Left ? 2 : 0);
        uitest::pop(*nav);
        drain();
        hub.reset();
    }
}

TEST_F(HubTest, TheReportPageIsTheMatchsSignedPageAndEachLoadDropsIt) {
    answer({});
    open();
    auto& page = hub->reportWebViewMadeOnDemand();
    // The second call must return the same view; a new one per call would throw away a page that
    // is still loading.
    EXPECT_EQ(&page, &hub->reportWebViewMadeOnDemand());
    EXPECT_EQ(page.request().url, KivoraMatchReportWebViewController::pageUrl(kMatch));
    EXPECT_NE(page.request().url.find("login_token=tok-secret"), std::string::npos);
    reload();
    // The new match data may change the report, so the old page is dropped and the next demand
    // makes another.
    EXPECT_EQ(hub->reportWebView(), nullptr);
}

TEST_F(HubTest, TheMapJumpPushesTheMatchsPitch) {
    answer({});
    open();
    hub->jumpToMap();
    drain();
    auto* map = dynamic_cast<FindFieldMapViewController*>(nav->topViewController());
    ASSERT_NE(map, nullptr);
    // The map gets the match's own pitch object and not one that merely has equal fields.
    EXPECT_EQ(map->modelPitch, hub->match->pitchMatchPitchInstance);
    EXPECT_EQ(map->modelPitch->pitchName, "江湾体育场");
}

TEST_F(HubTest, ChecksInFromWithinAHundredMetresOfThePitchOnly) {
    server().route("GET", api(DressesViewController::kCheckInPath), uitest::Reply::json(R"({"status":0})"));
    const std::string noPosition = R"({"pitchId":3,"pitchName":"无坐标"})";
    const std::string zeroPosition = R"({"pitchId":3,"pitchName":"零","latitude":0,"longtitude":0})";
    // The limit includes 100.0 m and excludes 100.1 m. A member on leave checks in too, and so
    // does one whose match is a week away, so neither answer nor start time matters. Needed are a
    // place in the member list, no earlier check-in, and a real position on both sides: (0, 0)
    // counts as no position, although the distance between two such points would be 0.
    const struct {
        const char* name;
        kit::Location fix;
        std::vector<Row> members;
        std::vector<Row> others;
        double minutesToStart;
        std::string pitch;
        bool sent;
    } cases[] = {
        {"100.0 m", northOfPitch(100.0), {{kMe, 0, 0}}, {}, 60, "", true},
        {"100.1 m", northOfPitch(100.1), {{kMe, 0, 0}}, {}, 60, "", false},
        {"checked in", northOfPitch(0), {{kMe, 0, 1}}, {}, 60, "", false},
        {"on leave", northOfPitch(0), {{kMe, 2, 0}}, {}, 60, "", true},
        {"outside the member list", northOfPitch(0), {{21, 0, 0}}, {{kMe, 0, 0}}, 60, "", false},
        {"next week", northOfPitch(0), {{kMe, 0, 0}}, {}, 7 * 24 * 60, "", true},
        {"no pitch position", kit::Location::at(0, 0), {{kMe, 0, 0}}, {}, 60, noPosition, false},
        {"a pitch at (0, 0)", kit::Location::at(0, 0), {{kMe, 0, 0}}, {}, 60, zeroPosition, false},
        {"no real fix", kit::Location::at(0, 0), {{kMe, 0, 0}}, {}, 60, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of the earlier cases, so the count of two below belongs to this case
        // alone.
        server().clear();
        // The distance is worked out when the load's reply arrives, so the position has to be
        // known before the load.
        CLocationUtil::sharedInstance().setMyCurrentLoc(c.fix);
        Reply reply;
        reply.members = c.members;
        reply.others = c.others;
        reply.minutesToStart = c.minutesToStart;
        // An empty text leaves the Reply's own pitch, the one northOfPitch() measures from.
        if (!c.pitch.empty()) reply.pitch = c.pitch;
        answer(reply);
        if (!hub) open(); else reload();
        // The check-in goes out with the load's reply; a load more shows none was left behind.
        reload();
        if (c.sent) {
            // The second check-in follows the second load's reply and may still be on its way, so
            // it is waited for. A case that expects none has nothing to wait for.
            EXPECT_TRUE(runUntil([&] { return requestsTo("GET", DressesViewController::kCheckInPath).size() >= 2; }));
        }
        const auto sent = requestsTo("GET", DressesViewController::kCheckInPath);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 2u);  // once per load
            EXPECT_EQ(sent[0].queryValue("matchId"), std::to_string(kMatch));
            EXPECT_EQ(sent[0].queryValue("userId"), std::to_string(kMe));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(HubTest, AClosedHubIsNotKeptAliveByItsRequests) {
    // Ten metres from the pitch and not yet checked in, so the load is followed by a check-in.
    CLocationUtil::sharedInstance().setMyCurrentLoc(northOfPitch(10));
    // The delay keeps the check-in unanswered while the hub is closed, which is the moment this
    // test is about.
    auto slow = uitest::Reply::json(R"({"status":0})");
    slow.delay = std::chrono::milliseconds(300);
    server().route("GET", api(DressesViewController::kCheckInPath), slow);
    Reply reply;
    reply.members = {{kMe, 0, 0}};
    answer(reply);
    open();
    ASSERT_TRUE(runUntil([&] { return !requestsTo("GET", DressesViewController::kCheckInPath).empty(); }));
    // A load in flight too.
    auto slowLoad = uitest::Reply::json(reply.json());
    slowLoad.delay = std::chrono::milliseconds(300);
    server().route("GET", api(matchPath()), slowLoad);
    // Starts a second load directly, so that two requests of different kinds are open at once.
    hub->receiveMatchDetail();
    const std::weak_ptr<DressesViewController> weak = hub;
    uitest::pop(*nav);
    drain();
    hub.reset();
    // The navigation stack and the test have let go, while both replies are still to come. If a
    // request's callback owned the hub, the weak pointer would still be alive.
    EXPECT_TRUE(weak.expired());
    // Both replies arrive at nobody.
    ASSERT_TRUE(advanceUntil([&] { return requestsTo("GET", matchPath()).size() >= 2; }));
    // Gives the delayed replies time to arrive; their callbacks must cope with a hub that is gone.
    advance(1);
}

TEST_F(HubTest, WritesNoAddressWithTheSessionTokenToTheLog) {
    // The level is shared by the whole test program, so it is noted here and put back below for
    // the tests that follow.
    const auto level = base::log::level();
    base::log::setLevel(base::log::Level::Debug);
    testing::internal::CaptureStderr();
    // The request gets no answer, so the failure path runs as well, where an address could easily
    // end up in a message.
    server().route("GET", api(matchPath()), uitest::Reply::dropped());
    open(1, 0, false);
    EXPECT_TRUE(waitForReply([&] { return !hub->refreshHeader()->isRefreshing(); }));
    // Taking the text also ends the capture, so it happens after the wait, when the failed load
    // has been handled.
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);
    EXPECT_EQ(log.find("tok-secret"), std::string::npos) << log;
}
