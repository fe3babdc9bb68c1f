#include "kivora/feed/TweetFindController.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <nlohmann/json.hpp>

#include "kit/DeviceData.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInLocationManager.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/TweetFindView.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "kivora/team/TeamViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Pasteboard.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

using nlohmann::json;
using C = TweetFindController;

namespace {

// The elements differ by id and by the name made from it: {5, 6} gives 队5 and 队6. They carry no
// coordinates.
json teamsJson(std::initializer_list<std::int64_t> ids) {
    json datas = json::array();
    for (auto id : ids) datas.push_back({{"teamId", id}, {"teamName", "队" + std::to_string(id)}, {"pitchName", "场"}});
    return datas;
}
// Status 1 is accepted here, and so is the 0 in some of the pitch replies below; -1 is what the
// tests use for a refusal.
uitest::Reply listOf(const json& datas) { return uitest::Reply::json(json{{"status", 1}, {"datas", datas}}.dump()); }

// The name is fixed because the tests compare nothing but the phone numbers; an empty vector makes
// a contact without any.
kit::Person person(std::vector<std::string> phones) {
    kit::Person p;
    p.firstName = "张";
    p.lastName = "三";
    p.phoneNumbers = std::move(phones);
    return p;
}

}  // namespace

class NearbySearchPageTest : public PitchScreenTest {
protected:
    // The base class comes first because signIn() and server() belong to it. The team and user
    // lists start out empty, so a test routes just those it needs filled. The pitch list gets no
    // route here; tests that need pitches call serve() before opening the page. Contacts access is
    // granted, so a tap on the contacts list asks no question unless a test changes that.
    void SetUp() override {
        PitchScreenTest::SetUp();
        signIn();
        server().setDefaultReply(uitest::Reply::json("{}"));
        kit::DeviceData::setContactsAuthorization(kit::Authorization::Authorized);
        for (const char* p : {C::kAllTeamPath, C::kAllUserPath}) server().route("GET", api(p), listOf(json::array()));
        for (const char* p : {C::kPhoneTeamPath, C::kPhoneUserPath})
            server().route("POST", api(p), listOf(json::array()));
    }
    // The page is released before the base class tears down the surroundings it was using.
    void TearDown() override {
        page.reset();
        PitchScreenTest::TearDown();
    }
    // The value of switchone has to be in place before the push, because it picks the state the
    // page starts in: 0 is pitches waiting for a fix, 1 is teams, 2 is the players' contacts list.
    void open(double switchone = 0) {
        page = ui::make<C>();
        page->switchone = switchone;
        push(page);
        settle();
    }
    // Several turns, because work done in one turn of the run loop can post more for the next; a
    // single drain would stop halfway through such a chain.
    void settle() {
        for (int turn = 0; turn < 4; ++turn) drain();
    }
    // A fix is handed over in the test, so a page opened on pitches stays without a search until
    // this is called.
    void deliver(double lat, double lon) {
        kit::StandInLocationManager::deliver(kit::Location::at(lat, lon));
        settle();
    }
    // Waits until `n` search replies have been handled.
    bool handled(std::size_t n) {
        // The count runs from the page's creation and includes failed and outdated replies. The
        // comma expression settles once the count is reached and then yields true; when the wait
        // runs out, && skips the settling and the result is false.
        return runUntil([&] { return page->repliesHandled() >= n; }) && (settle(), true);
    }
    // A failed ASSERT leaves the helper and not the test that called it; it also needs a void
    // function, which is why these helpers return nothing.
    void openLocated() {
        open();
        deliver(39.9, 116.4);
        ASSERT_TRUE(handled(1));
    }
    // The count is read before the control is triggered, so the wait is for one further reply
    // however many came before. A failed reply counts too, which lets tests use this for dropped
    // requests.
    void loadMore() {
        const auto before = page->repliesHandled();
        page->searchState().pullUpControl()->beginRefreshing();
        ASSERT_TRUE(handled(before + 1));
    }
    // Goes through the return key of the search field, so the text in the field is sent as the
    // keyword and the list starts over.
    void refresh() {
        const auto before = page->repliesHandled();
        uitest::pressReturn(page->searchba()->searchField());
        ASSERT_TRUE(handled(before + 1));
    }
    // The event is sent by hand after the index is set, as a user's tap would do. The wait expects
    // the change of segment to bring one reply.
    void choose(int segment) {
        const auto before = page->repliesHandled();
        page->switchdiffent()->setSelectedSegmentIndex(segment);
        page->switchdiffent()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        ASSERT_TRUE(handled(before + 1));
    }
    // Does not wait for a reply, unlike the helpers above; the caller follows with handled() and
    // the total it expects.
    void tapSubList(ui::Button& button) {
        button.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        settle();
    }
    std::vector<uitest::RecordedRequest> sent(const char* path) { return requestsTo(path); }
    bool controlsEnabled() {
        return page->switchdiffent()->isEnabled() && page->butten1().isEnabled() && page->butten2().isEnabled();
    }
    int rows() { return page->tabev()->numberOfRowsInSection(0); }
    // The panel must exist, be attached and hold the text while the table is out of the view. The
    // order of the checks keeps the null pointer from being followed before a panel has been made.
    bool panelShows(const std::string& text) {
        return page->tableHasRemoved() && page->noResultIntroBackView() && page->noResultIntroBackView()->superview() &&
               uitest::find(*page->noResultIntroBackView(), text);
    }
    // Each id is followed by a space, the last one too, so the expected strings end in one: "2 1
    // ".
    std::string pitchOrder() {
        std::string order;
        for (const auto& p : page->pitches()) order += std::to_string(p->pitchId) + " ";
        return order;
    }

