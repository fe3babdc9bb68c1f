#include "kivora/pitch/KivoraFeildSearchViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/DeviceData.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInLocationManager.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Pasteboard.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

using Screen = KivoraFeildSearchViewController;
using Cell = TweetFind1ViewCell;

// A view without an image gives an empty name, so a comparison fails with a readable message
// instead of a null dereference.
std::string imageName(const ui::ImageView& view) { return view.image() ? view.image()->name() : ""; }

// Every value of `key`: the search's own position comes beside the one every request carries.
std::vector<std::string> values(const uitest::RecordedRequest& request, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& [k, v] : request.query)
        if (k == key) out.push_back(v);
    return out;
}
// True when one of the values sent under the key matches. A position key can come twice in a
// request, so looking at a single value could pick the wrong one.
bool carries(const uitest::RecordedRequest& request, const std::string& key, const std::string& value) {
    const auto all = values(request, key);
    return std::find(all.begin(), all.end(), value) != all.end();
}

class NearbyTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        signIn();
    }
    // The screen goes before the base fixture is torn down, so its destructor still runs with the
    // fixture's set-up in place.
    void TearDown() override {
        screen.reset();
        PitchScreenTest::TearDown();
    }
    std::shared_ptr<Screen> open() {
        screen = ui::make<Screen>();
        push(screen);
        return screen;
    }
    // The fix goes through the location manager and the map kit's service: a turn of the queue each.
    void deliver(double lat, double lon) {
        kit::StandInLocationManager::deliver(kit::Location::at(lat, lon));
        settle();
    }
    void fail() {
        kit::StandInLocationManager::fail(kit::LocationError::Denied);
        settle();
    }
    void settle() {
        // The fix needs two turns by the note on deliver(); four leave room for work those turns
        // queue themselves.
        for (int turn = 0; turn < 4; ++turn) drain();
    }
    // Opened and located at the fixture's point, the first page listed.
    void openLocated() {
        open();
        deliver(39.9, 116.4);
        ASSERT_FALSE(searches().empty());
    }
    KivoraSearchBar& bar() { return *screen->searchBar(); }
    // Typing adds to what the field already holds, so a test that searches twice deletes the old
    // text first. An empty argument types nothing and presses Return on the field as it stands.
    void search(const std::string& text) {
        if (!text.empty()) uitest::type(bar().searchField(), text);
        uitest::pressReturn(bar().searchField());
        settle();
    }
    void cancel() {
        // The tap reports the view it reached; comparing it with the button makes the step fail
        // when the button is hidden or covered.
        ASSERT_EQ(uitest::tap(bar().cancelButton()), &bar().cancelButton());
        settle();
    }
    void pullUp() {
        screen->searchState().pullUpControl()->beginRefreshing();
        settle();
    }
    // Counts what the table shows, so the notice row of a failed load counts as 1 although the
    // manager holds no pitch.
    int rows() { return screen->tableView()->numberOfRowsInSection(0); }
    std::string rowName(int row) { return screen->feildManager().getSearchResultFeildAtIndex(row)->pitchName; }
    // The screen keeps its pointer to the prompt after taking it off the view, so the pointer
    // alone proves nothing and the superview is asked too.
    bool faceShown() { return screen->noResultIntroBackView() && screen->noResultIntroBackView()->superview(); }
    bool listShown() { return screen->tableView()->superview() != nullptr; }
    bool shows(const std::string& text) { return uitest::find(*screen->view(), text) != nullptr; }
    std::shared_ptr<Cell> row(const std::string& name) {
        return std::dynamic_pointer_cast<Cell>(uitest::ListDriver::findCell(*screen->tableView(), name));
    }
    std::string favouritePath(std::int64_t id) { return api("apis/user/favoritePitches/" + std::to_string(id)); }

    std::shared_ptr<Screen> screen;
};