    std::shared_ptr<C> page;
};

TEST_F(NearbySearchPageTest, WaitsForAUsableFixThenPagesByTwenty) {
    serve(pageOf(1, 20));
    open();
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{C::kAnalyticsPage});
    EXPECT_TRUE(page->progressHud()->isShowing());
    EXPECT_FALSE(controlsEnabled());
    // A fix at 0, 0 counts as no position: no request goes out, the first load is still due and
    // the location service keeps running.
    deliver(0, 0);
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(page->firstTimeLoad());
    EXPECT_TRUE(page->locService()->isRunning());

    // The first usable fix starts the search and stops the service. Both coordinates travel with
    // six decimals.
    deliver(39.95, 116.45);
    ASSERT_TRUE(handled(1));
    EXPECT_FALSE(page->progressHud()->isShowing());
    EXPECT_FALSE(page->locService()->isRunning());
    ASSERT_EQ(searches().size(), 1u);
    const auto first = searches().front();
    EXPECT_EQ(first.queryValue("keyword"), "");
    EXPECT_EQ(first.queryValue("start"), "0");
    EXPECT_EQ(first.queryValue("count"), "20");
    EXPECT_EQ(first.queryValue("lat"), "39.950000");
    EXPECT_EQ(first.queryValue("lon"), "116.450000");
    EXPECT_EQ(rows(), 20);
    EXPECT_TRUE(controlsEnabled());

    serve(pageOf(21, 20));
    loadMore();
    serve(pageOf(41, 20));
    loadMore();
    // An empty further page is the end of the list and not an empty result: the 60 rows stay and
    // the panel is not shown.
    serve(std::vector<pitchtest::Pitch>{});
    loadMore();
    std::vector<std::string> starts;
    for (const auto& r : searches()) starts.push_back(r.queryValue("start"));
    EXPECT_EQ(starts, (std::vector<std::string>{"0", "20", "40", "60"}));
    EXPECT_EQ(rows(), 60);
    EXPECT_FALSE(page->tableHasRemoved());

    // A failed load-more gives its page back: the next asks the same start.
    serve(uitest::Reply::dropped());
    // The empty page at 60 still counted as a page, so this request asks for 80. It fails, and the
    // next one asks for 80 again; without the step back it would ask for 100.
    loadMore();
    serve(pageOf(61, 1));
    loadMore();
    starts.clear();
    for (const auto& r : searches()) starts.push_back(r.queryValue("start"));
    EXPECT_EQ(std::vector<std::string>(starts.end() - 2, starts.end()), (std::vector<std::string>{"80", "80"}));
    EXPECT_EQ(rows(), 61);
    widget::writeShot(page->view(), "nearby-search-pitches");
}

TEST_F(NearbySearchPageTest, EveryPitchPageSortsTheWholeListAndAPositionlessPitchGoesLast) {
    // The pairs are id and distance, so pitch 2 at 3 comes before pitch 1 at 5 although the server
    // sent it second.
    serve(pitchtest::northOfOrigin({{1, 5}, {2, 3}}));
    openLocated();
    EXPECT_EQ(pitchOrder(), "2 1 ");
    json datas = json::array();
    for (const auto& p : pitchtest::northOfOrigin({{3, 1}, {4, 4}})) datas.push_back(pitchtest::pitchJson(p));
    datas.push_back(pitchtest::pitchJson(pitchtest::northOfOrigin({{5, 0.5}})[0]));
    // At 0.5 this pitch would be the nearest of all. With text for a latitude it stays in the list
    // but has no distance to sort by.
    datas.back()["latitude"] = "north";
    datas.push_back(42);  // no object: skipped
    serve(uitest::Reply::json(json{{"status", 0}, {"datas", datas}}.dump()));
    loadMore();
    // Sorted over both pages the distances are 1, 3, 4 and 5, which gives 3 2 4 1. Sorting the
    // second page alone would leave 2 1 in front. Those four ids take eight characters, so pitch 5
    // is what remains at the end.
    EXPECT_EQ(pitchOrder().substr(0, 8), "3 2 4 1 ");
    EXPECT_EQ(page->pitches().size(), 5u);
}

TEST_F(NearbySearchPageTest, BadRepliesKeepTheListAndAnEmptyRefreshShowsItsPanel) {
    serve(pageOf(1, 3));
    openLocated();
    struct Case {
        const char* what;
        uitest::Reply reply;
    };
    // The last case has a body that would be a good empty list, so the HTTP status alone makes it
    // a failure.
    const std::vector<Case> cases = {
        {"not JSON", uitest::Reply::json("<html>")},
        {"datas a text", uitest::Reply::json(R"({"status":1,"datas":"none"})")},
        {"status 500", uitest::Reply::json(R"({"status":1,"datas":[]})", 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.reply);
        // A failed further page must leave the page usable: the rows stay, the controls come back
        // and the pull-up control stops turning.
        loadMore();
        EXPECT_EQ(rows(), 3);
        EXPECT_TRUE(controlsEnabled());
        EXPECT_FALSE(page->searchState().pullUpControl()->isRefreshing());
    }
    // The same bad body, now on a refresh. A good refresh replaces the rows, so this shows that
    // they are not cleared before the reply has proved readable.
    serve(uitest::Reply::json("<html>"));
    refresh();
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(page->tableHasRemoved());
    EXPECT_FALSE(page->searchState().pullDownControl()->isRefreshing());
    // A refusal is a failure too: the rows stay and it is told, no panel.
    serve(uitest::Reply::json(R"({"status":-1,"msg":"请稍后再试"})"));
    refresh();
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(page->tableHasRemoved());
    EXPECT_TRUE(uitest::find(*page->view(), "请稍后再试"));
    // Only a list that is empty is "nothing here".
    serve(uitest::Reply::json(R"({"status":1,"datas":[]})"));
    refresh();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(panelShows(C::kNoPitch));
}

TEST_F(NearbySearchPageTest, AnElementThatDoesNotMapIsLeftOutAndAFailedRefreshKeepsTheRows) {
    serve(pageOf(1, 3));
    openLocated();
    // One pitch with a wrong-typed coordinate among good ones: the others show.
    json pitches = json::parse(pitchtest::listReply(pageOf(10, 3)));
    // An object cannot be read as a coordinate, so the whole element is dropped and two of three
    // remain. This differs from a latitude sent as text, which keeps its pitch in the list without
    // a position.
    pitches["datas"][1]["longtitude"] = json::object();
    serve(uitest::Reply::json(pitches.dump()));
    refresh();
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(page->tableHasRemoved());
    // A refresh that fails as a whole keeps them and says so.
    serve(uitest::Reply::json("<html>500</html>", 500));
    refresh();
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(page->loader().failed());
    EXPECT_TRUE(uitest::find(*page->view(), page->loader().failureText()));

    // A team with a wrong-typed id is left out the same way.
    json teams = teamsJson({5, 6, 7});
    teams[0]["teamId"] = json::object();
    server().route("GET", api(C::kAllTeamPath), listOf(teams));
    // The team route is set before this call because changing the segment sends the request at
    // once.
    choose(1);
    EXPECT_EQ(page->teams().size(), 2u);
}

TEST_F(NearbySearchPageTest, AFailedFirstLoadShowsTheFailureNeverTheNoPitchPanel) {
    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护"})"));
    open();
    deliver(39.9, 116.4);
    ASSERT_TRUE(handled(1));
    EXPECT_FALSE(page->tableHasRemoved());
    EXPECT_TRUE(page->loader().showsFailureFace());
    // The failure takes up a row of its own in the table, so the count is 1 although no pitch was
    // loaded. The server's message is the text of that row.
    ASSERT_EQ(rows(), 1);
    page->tabev()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(page->tabev()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeStr(), "服务器维护");
}