// Three outcomes are told apart. 0/0 is no answer at all: the HUD and the service go on and
// nothing is sent. A fix with just one zero coordinate, 0/121.5, is taken, searched from and
// written to the holder. NaN, latitude 91 and a failure end the wait and search from 0/0, but
// leave currentLocation empty and the holder at 39.9.
TEST_F(NearbyTest, OnlyAUsableFixIsTakenAndAFailureSearchesFromZero) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double lat, lon;
        bool fails;
        bool searches;
        bool taken;  // the fix becomes currentLocation
        const char* lat0;  // the search's own "lat" and "lon"
        const char* lon0;
        double holderLat;  // the holder's latitude after it
    };
    const Case cases[] = {
        {"zero", 0, 0, false, false, false, nullptr, nullptr, 39.9},
        {"one coordinate zero", 0, 121.5, false, true, true, "0.000000", "121.500000", 0},
        {"not a number", kNaN, 116.4, false, true, false, "0.000000", "0.000000", 39.9},
        {"out of range", 91, 116.4, false, true, false, "0.000000", "0.000000", 39.9},
        {"failure", 0, 0, true, true, false, "0.000000", "0.000000", 39.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& holder = CLocationUtil::sharedInstance();
        // Set anew for each case, because the one with a zero latitude writes 0 into the shared
        // holder and the next would start from that.
        holder.setLatitude(39.9);
        holder.setLongtitude(116.4);
        kit::DeviceData::setLocationFix(std::nullopt);  // the last case's fix would answer at once
        // Out of distance order: the list comes nearest first from the holder's point.
        serve(pitchtest::northOfOrigin({{1, 5}, {2, 1}, {3, 3}}));
        const auto before = searches().size();
        open();
        ASSERT_TRUE(screen->progressHud()->isShowing());
        ASSERT_TRUE(screen->locService()->isRunning());
        if (c.fails)
            fail();
        else
            deliver(c.lat, c.lon);
        EXPECT_EQ(screen->progressHud()->isShowing(), !c.searches);
        EXPECT_EQ(screen->locService()->isRunning(), !c.searches);
        EXPECT_EQ(screen->currentLocation().has_value(), c.taken);
        EXPECT_DOUBLE_EQ(holder.latitude(), c.holderLat);
        EXPECT_FALSE(std::isnan(holder.longtitude()));
        ASSERT_EQ(searches().size(), before + (c.searches ? 1 : 0));
        if (c.searches) {
            EXPECT_TRUE(carries(searches().back(), "lat", c.lat0));
            EXPECT_TRUE(carries(searches().back(), "lon", c.lon0));
            // The distances 5, 1 and 3 belong to P1, P2 and P3, so nearest first reads P2, P3, P1.
            // The order is checked only where the holder still has the latitude set above.
            if (c.holderLat != 0) {
                ASSERT_EQ(rows(), 3);
                EXPECT_EQ(rowName(0) + rowName(1) + rowName(2), "P2P3P1");
            }
        }
        // The zero case ends with its service still running. Its screen has to be gone before the
        // next case delivers a fix, or it could answer that fix with a search of its own and upset
        // the count.
        uitest::pop(nav());
        drain();
        screen.reset();
    }
}

TEST_F(NearbyTest, TheFirstSearchAsksPageZeroWithoutKeywordFromTheFix) {
    serve(pageOf(1, 3));
    open();
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Screen::kAnalyticsPage});
    EXPECT_TRUE(searches().empty());
    deliver(39.95, 116.45);
    ASSERT_EQ(searches().size(), 1u);
    const auto first = searches().front();
    EXPECT_EQ(first.queryValue("keyword"), "");
    EXPECT_EQ(first.queryValue("start"), "0");
    EXPECT_EQ(first.queryValue("count"), "20");
    // The request carries the position in float precision: the float nearest to 39.95 prints as
    // 39.950001, the one nearest to 116.45 as 116.449997. The holder keeps the double, so it is
    // compared with 39.95 itself below.
    EXPECT_TRUE(carries(first, "lat", "39.950001"));
    EXPECT_TRUE(carries(first, "lon", "116.449997"));
    EXPECT_DOUBLE_EQ(CLocationUtil::sharedInstance().latitude(), 39.95);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(screen->tableView()->rectForRow({0, 0}).height(), Screen::kRowHeight);
    // A second answer of the service searches no second time.
    deliver(39.9, 116.4);
    fail();
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(NearbyTest, TypingAloneSendsNothingAndAnEmptyBarIsRefused) {
    serve(pageOf(1, 3));
    openLocated();
    uitest::type(bar().searchField(), "朝阳");
    settle();
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_EQ(screen->searchText(), "朝阳");
    // Two deletions empty the field again, and the stored text follows. The Return pressed next
    // therefore meets an empty bar, and the count stays at the one search made on opening.
    uitest::deleteBackward(bar().searchField(), 2);
    EXPECT_EQ(screen->searchText(), "");
    search("");
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_TRUE(shows(Screen::kEmptySearch));
}