TEST_F(NearbySearchPageTest, EmptyRefreshesOnEachSegment) {
    serve(std::vector<pitchtest::Pitch>{});
    openLocated();
    EXPECT_TRUE(panelShows(C::kNoPitch));
    EXPECT_TRUE(panelShows(C::kWeChatPrefix + NodataTableViewCell::supportChatId()));
    EXPECT_TRUE(panelShows(C::kQQPrefix + NodataTableViewCell::supportQQ()));
    // The table is taken out of the view while the panel stands in for it.
    EXPECT_FALSE(page->tabev()->superview());
    // The panel has faded in from 125 to its place at 85.
    advance(0.6);
    settle();
    EXPECT_DOUBLE_EQ(page->noResultIntroBackView()->alpha(), 1);
    EXPECT_EQ(page->noResultIntroBackView()->frame(), (ui::Rect{0, 85, page->view()->bounds().width(), 120}));
    widget::writeShot(page->view(), "nearby-search-no-pitch");

    // A tap on a support id copies it; only the id is underlined and coloured.
    auto* qq = uitest::find(*page->noResultIntroBackView(), C::kQQPrefix + NodataTableViewCell::supportQQ());
    ASSERT_TRUE(qq);
    auto* qqLabel = dynamic_cast<ui::Label*>(qq);
    ASSERT_TRUE(qqLabel);
    const ui::AttributedString shown = qqLabel->attributedText();
    // The attributes are indexed in UTF-16 units, while the size of a std::string counts bytes. A
    // character such as 队 is three bytes but one unit, so a byte count would point too far into
    // the text. Index 0 lies in the prefix, and index prefixLength is the first character of the
    // id.
    const auto prefixLength = icu::UnicodeString::fromUTF8(C::kQQPrefix).length();
    EXPECT_FALSE(shown.attributesAt(0).underline.value_or(false));
    EXPECT_TRUE(shown.attributesAt(std::size_t(prefixLength)).underline.value_or(false));
    EXPECT_EQ(shown.attributesAt(std::size_t(prefixLength)).color, ui::Color::rgb(108, 204, 230));
    uitest::tap(*qq);
    settle();
    // The id is copied without the prefix that stands before it on the label.
    EXPECT_EQ(ui::Pasteboard::general().string(), NodataTableViewCell::supportQQ());
    EXPECT_TRUE(uitest::find(*page->view(), NodataTableViewCell::supportQQ() + " 已复制到剪切版"));

    choose(1);
    EXPECT_TRUE(panelShows(C::kNoTeam));
    EXPECT_EQ(page->searchba()->placeholder(), "搜索附近球队");
    // An empty player list has no panel. The table, removed for the two earlier segments, must
    // come back with no rows.
    choose(2);
    EXPECT_FALSE(page->tableHasRemoved());
    EXPECT_TRUE(page->tabev()->superview());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(page->searchba()->placeholder(), "搜索附近的球员");
}