TEST_F(NearbyTest, NothingFoundShowsTheFaceAndCancelBringsBackTheNearbyList) {
    serve(pageOf(1, 3));
    openLocated();
    serve(std::vector<pitchtest::Pitch>{});
    search("无此场&#1");
    EXPECT_EQ(searches().back().queryValue("keyword"), "无此场&#1");
    // queryValue() gives the decoded text, so the raw target is checked as well. An unescaped &
    // would start a new parameter and # would cut the query off; %26%231 is the &, the # and then
    // the plain digit 1.
    EXPECT_NE(searches().back().target.find("keyword=%E6%97%A0%E6%AD%A4%E5%9C%BA%26%231"), std::string::npos)
        << searches().back().target;
    ASSERT_TRUE(faceShown());
    EXPECT_FALSE(listShown());
    EXPECT_EQ(rows(), 0);
    EXPECT_DOUBLE_EQ(screen->noResultIntroBackView()->frame().y(), bar().frame().maxY());
    EXPECT_DOUBLE_EQ(screen->noResultIntroBackView()->alpha(), 1);
    EXPECT_FALSE(bar().searchField().isFirstResponder());
    widget::writeShot(screen->view(), "nearby-pitches-nothing-found");

    // The empty bar is refused over the face too.
    uitest::deleteBackward(bar().searchField(), 6);
    search("");
    EXPECT_TRUE(shows(Screen::kEmptySearch));
    EXPECT_TRUE(faceShown());
    advance(3);  // the toast goes

    // Two pitches instead of the three listed at first, so the row count shows that cancelling
    // really loaded again.
    serve(pageOf(10, 2));
    // The search gave up the focus, so it is put back first; otherwise the later check that
    // cancelling drops the keyboard would hold without proving it.
    uitest::focus(bar().searchField());
    cancel();
    EXPECT_EQ(searches().back().queryValue("keyword"), "");
    EXPECT_EQ(searches().back().queryValue("start"), "0");
    EXPECT_FALSE(faceShown());
    EXPECT_TRUE(listShown());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(bar().text(), "");
    EXPECT_FALSE(bar().searchField().isFirstResponder());

    // Without a face since: the keyboard goes, the keyword stays, nothing is sent.
    const auto asked = searches().size();
    uitest::type(bar().searchField(), "北");
    cancel();
    EXPECT_EQ(searches().size(), asked);
    EXPECT_EQ(screen->searchText(), "北");
    EXPECT_FALSE(bar().searchField().isFirstResponder());
}

TEST_F(NearbyTest, PullUpsAppendUntilTheEndAndAFailedPageIsAskedAgain) {
    serve(pageOf(1, 20));
    openLocated();
    serve(pageOf(21, 20));
    pullUp();
    EXPECT_EQ(searches().back().queryValue("start"), "20");
    EXPECT_EQ(rows(), 40);

    serve(std::vector<pitchtest::Pitch>{});
    // Twice, because an empty page must not move the start: both pulls ask from 40, the number of
    // rows shown, and both tell the end of the list.
    for (int pull = 0; pull < 2; ++pull) {
        pullUp();
        EXPECT_EQ(searches().back().queryValue("start"), "40");
        EXPECT_TRUE(shows(KivoraFeildManager::kEndOfList));
        EXPECT_EQ(rows(), 40);
        advance(3);  // the toast goes
    }

    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    pullUp();
    EXPECT_NE(screen->serverResult(), KivoraFeildManager::kEndOfList);
    EXPECT_TRUE(shows(screen->serverResult()));
    // The refused page added nothing, so this pull asks from 40 once more and its five pitches
    // make 45 rows.
    serve(pageOf(41, 5));
    pullUp();
    EXPECT_EQ(searches().back().queryValue("start"), "40");
    EXPECT_EQ(rows(), 45);
}

// The pull-up goes on after the rows shown: not from a page counter a failed refresh reset, nor
// with a text typed since and not searched.
TEST_F(NearbyTest, APullUpGoesOnAfterTheRowsShown) {
    serve(pageOf(1, 20));
    openLocated();
    serve(pageOf(21, 20));
    pullUp();
    ASSERT_EQ(rows(), 40);
    // The connection breaks during a refresh of page 0. The 40 rows stay, and the pull-up further
    // down has to ask from 40; a start of 20 would repeat P21 to P40.
    serve(uitest::Reply::dropped());
    screen->searchState().pullDownControl()->beginRefreshing();
    settle();
    EXPECT_EQ(rows(), 40);
    EXPECT_TRUE(shows(screen->serverResult()));
    advance(3);
    // Typed but not searched, so the next pull-up must still go out with the empty keyword of the
    // rows on screen.
    uitest::type(bar().searchField(), "天坛");
    serve(pageOf(41, 20));
    pullUp();
    EXPECT_EQ(searches().back().queryValue("start"), "40");
    EXPECT_EQ(searches().back().queryValue("keyword"), "");
    EXPECT_EQ(rows(), 60);
    EXPECT_EQ(rowName(59), "P60");
}

// A failed first load leaves its text in the list, never the no-pitch prompt.
TEST_F(NearbyTest, AFailedFirstLoadLeavesItsTextInTheList) {
    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    openLocated();
    advance(3);  // the toast goes
    EXPECT_FALSE(faceShown());
    ASSERT_EQ(rows(), 1);
    // The cast tells the notice row from a pitch row, since a list with one pitch would also count
    // 1.
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeLabel().text(), screen->serverResult());
}

// A refusal is a failure whatever list it carries: its msg (else the screen's own text) in the
// list's place, never the prompt; a good reply with no pitches is still the prompt.
TEST_F(NearbyTest, ARefusedFirstLoadIsAFailureEvenWithAnEmptyList) {
    struct Case {
        const char* reply;
        std::string shown;
    };
    // The first reply has its own message, which is shown. The second has none and gives its
    // status as a string, yet it still counts as a refusal: the screen's own text appears and the
    // pitch it carries is not listed.
    const Case cases[] = {
        {R"({"status":-1,"msg":"服务器维护中","datas":[]})", "服务器维护中"},
        {R"({"status":"-1","datas":[{"pitchId":3,"pitchName":"北场"}]})", KivoraFeildManager::kRequestFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        serve(uitest::Reply::json(c.reply));
        openLocated();
        advance(3);
        EXPECT_FALSE(faceShown());
        EXPECT_EQ(screen->serverResult(), c.shown);
        EXPECT_EQ(rows(), 1);
        auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        EXPECT_EQ(cell ? cell->noticeLabel().text() : "<no notice row>", c.shown);
        nav().popViewController(false);
        settle();
    }
    // The same empty list as in the first case, now with status 0: this alone turns the failure
    // notice into the prompt.
    serve(uitest::Reply::json(R"({"status":0,"msg":"","datas":[]})"));
    openLocated();
    EXPECT_TRUE(faceShown());
}

TEST_F(NearbyTest, BadRepliesKeepTheRows) {
    serve(pageOf(1, 3));
    openLocated();
    std::string many = R"({"status":0,"datas":[)";
    // Builds 1001 minimal pitches, a comma before all but the first. A list that long is refused
    // as a whole, not cut down, so the three rows from the opening must remain.
    for (int i = 0; i < 1001; ++i) many += std::string(i ? "," : "") + R"({"pitchId":)" + std::to_string(i) + "}";
    many += "]}";
    for (const std::string& body : {std::string("<html>"), std::string(R"({"status":0,"datas":{}})"), many,
                                    std::string(R"({"status":-1,"msg":"服务器维护中","datas":[]})")}) {
        SCOPED_TRACE(body.substr(0, 40));
        serve(uitest::Reply::json(body));
        search("朝阳");
        EXPECT_EQ(rows(), 3);
        EXPECT_FALSE(faceShown());
        EXPECT_NE(screen->serverResult(), KivoraFeildManager::kSuccess);
        EXPECT_TRUE(shows(screen->serverResult()));
        advance(3);
        // Takes the two characters out again, or the next round would search for the word twice
        // over.
        uitest::deleteBackward(bar().searchField(), 2);
    }
}

// A pitch whose id is no number is left out; a wrong-typed text of another reads as empty.
TEST_F(NearbyTest, AWrongTypedPitchShowsEmptyTextsAndADistanceFromTheHolder) {
    // The first entry goes because its id is text, which leaves one row. In the second the
    // latitude is a string but still counts as a number: 39.909 lies 0.009 degrees north of the
    // fix at 39.9, and at about 111 km a degree that is 1.0 km. The location is an array and reads
    // as empty, so the label ends after the distance and its spaces.
    serve(uitest::Reply::json(
        R"({"status":0,"datas":[{"pitchId":"x","pitchName":"无号"},)"
        R"({"pitchId":7,"location":[],"latitude":"39.909","longtitude":116.4}]})"));
    openLocated();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(screen->feildManager().getSearchResultFeildAtIndex(0)->pitchId, 7);
    auto cell = std::dynamic_pointer_cast<Cell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "");
    EXPECT_EQ(cell->placeLabel()->text(), "1.0km  ");
    EXPECT_EQ(cell->priceLabel()->text(), Cell::kNoPrice);
}