TEST_F(NearbySearchPageTest, ALatePitchPageNeverFillsTheTeamList) {
    serve(pageOf(1, 2));
    openLocated();
    auto slow = uitest::Reply::json(pitchtest::listReply(pageOf(10, 3)));
    // The delay keeps the pitch reply under way while the segment changes, so it arrives when the
    // page is showing teams.
    slow.delay = std::chrono::milliseconds(300);
    serve(slow);
    const auto before = page->repliesHandled();
    // Sent directly because refresh() would wait for the reply that has to be late.
    uitest::pressReturn(page->searchba()->searchField());  // its reply is held back
    settle();
    ASSERT_EQ(page->repliesHandled(), before);
    server().route("GET", api(C::kAllTeamPath), listOf(teamsJson({5, 6})));
    page->switchdiffent()->setSelectedSegmentIndex(1);
    page->switchdiffent()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    // Both replies are waited for, the teams and the outdated pitches. With before + 1 the checks
    // could run while the late page was still to come and would prove nothing.
    ASSERT_TRUE(handled(before + 2));
    EXPECT_TRUE(page->pitches().empty());
    EXPECT_EQ(page->teams().size(), 2u);
    EXPECT_EQ(rows(), 2);
}

TEST_F(NearbySearchPageTest, KeywordsArriveAsTyped) {
    serve(pageOf(1, 2));
    openLocated();
    // These keywords break when escaping is missing or done twice: & and = would split the query,
    // %25 would turn into a plain percent sign, and the emoji need several bytes per character.
    // The last one shows that a long keyword is not cut.
    for (const std::string& keyword : std::vector<std::string>{"球 场&", "a=b%25c", "⚽️🏟", std::string(300, 'x')}) {
        SCOPED_TRACE(keyword.substr(0, 10));
        page->searchba()->setText(keyword);
        refresh();
        EXPECT_EQ(searches().back().queryValue("keyword"), keyword);
        EXPECT_EQ(page->searchText(), keyword);
    }
    choose(1);
    page->searchba()->setText("球 场&");
    refresh();
    EXPECT_EQ(sent(C::kAllTeamPath).back().queryValue("keyword"), "球 场&");
    EXPECT_EQ(sent(C::kAllTeamPath).back().queryValue("userId"), "13");
}

TEST_F(NearbySearchPageTest, TheContactsListSendsTheBareMobileNumbers) {
    // Six numbers go in and four come out. Spaces, brackets and dashes are removed, three of the
    // four spellings of the mobile number are sent, and the landline is left out. Repeated numbers
    // are kept, and the contact without numbers adds no empty part between the separators.
    kit::DeviceData::setPeople({person({"138 0013 8000", "(138)0013-8000"}), person({}),
                                person({"138\u00a00013\u00a08000", "+86 138 0013 8000", "010-12345678", "1981"})});
    serve(pageOf(1, 2));
    openLocated();
    choose(1);
    tapSubList(page->butten2());
    // Three replies by now: the pitches on opening, the full team list on changing the segment,
    // then the contacts list.
    ASSERT_TRUE(handled(3));
    ASSERT_EQ(sent(C::kPhoneTeamPath).size(), 1u);
    const auto request = sent(C::kPhoneTeamPath).back();
    EXPECT_EQ(request.formValue("phoneList"), "13800138000|13800138000|13800138000|1981");
    EXPECT_EQ(request.formValue("start"), "0");
    EXPECT_EQ(request.formValue("latitude"), "39.900000");
    EXPECT_EQ(page->unmbe(), 1);
    EXPECT_TRUE(page->butten2().isSelected());

    // The contacts are read anew for the further page. With no mobile number left the request is
    // still sent, with an empty phoneList and the start moved on to 20.
    kit::DeviceData::setPeople({person({"010-12345678"})});
    loadMore();
    EXPECT_EQ(sent(C::kPhoneTeamPath).back().formValue("phoneList"), "");
    EXPECT_EQ(sent(C::kPhoneTeamPath).back().formValue("start"), "20");
}

TEST_F(NearbySearchPageTest, TheSubListCodeOutlivesASegmentChange) {
    serve(pageOf(1, 2));
    openLocated();
    choose(1);
    tapSubList(page->butten2());
    ASSERT_TRUE(handled(3));
    const auto users = sent(C::kAllUserPath).size();
    // The code is still 1 from the teams' contacts list. That value belongs to teams, so the
    // players segment loads its full list and selects butten1.
    choose(2);
    EXPECT_EQ(sent(C::kAllUserPath).size(), users + 1);
    EXPECT_TRUE(sent(C::kPhoneUserPath).empty());
    settle();
    EXPECT_TRUE(page->butten1().isSelected());
    const auto teams = sent(C::kPhoneTeamPath).size();
    // Back on teams the kept code applies again, so the contacts list is loaded without a tap on
    // butten2.
    choose(1);
    EXPECT_EQ(sent(C::kPhoneTeamPath).size(), teams + 1);
}