TEST_F(NearbyTest, ReturningFromTheDetailOrTheMapReloadsPageZeroWithTheKeyword) {
    serve(pageOf(1, 20));
    openLocated();
    search("P");
    serve(pageOf(21, 3));
    pullUp();
    ASSERT_EQ(rows(), 23);

    ASSERT_TRUE(uitest::ListDriver::selectRow(*screen->tableView(), {0, 1}));
    advance(1);
    auto* detail = dynamic_cast<KivoraFeildDetailViewController*>(nav().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->pitchModel, screen->feildManager().getSearchResultFeildAtIndex(1));
    // Just the detail page is open, which shows that the search screen closed its own page when it
    // was covered.
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(),
              std::vector<std::string>{KivoraFeildDetailViewController::kAnalyticsPage});
    // The list had 23 rows, so 20 after the return means page 0 replaced them and was not
    // appended.
    serve(pageOf(1, 20));
    uitest::pop(nav());
    advance(1);
    EXPECT_EQ(searches().back().queryValue("start"), "0");
    EXPECT_EQ(searches().back().queryValue("keyword"), "P");
    EXPECT_EQ(rows(), 20);

    auto cell = row("P1");
    ASSERT_TRUE(cell && cell->mapButton());
    const auto asked = searches().size();
    uitest::tap(*cell->mapButton());
    advance(1);
    auto* map = dynamic_cast<FindFieldMapViewController*>(nav().topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->modelPitch->pitchId, 1);
    EXPECT_TRUE(map->hidesBottomBarWhenPushed());
    uitest::pop(nav());
    advance(1);
    // One search more than before the map was opened: the return reloads once, and the visit to
    // the map asks for nothing.
    EXPECT_EQ(searches().size(), asked + 1);
    EXPECT_EQ(searches().back().queryValue("start"), "0");
    EXPECT_EQ(searches().back().queryValue("keyword"), "P");
}

// The cases build on one another and cannot be reordered. The pitch starts as no favourite, so the
// first tap sends PUT; once that is accepted the next sends DELETE; the third sends PUT again, is
// refused, and must leave the flag and the image as they were while the server's message is shown.
TEST_F(NearbyTest, AFavouriteChangesOnlyWhenTheServerAccepts) {
    serve(pageOf(7, 1));
    openLocated();
    const auto pitch = screen->feildManager().getSearchResultFeildAtIndex(0);
    struct Case {
        const char* what;
        const char* method;
        uitest::Reply reply;
        const char* toast;
        const char* image;
        bool favourite;
    };
    const Case cases[] = {
        {"added", "PUT", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kCollected, Cell::kFavoritedImage,
         true},
        {"removed", "DELETE", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kUncollected,
         Cell::kFavoriteImage, false},
        {"refused", "PUT", uitest::Reply::json(R"({"status":-1,"msg":"收藏已满"})"), "收藏已满", Cell::kFavoriteImage,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().route(c.method, favouritePath(7), c.reply);
        const auto before = requestsTo("apis/user/favoritePitches/7").size();
        auto cell = row("P7");
        ASSERT_TRUE(cell);
        uitest::tap(*cell->collecttionButton());
        // The change runs in the background, so the test waits for it to end before it looks at
        // the request and the button.
        ASSERT_TRUE(advanceUntil([&] { return !screen->isChangingFavourite(7); }));
        const auto sent = requestsTo("apis/user/favoritePitches/7");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().method, c.method);
        EXPECT_TRUE(shows(c.toast));
        EXPECT_EQ(imageName(*cell->collecttionButton()), c.image);
        EXPECT_EQ(pitch->isFavorite, c.favourite);
        advance(3);
    }
}

TEST_F(NearbyTest, ASecondFavouriteTapWhileTheFirstRunsIsIgnored) {
    serve(pageOf(7, 1));
    openLocated();
    server().route("PUT", favouritePath(7), uitest::Reply::json(R"({"status":1})"));
    auto cell = row("P7");
    ASSERT_TRUE(cell);
    uitest::tap(*cell->collecttionButton());
    // Comes before the first answer can be handled. Had it counted, there would be a second
    // request and the pitch would not end as a favourite.
    uitest::tap(*cell->collecttionButton());
    ASSERT_TRUE(advanceUntil([&] { return !screen->isChangingFavourite(7); }));
    EXPECT_EQ(requestsTo("apis/user/favoritePitches/7").size(), 1u);
    EXPECT_TRUE(cell->modelpitch()->isFavorite);
    EXPECT_EQ(imageName(*cell->collecttionButton()), Cell::kFavoritedImage);
}

TEST_F(NearbyTest, TheListOfThreeKindsOfPitch) {
    nlohmann::json datas = nlohmann::json::array();
    for (const auto& p : pitchtest::northOfOrigin({{1, 0.8}, {2, 2.5}, {3, 12}})) datas.push_back(pitchtest::pitchJson(p));
    // The three rows differ in what they lack. The first has a price and a phone number and is a
    // favourite, the second gets no contacts and the third no price, so the two placeholder texts
    // checked below come from the third and the second row.
    datas[0].update({{"pitchName", "朝阳公园足球场"}, {"isFavorite", true}, {"priceInfo", "400/场"}, {"contacts", "010 6595 1234"}});
    datas[1].update({{"pitchName", "工体五人制"}, {"priceInfo", "200/场"}});
    datas[2].update({{"pitchName", "奥森北园"}, {"contacts", "010 8437 0000"}});
    serve(uitest::Reply::json(nlohmann::json{{"status", 0}, {"msg", ""}, {"datas", datas}}.dump()));
    openLocated();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(imageName(*row("朝阳公园足球场")->collecttionButton()), Cell::kFavoritedImage);
    EXPECT_TRUE(shows(Cell::kNoPrice));
    EXPECT_TRUE(shows(Cell::kNoPhone));
    widget::writeShot(screen->view(), "nearby-pitches");
}

// Begins its tests with the prompt already up. The assertion sits in SetUp because a fatal failure
// there keeps googletest from running the test body, which would otherwise use a null prompt.
class NearbyFaceTest : public NearbyTest {
protected:
    void SetUp() override {
        NearbyTest::SetUp();
        serve(std::vector<pitchtest::Pitch>{});
        openLocated();
        ASSERT_TRUE(faceShown());
    }
};

TEST_F(NearbyFaceTest, ASuccessfulUploadClosesTheFormAndTheScreenStays) {
    uitest::tap(screen->noResultIntroBackView()->uploadButton());
    // A copy of the pointer, so the form lives on in the test after the screen has dropped its
    // own.
    auto form = screen->alphaView();
    ASSERT_TRUE(form);
    EXPECT_TRUE(bar().isHidden());
    EXPECT_DOUBLE_EQ(form->frame().y(), bar().frame().y() + bar().frame().height() / 4);
    form->addtextField1().setText("新场");
    form->addtextField3().setText("朝阳路1号");
    server().route("POST", api("api/v1/pitches/uploadPitch"), uitest::Reply::json(R"({"status":0})"));
    const auto asked = searches().size();
    uitest::tap(form->confirmButton());
    drain();
    uitest::pressAlertButton(PitchUploadForm::kSuccessButton);
    advance(1);
    EXPECT_FALSE(screen->alphaView());
    EXPECT_FALSE(bar().isHidden());
    EXPECT_TRUE(faceShown());
    // A finished upload closes the form but does not search again, so the prompt stays up.
    EXPECT_EQ(searches().size(), asked);
}

TEST_F(NearbyFaceTest, TheSupportNumberIsCopied) {
    // Other text goes in first, so that the number found afterwards must come from this tap.
    ui::Pasteboard::general().setString("别的");
    uitest::tap(screen->noResultIntroBackView()->qqButton());
    EXPECT_EQ(ui::Pasteboard::general().string(), NodataTableViewCell::supportQQ());
    EXPECT_TRUE(shows(NodataTableViewCell::supportQQ() + NoPitchPromptView::kCopiedFormat));
}

}  // namespace