TEST_F(NearbySearchPageTest, AllIsSelectedOnTheNextTurnAndContactsAtOnce) {
    open(1);
    ASSERT_TRUE(handled(1));
    // The taps are sent directly instead of through tapSubList(), whose settling would turn the
    // run loop and hide the state in between.
    page->butten2().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_TRUE(page->butten2().isSelected());
    EXPECT_FALSE(page->butten1().isSelected());
    ASSERT_TRUE(handled(2));
    page->butten1().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_TRUE(page->butten2().isSelected());
    // One turn moves the selection over to butten1. Until then butten2 is still the selected one,
    // although the tap has been made.
    drain();
    EXPECT_TRUE(page->butten1().isSelected());
    EXPECT_FALSE(page->butten2().isSelected());
    ASSERT_TRUE(handled(3));
    EXPECT_EQ(page->unmbe(), 3);
}

TEST_F(NearbySearchPageTest, ContactsAccessDecidesTheSubList) {
    struct Case {
        const char* what;
        kit::Authorization status;
        kit::Authorization answer;
        bool alert;
        const char* path;  // the list loaded afterwards; nullptr for none
        double unmbe;
    };
    // After a denial or a refused question the page falls back to the full list and code 3.
    // Restricted access brings neither an alert nor a request, and code 1 stays with an empty
    // list. The answer matters where the status is NotDetermined.
    const Case cases[] = {
        {"denied", kit::Authorization::Denied, kit::Authorization::Denied, true, C::kAllTeamPath, 3},
        {"granted", kit::Authorization::NotDetermined, kit::Authorization::Authorized, false, C::kPhoneTeamPath, 1},
        {"refused", kit::Authorization::NotDetermined, kit::Authorization::Denied, false, C::kAllTeamPath, 3},
        {"restricted", kit::Authorization::Restricted, kit::Authorization::Restricted, false, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::DeviceData::setContactsAuthorization(c.status);
        kit::DeviceData::setContactsAnswer(c.answer);
        // One team is served so that there is a row whose disappearance can be seen after the tap.
        server().route("GET", api(C::kAllTeamPath), listOf(teamsJson({5})));
        open(1);
        ASSERT_TRUE(handled(1));
        ASSERT_EQ(rows(), 1);
        const auto all = sent(C::kAllTeamPath).size();
        const auto phones = sent(C::kPhoneTeamPath).size();
        // Emptied at once: read before the run loop turns, since the refused question's answer
        // loads the other list again and its reply may land within the settling.
        page->butten2().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        EXPECT_EQ(rows(), 0);
        settle();
        if (c.alert) {
            ASSERT_TRUE(uitest::visibleAlert());
            EXPECT_EQ(uitest::visibleAlertMessage(), C::kDeniedMessage);
            EXPECT_TRUE(uitest::pressAlertButton(C::kDeniedButton));
        }
        if (c.path) {
            ASSERT_TRUE(handled(2));
            // The two increases add up to 1, so one list was loaded and not both; the next check
            // tells which one.
            EXPECT_EQ(sent(C::kAllTeamPath).size() - all + sent(C::kPhoneTeamPath).size() - phones, 1u);
            EXPECT_EQ(requestsTo(c.path).back().path, api(c.path));
        } else {
            settle();
            // The one reply is that of the first load, so the tap led to no further request.
            EXPECT_EQ(page->repliesHandled(), 1u);
            EXPECT_EQ(rows(), 0);
        }
        EXPECT_EQ(page->unmbe(), c.unmbe);
        // Each case opens a page of its own, which is why handled() can count from 1 again in the
        // next round.
        uitest::pop(nav());
        settle();
        page.reset();
    }
}

TEST_F(NearbySearchPageTest, TheStarAddsOrRemovesAndAFailureKeepsIt) {
    json datas = json::array();
    for (const auto& p : pitchtest::northOfOrigin({{7, 1}, {8, 2}})) datas.push_back(pitchtest::pitchJson(p));
    // Pitch 7 starts out as a favourite and pitch 8 does not, so the same button has to send
    // DELETE for one and PUT for the other.
    datas[0]["isFavorite"] = true;
    serve(uitest::Reply::json(json{{"status", 0}, {"datas", datas}}.dump()));
    openLocated();
    struct Case {
        const char* what;
        int row;
        const char* method;
        uitest::Reply reply;
        const char* toast;
        bool favourite;
    };
    // The order of the cases matters. The first one takes pitch 7 off the favourites, so the third
    // tap on the same row is an attempt to add it, and the refusal must leave it off.
    const std::vector<Case> cases = {
        {"on a favourite", 0, "DELETE", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kUncollected, false},
        {"on another", 1, "PUT", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kCollected, true},
        {"refused", 0, "PUT", uitest::Reply::json(R"({"status":-1,"msg":"收藏已满"})"), "收藏已满", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pitch = page->pitches()[static_cast<std::size_t>(c.row)];
        const std::string path = "apis/user/favoritePitches/" + std::to_string(pitch->pitchId);
        server().route(c.method, api(path), c.reply);
        // The first and third cases use the path of pitch 7, so requests are counted from here and
        // not from zero.
        const auto before = requestsTo(path).size();
        auto cell = std::dynamic_pointer_cast<TweetFind1ViewCell>(
            page->tabev()->cellForRowAtIndexPath({0, c.row}));
        ASSERT_TRUE(cell);
        uitest::tap(*cell->collecttionButton());
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page->view(), c.toast) != nullptr; }));
        ASSERT_EQ(requestsTo(path).size(), before + 1);
        EXPECT_EQ(requestsTo(path).back().method, c.method);
        EXPECT_EQ(pitch->isFavorite, c.favourite);
        advance(3);
    }
}

TEST_F(NearbySearchPageTest, OpenedOnTeamsLoadsAtOnceAndAPitchRowOpensItsMap) {
    server().route("GET", api(C::kAllTeamPath), listOf(teamsJson({5, 6})));
    open(1);
    // No fix has been delivered: teams load without one, and the location service is not started.
    ASSERT_TRUE(handled(1));
    EXPECT_FALSE(page->firstTimeLoad());
    EXPECT_FALSE(page->locService()->isRunning());
    EXPECT_EQ(sent(C::kAllTeamPath).back().queryValue("start"), "0");
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(page->butten1().isSelected());
    widget::writeShot(page->view(), "nearby-search-teams");
    uitest::ListDriver::selectRow(*page->tabev(), {0, 0});
    advance(1);
    auto* team = dynamic_cast<TeamViewController*>(nav().topViewController());
    ASSERT_TRUE(team);
    // The id was a number in the reply and is handed on as text.
    EXPECT_EQ(team->teamID, "5");
    uitest::pop(nav());
    settle();

    serve(pageOf(3, 2));
    // The pitches load although no position ever came. The wait for a fix belongs to the first
    // load, and the teams have already used that up.
    choose(0);
    auto cell = std::dynamic_pointer_cast<TweetFind1ViewCell>(page->tabev()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell && cell->mapButton());
    cell->mapButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    advance(1);
    auto* map = dynamic_cast<FindFieldMapViewController*>(nav().topViewController());
    ASSERT_TRUE(map);
    // Compares pointers, so the map has to receive the very object in the list and not an equal
    // one.
    EXPECT_EQ(map->modelPitch, page->pitches()[0]);
}

TEST_F(NearbySearchPageTest, BackFromThePlayersContactsReturnsToTheSecondScreen) {
    auto second = ui::make<BaseViewController>();
    push(second);
    // This screen lies between the target and the page, so going back a single step would end here
    // and fail the test.
    push(ui::make<BaseViewController>());
    open(2);
    ASSERT_TRUE(handled(1));
    EXPECT_EQ(sent(C::kPhoneUserPath).size(), 1u);
    EXPECT_EQ(page->unmbe(), 2);
    EXPECT_TRUE(page->butten2().isSelected());
    page->backClick();
    ASSERT_TRUE(advanceUntil([&] { return nav().topViewController() == second.get(); }));
}
