// The loading contract, played against every list and loading screen on the list loader: the same
// hostile replies and orders for each, one row per screen. For each: no row twice, none skipped,
// the "nothing here" face only after an empty success, the failure text after every failure, and
// the rows shown kept. The screens that load one record have theirs: the failure face in place of
// a blank or zeroed page, asked again from it, and a failed reload that keeps the record.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/DeviceData.h"
#include "kit/RefreshControl.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/app/dressesBookViewController.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/feed/KivoraNewsViewController.h"
#include "kivora/feed/TweetDetailController.h"
#include "kivora/feed/TweetFindController.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFinanceViewController.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/match/HistoryMatchViewController.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamViewController.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/pitch/FootBallFieldViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/KivoraFeildSearchViewController.h"
#include "kivora/pitch/MainPlaceController.h"
#include "kivora/pitch/PersonCollectionsViewController.h"
#include "kivora/pitch/searchViewController.h"
#include "kivora/player/ChampionshipViewController.h"
#include "kivora/player/KivoraChamptionManager.h"
#include "kivora/player/MatchViewController.h"
#include "kivora/player/MyAttentionViewController.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/team/devideGroupViewController.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using Ids = std::vector<std::int64_t>;

// One screen: where its list comes from, how its rows read, how a person pulls it, its faces.
struct Screen {
    // Turned into the gtest case name by the naming lambda at INSTANTIATE, which keeps only ASCII
    // letters and digits and adds the row's index.
    const char* name;
    // Method and path together pick the route on the fake server. The query is not part of the
    // route, so a test changes the reply between two pulls by serving again.
    const char* method;
    const char* path;
    // The success value of "status" differs by screen: some rows have 0, others 1. The refusals in
    // the tests use -1, which no row here counts as good.
    json envelope;         // a good reply without its list
    const char* listKey;   // where the list sits in it
    const char* idKey;     // the field that numbers a row
    const char* nameKey;   // a text field of a row
    // A page size alone does not bring a row into the paging tests: pages() wants both pull
    // controls as well, and some rows give a size without them.
    int pageSize;          // 0: the screen does not page
    const char* emptyText; // its "nothing here" text; nullptr when it has none
    // Handed to the loader as the text to fall back on; the loader's own failureText() decides
    // what the tests then look for.
    const char* failureText;  // its own failure text; nullptr for the loader's
    // Makes a new screen on each call. The failed-first-load test needs this, since it opens one
    // screen per kind of failure.
    std::function<std::shared_ptr<ui::ViewController>()> make;
    std::function<const ListLoader&(ui::ViewController&)> loader;
    // Read from the rows the screen holds and not from the loader, in their order and with repeats
    // kept, so that a row shown twice or left out changes the result.
    std::function<Ids(ui::ViewController&)> ids;
    // Pull-down and pull-up as a person makes them; none for a screen whose loads block.
    std::function<kit::RefreshControl*(ui::ViewController&)> header, footer;
    // What the screen waits for before its first load, once it is shown (a position).
    std::function<void(ui::ViewController&)> arrive = nullptr;
    // Fields every row of the list carries besides its id and name (a start time, a type).
    json rowFields = json::object();
};

// Gets the concrete screen out of the base reference the table's lambdas receive. The cast is to a
// reference, so a row whose lambdas name another class than its `make` throws std::bad_cast
// instead of reading the wrong object.
template <class S>
S& as(ui::ViewController& vc) {
    return dynamic_cast<S&>(vc);
}

// Rows is deduced from the first argument alone, because a nested name such as Rows::value_type
// cannot be deduced. The id function must therefore fit that list's exact element type, and a
// mismatch fails to compile. Order and repeats are kept.
template <class Rows>
Ids idsOf(const Rows& rows, std::int64_t (*id)(const typename Rows::value_type&)) {
    Ids out;
    for (const auto& r : rows) out.push_back(id(r));
    return out;
}

std::int64_t championshipId(const std::shared_ptr<ModelChampionship>& c) { return c->championshipId; }
std::int64_t pitchId(const std::shared_ptr<ModelPitch>& p) { return p->pitchId; }
std::int64_t teamId(const std::shared_ptr<ModelSearchTeamInfo>& t) { return t->teamId; }
std::int64_t attentionTeamId(const MyAttentionTeamModel& t) { return t.teamId; }
std::int64_t membershipTeamId(const std::shared_ptr<ModelTeamMembers>& m) { return m->teamMembersTeamId; }
std::int64_t attentionPlayerId(const MyAttentionPlayerModel& p) { return p.usersId; }
// The finance units keep their id as optional text. An absent or empty one reads as -1, a number
// no served row has, so it shows up as a mismatch and not as a missing row. std::stoll throws on
// text that does not start with a number.
std::int64_t numberIn(const std::optional<std::string>& text) {
    return text && !text->empty() ? std::stoll(*text) : -1;
}
// Reads the past schedule only, from the manager's historyScheduleList(), which is the list the
// "team schedule, past" row is about.
Ids pastMatchIds(const KivoraMatchManager& m) {
    Ids out;
    for (const auto& match : m.historyScheduleList().matches()) out.push_back(match->matchId);
    return out;
}
// The manager gives its fees by count and index rather than as a container, so idsOf does not fit
// and the loop asks for them one at a time.
Ids myFeeIds(const KivoraFinanceManager& m) {
    Ids out;
    for (std::int64_t i = 0; i < m.getMyFinanceUnitCount(); ++i) out.push_back(numberIn(m.getMyFianceUnitAtIndex(i)->financeUnitId));
    return out;
}
Ids teamUnitIds(const KivoraFinanceManager& m) {
    Ids out;
    for (const auto& unit : m.teamFinanceList()) out.push_back(numberIn(unit->financeUnitId));
    return out;
}

std::int64_t postId(const std::shared_ptr<NewsModel>& p) { return p->tId; }
std::int64_t commentId(const std::shared_ptr<ModelTweetComment>& c) { return c->tweetCommentId; }
std::int64_t groupId(const std::shared_ptr<groupModel>& g) { return g->groupId; }
std::int64_t friendId(const std::shared_ptr<dressesBookModel>& p) { return p->usersId; }
// A row is a variant, and only some of its alternatives need have a teamId. The lambda is generic,
// so the requires test picks a branch for each alternative at compile time. One without the field
// gives 0, which no served team has, so a row of another kind in the list makes the comparison
// fail instead of going unseen.
std::int64_t nearbyId(const FindTeamListModel::Row& row) {
    return std::visit([](const auto& e) -> std::int64_t {
        if constexpr (requires { e.teamId; })
            return static_cast<std::int64_t>(e.teamId);
        else
            return 0;
    }, row);
}

// The table is built on the first call and kept. Its entries are filled by position, so one that
// needs rowFields must first write nullptr for arrive, as the team schedule and 队费 do. A nullptr
// emptyText drops only the check for the words on screen; the loader's showsEmptyFace() is still
// checked.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"championship tabs", "GET", ChampionshipViewController::kListPath, {{"status", 1}}, "datas", "championshipId",
         "championshipName", ChampionshipViewController::kPageSize, nullptr, nullptr,
         [] { return ui::make<ChampionshipViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<ChampionshipViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<ChampionshipViewController>(vc).wrappersChampionship(), championshipId); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return &as<ChampionshipViewController>(vc).pullDownControl(); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return &as<ChampionshipViewController>(vc).pullUpControl(); }},
        {"championships page", "GET", MatchViewController::kListPath, {{"status", 1}}, "datas", "championshipId",
         "championshipName", MatchViewController::kPageSize, nullptr, MatchViewController::kSlowNetwork,
         [] { return ui::make<MatchViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<MatchViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<MatchViewController>(vc).championShipArr(), championshipId); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return &as<MatchViewController>(vc).pullDownControl(); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return &as<MatchViewController>(vc).pullUpControl(); }},
        {"pick-up pitch picker", "GET", searchViewController::kSearch, {{"status", 0}}, "datas", "pitchId", "pitchName",
         searchViewController::kPageSize, nullptr, nullptr, [] { return ui::make<searchViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<searchViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<searchViewController>(vc).pitchchange1array, pitchId); },
         [](ui::ViewController& vc) { return as<searchViewController>(vc).header(); },
         [](ui::ViewController& vc) { return as<searchViewController>(vc).footer(); }},
        {"nearby search, teams", "GET", TweetFindController::kAllTeamPath, {{"status", 1}}, "datas", "teamId", "teamName",
         TweetFindController::kPageSize, nullptr, nullptr,
         [] {
             // Set between making the page and pushing it, so the choice is in place when open()
             // shows the page and waits for its first reply.
             auto page = ui::make<TweetFindController>();
             page->switchone = 1;
             return page;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<TweetFindController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<TweetFindController>(vc).teams(), teamId); },
         [](ui::ViewController& vc) -> kit::RefreshControl* {
             // The screen keeps hold of the control and the table passes on a bare pointer, so it
             // is good only while the screen lives. pull() fails the test if it is null.
             return as<TweetFindController>(vc).searchState().pullDownControl().get();
         },
         [](ui::ViewController& vc) -> kit::RefreshControl* {
             return as<TweetFindController>(vc).searchState().pullUpControl().get();
         }},
        {"发现球队", "POST", "apis/discover/discoverTeam", {{"status", 1}, {"listRecommend", json::array()}}, "listNearBy",
         "teamId", "teamName", 0, "亲，附近没有球队哦~~", nullptr, [] { return ui::make<FootBallTeamViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<FootBallTeamViewController>(vc).discoverLoader(); },
         [](ui::ViewController& vc) { return idsOf(as<FootBallTeamViewController>(vc).dataMarr(), nearbyId); }, nullptr,
         nullptr},
        {"我的关注, teams", "GET", "apis/discover/getFollwedTeams", {{"status", 1}}, "datas", "teamId", "teamName", 0,
         MyAttentionViewController::kNoTeams, nullptr, [] { return ui::make<MyAttentionViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& {
             // This controller has a loader for each tab. Three rows of the table make the same
             // screen and differ in the tab they read and the path they route; a tab whose path is
             // not routed gets the fixture's default reply.
             return as<MyAttentionViewController>(vc).loader(MyAttentionViewController::Teams);
         },
         [](ui::ViewController& vc) { return idsOf(as<MyAttentionViewController>(vc).attentionTeams(), attentionTeamId); },
         nullptr, nullptr},
        {"我的关注, players", "GET", "apis/discover/getFollwedUsers", {{"status", 1}}, "datas", "usersId", "userName", 0,
         MyAttentionViewController::kNoPlayers, nullptr, [] { return ui::make<MyAttentionViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& {
             return as<MyAttentionViewController>(vc).loader(MyAttentionViewController::Players);
         },
         [](ui::ViewController& vc) {
             return idsOf(as<MyAttentionViewController>(vc).attentionPlayers(), attentionPlayerId);
         },
         nullptr, nullptr},
        // kivora/pitch
        {"球场", "GET", FootBallFieldViewController::kListPath, {{"status", 0}}, "datas", "pitchId", "pitchName",
         FootBallFieldViewController::kPageSize, nullptr, nullptr, [] { return ui::make<FootBallFieldViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<FootBallFieldViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<FootBallFieldViewController>(vc).pitchArr(), pitchId); },
         [](ui::ViewController& vc) -> kit::RefreshControl* {
             return as<FootBallFieldViewController>(vc).pullDownControl().get();
         },
         [](ui::ViewController& vc) -> kit::RefreshControl* {
             return as<FootBallFieldViewController>(vc).pullUpControl().get();
         }},
        {"我的球场", "GET", "apis/footballHookUp/getByUserId", {{"status", 0}}, "pitches", "pitchId", "pitchName", 0,
         PersonCollectionsViewController::kNoPitches, nullptr,
         [] {
             auto page = ui::make<PersonCollectionsViewController>();
             page->showtype = PersonCollectionsViewController::kShowPitches;
             return page;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<PersonCollectionsViewController>(vc).loader(); },
         [](ui::ViewController& vc) {
             // The loader belongs to the page here but the pitches are in its field manager, so
             // the two accessors of this row go to different objects. The two rows after it take
             // both from the manager.
             return idsOf(as<PersonCollectionsViewController>(vc).feildManager().searchResultList(), pitchId);
         },
         nullptr, nullptr},
        {"选择球队主场", "GET", FootBallFieldViewController::kListPath, {{"status", 0}}, "datas", "pitchId", "pitchName",
         0, nullptr, nullptr, [] { return ui::make<MainPlaceController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<MainPlaceController>(vc).feildManager().loader(); },
         [](ui::ViewController& vc) { return idsOf(as<MainPlaceController>(vc).feildManager().searchResultList(), pitchId); },
         nullptr, nullptr,
         [](ui::ViewController& vc) { as<MainPlaceController>(vc).userLocationDidFail(kit::LocationError::Denied); }},
        {"全部场地", "GET", FootBallFieldViewController::kListPath, {{"status", 0}}, "datas", "pitchId", "pitchName", 0,
         nullptr, nullptr, [] { return ui::make<KivoraFeildSearchViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& {
             return as<KivoraFeildSearchViewController>(vc).feildManager().loader();
         },
         [](ui::ViewController& vc) {
             return idsOf(as<KivoraFeildSearchViewController>(vc).feildManager().searchResultList(), pitchId);
         },
         nullptr, nullptr,
         [](ui::ViewController& vc) {
             // Stands in for the end of the wait for a position: the page is told that location is
             // denied, and open() then waits for the list. This row and 选择球队主场 are thus played
             // without a position.
             as<KivoraFeildSearchViewController>(vc).userLocationDidFail(kit::LocationError::Denied);
         }},
        // kivora/team
        {"加入/创建球队", "GET", CreatTeamController::kSearchPath, {{"status", 0}}, "datas", "teamId", "teamName",
         CreatTeamController::kPageSize, nullptr, nullptr, [] { return ui::make<CreatTeamController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<CreatTeamController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<CreatTeamController>(vc).teamarray(), teamId); },
         [](ui::ViewController& vc) { return as<CreatTeamController>(vc).pullDownControl(); },
         [](ui::ViewController& vc) { return as<CreatTeamController>(vc).pullUpControl(); }},
        {"所有球队", "GET", AllTeamViewController::kListPath, {{"status", 0}}, "datas", "teamMembersTeamId", "pitchName",
         0, nullptr, nullptr,
         [] {
             auto list = ui::make<AllTeamViewController>();
             list->userID = "42";
             return list;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<AllTeamViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<AllTeamViewController>(vc).allteamarray(), membershipTeamId); },
         nullptr, nullptr},
        // kivora/match and kivora/finance
        {"team schedule, past", "GET", "api/v1/teams/42/matches", {{"status", 1}}, "datas", "matchId",
         "matchDescription", KivoraMatchManager::kPageSize, KivoraMatchManager::kNoSchedule, nullptr,
         [] {
             // The 42 here is the one in this row's path. A request for another id would miss the
             // route and get the default empty list, so the rows expected would not come.
             auto schedule = ui::make<KivoraMyGameView>();
             schedule->requetID = "42";
             schedule->requestType = "teamId";
             return schedule;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<KivoraMyGameView>(vc).matchManager().loader(); },
         [](ui::ViewController& vc) { return pastMatchIds(as<KivoraMyGameView>(vc).matchManager()); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return as<KivoraMyGameView>(vc).refreshHeader(); },
         [](ui::ViewController& vc) -> kit::RefreshControl* { return as<KivoraMyGameView>(vc).loadMoreFooter(); },
         nullptr, {{"matchTime", "2016-03-10 08:00:00"}, {"matchType", 7}}},
        {"past-match picker", "GET", "apis/matches/getlist", {{"status", 1}}, "datas", "matchId", "teamAname",
         HistoryMatchViewController::kPageStep, HistoryMatchViewController::kNoMatch, nullptr,
         [] { return ui::make<HistoryMatchViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<HistoryMatchViewController>(vc).loader(); },
         [](ui::ViewController& vc) {
             // These elements are plain values with a matchId, not shared pointers as in most of
             // the lists, and are read with a short loop of their own.
             Ids out;
             for (const auto& m : as<HistoryMatchViewController>(vc).dataMarr()) out.push_back(m.matchId);
             return out;
         },
         nullptr, nullptr},
        {"我的支出", "GET", "api/v1/user/fees", {{"status", 1}}, "datas", "id", "fundDesc",
         KivoraFinanceManager::kPageSize, nullptr, nullptr, [] { return ui::make<KivoraMyFinanceViewController>("250"); },
         [](ui::ViewController& vc) -> const ListLoader& {
             // This row has a page size but no pull controls, so pages() is false and the paging
             // tests skip it. The same goes for the past-match picker and 队费.
             return as<KivoraMyFinanceViewController>(vc).myFinanceManager()->myFeesLoader();
         },
         [](ui::ViewController& vc) { return myFeeIds(*as<KivoraMyFinanceViewController>(vc).myFinanceManager()); },
         nullptr, nullptr},
        {"队费", "GET", "api/v1/teams/42/funds", {{"status", 1}, {"balance", "250"}}, "datas", "id", "description",
         KivoraFinanceManager::kPageSize, nullptr, nullptr,
         [] { return ui::make<KivoraTeamFinanceViewController>(false, 42); },
         [](ui::ViewController& vc) -> const ListLoader& {
             // The same loader is read by the "队费 book" row of the record table: one fetch brings
             // both the balance and the list of units, so the screen is held to both contracts.
             return as<KivoraTeamFinanceViewController>(vc).finaceManager()->teamLoader();
         },
         [](ui::ViewController& vc) { return teamUnitIds(*as<KivoraTeamFinanceViewController>(vc).finaceManager()); },
         nullptr, nullptr, nullptr, {{"date", "2016-03-05"}, {"type", 0}}},
        // kivora/player and kivora/feed: the followed championships, the personal album, the feed's 广场
        {"我的关注, championships", "GET", "apis/championship/championFollows", {{"status", 1}}, "datas", "championshipId",
         "championshipName", 0, MyAttentionViewController::kNoChampionships, nullptr,
         [] { return ui::make<MyAttentionViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& {
             return as<MyAttentionViewController>(vc).loader(MyAttentionViewController::Championships);
         },
         [](ui::ViewController& vc) {
             // The manager can still be null when the ids are read. That counts as no rows, which
             // is what the failure and empty tests expect, rather than being dereferenced.
             const auto* manager = as<MyAttentionViewController>(vc).champtionManager();
             return manager ? idsOf(manager->attentionChamptionList(), championshipId) : Ids{};
         },
         nullptr, nullptr},
        {"personal album", "GET", "apis/user/getTweets", {{"status", 1}}, "datas", "tId", "content", 0,
         PlayerAlbumViewController::kNoPersonalPosts, nullptr,
         [] {
             // The album asked for is that of user 81, while the fixture logs in user 42, so this
             // row plays the album of someone other than the logged-in user.
             auto album = ui::make<PlayerAlbumViewController>();
             album->createUserId = 81;
             return album;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<PlayerAlbumViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<PlayerAlbumViewController>(vc).newsDataArray, postId); }, nullptr,
         nullptr},
        // A photo post's comments, a team's member groups, the contacts book
        {"photo post comments", "GET", TweetDetailController::kListPath, {{"status", 0}}, "datas", "tweetCommentId",
         "tweetCommentContent", 0, nullptr, nullptr, [] { return ui::make<TweetDetailController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<TweetDetailController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<TweetDetailController>(vc).pinglunarray, commentId); }, nullptr,
         nullptr},
        {"member groups", "GET", "apis/team/group/list", {{"status", 1}, {"messageCount", 5}}, "datas", "groupId",
         "groupName", 0, nullptr, nullptr,
         [] {
             auto groups = ui::make<devideGroupViewController>();
             groups->teamID = 42;
             return groups;
         },
         [](ui::ViewController& vc) -> const ListLoader& { return as<devideGroupViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<devideGroupViewController>(vc).groups(), groupId); }, nullptr,
         nullptr},
        {"通讯录", "GET", "apis/discover/getFollwedUsers", {{"status", 1}}, "datas", "usersId", "userName", 0, nullptr,
         nullptr, [] { return ui::make<dressesBookViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<dressesBookViewController>(vc).loader(); },
         [](ui::ViewController& vc) { return idsOf(as<dressesBookViewController>(vc).dataMarr, friendId); }, nullptr,
         nullptr},
        {"feed, 广场", "GET", "apis/tweet/getlist", {{"status", 1}}, "datas", "tId", "content", 0,
         KivoraNewsViewController::kNoPosts, nullptr, [] { return ui::make<KivoraNewsViewController>(); },
         [](ui::ViewController& vc) -> const ListLoader& { return as<KivoraNewsViewController>(vc).loader(2); },
         [](ui::ViewController& vc) { return idsOf(as<KivoraNewsViewController>(vc).newsDataArray2, postId); },
         nullptr, nullptr},
    };
    return all;
}

// A logged-in user on a navigation stack, every path refused until a test routes it, and the
// screen under test let go of before the next.
template <class Row>
class ContractFixture : public ScreenTestFixture, public testing::WithParamInterface<Row> {
protected:
    // The base fixture is set up first, since the login, the server and the stack used below come
    // from it. The user is logged in, saved and handed to the app delegate before a screen is
    // made, so a screen finds the same user whichever way it looks.
    void SetUp() override {
        ScreenTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        auto user = logIn(42, "tok");
        user->save();
        app->current = user;
        // A path that no test has routed answers with an empty success. Requests a screen makes
        // besides the one under test then do not come back as failures and put a second failure
        // text on screen.
        server().setDefaultReply(uitest::Reply::json(R"({"status":1,"datas":[]})"));
        showStack();
    }
    // Undoes SetUp from the screen outwards: time moves on first, then the stack is popped without
    // animation and the queue drained, and only then is the screen let go, while the window and
    // server still exist. The saved user is cleared so the next test does not start logged in from
    // this one. The check on nav covers a SetUp that stopped before the stack was shown.
    void TearDown() override {
        advance(4);
        if (nav) nav->popToRootViewController(false);
        drain();
        screen.reset();
        ui::Application::shared().setDelegate({});
        ModelUser::clear();
        ScreenTestFixture::TearDown();
    }
    // `this->` is needed because GetParam comes from a base that depends on Row, where an
    // unqualified name would not be looked up.
    const Row& row() const { return this->GetParam(); }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    std::shared_ptr<ui::ViewController> screen;
};

class LoadingContract : public ContractFixture<Screen> {
protected:
    void SetUp() override {
        ContractFixture::SetUp();
        // Settled before a screen is made, so that one which needs the contacts permission does
        // not stop to ask for it in the middle of a load.
        kit::DeviceData::setContactsAuthorization(kit::Authorization::Authorized);
    }

    // A page of `n` rows numbered from `first`.
    json page(std::int64_t first, int n) const {
        // For the championship tabs, page(1, 2) gives {"status":1,"datas":[...]} with the ids 1
        // and 2 and the names 名1 and 名2. With n = 0 the list key is still there and holds an empty
        // array, which is what makes the reply an empty success.
        json reply = row().envelope;
        json list = json::array();
        for (int i = 0; i < n; ++i) {
            json element = {{row().idKey, first + i}, {row().nameKey, "名" + std::to_string(first + i)}};
            // Written after the id and the name, so a row field with the same key would replace
            // them. The schedule's matchTime and the funds' date come in this way.
            for (const auto& [key, value] : row().rowFields.items()) element[key] = value;
            list.push_back(std::move(element));
        }
        reply[row().listKey] = list;
        return reply;
    }
    // The delay is what lets the last two paging tests act while a load is still on its way; left
    // out, the reply has none.
    uitest::Reply pageReply(std::int64_t first, int n, std::chrono::milliseconds delay = 0ms) const {
        auto reply = uitest::Reply::json(page(first, n).dump());
        reply.delay = delay;
        return reply;
    }
    // Stands for this path until the next serve(), so repeated requests get the same body. Tests
    // rely on this: an unwanted second request for the first page would bring the same ids again
    // and show as repeats.
    void serve(uitest::Reply reply) { server().route(row().method, api(row().path), std::move(reply)); }
    // Answers a single request, which lets a pull-up and a refresh on the same path get different
    // replies.
    void serveOnce(uitest::Reply reply) { server().routeOnce(row().method, api(row().path), std::move(reply)); }

    // `arrive` comes after the push because it plays something that happens to a page already
    // shown; without it the screens that wait for a position would not start their load. The
    // function returns void because ASSERT_TRUE needs that, and a failed assert leaves only this
    // function.
    void open() {
        screen = row().make();
        push(screen);
        if (row().arrive) row().arrive(*screen);
        ASSERT_TRUE(settled(1));
    }
    const ListLoader& loader() { return row().loader(*screen); }
    // What the screen says of its last failure.
    std::string failureText() {
        // Asks the loader instead of using the row's text directly, since the loader may have
        // something else to say of its last failure. A row with nullptr passes the loader's common
        // text.
        return loader().failureText(row().failureText ? row().failureText : ListLoader::kFailureText);
    }
    Ids ids() { return row().ids(*screen); }
    // `n` replies handled and no load on the way.
    bool settled(int n) {
        // Both halves are needed: the count alone could be met while a further load is running,
        // and "not loading" alone is also true before the first load has begun. The count adds up
        // over the life of the loader, so later waits use the count so far plus one.
        return waitForReply([&] { return loader().replies() >= n && !loader().loading(); });
    }
    void pull(kit::RefreshControl* control) {
        ASSERT_TRUE(control);
        // Taken before the control is started, because the reply may already be handled during
        // drain(). Read later, it would include that reply and the wait would be for one that does
        // not come.
        const int before = loader().replies();
        control->beginRefreshing();
        drain();
        ASSERT_TRUE(settled(before + 1));
    }
    bool shows(const std::string& text) {
        // The layout is brought up to date first, so that the search meets the views for the
        // present rows and faces and not those of the last pass.
        window->layoutIfNeeded();
        return uitest::find(*window, text) != nullptr;
    }
    // range(1, 3) is 1, 2, 3. Tests compare whole lists with it, so a gap, a repeat and a wrong
    // order all fail the same check.
    static Ids range(std::int64_t first, int n) {
        Ids out;
        for (int i = 0; i < n; ++i) out.push_back(first + i);
        return out;
    }
    // The set drops repeats, so the sizes differ when there is one: 1, 2, 2 has three ids but a
    // set of two.
    static bool noneTwice(const Ids& ids) { return std::set<std::int64_t>(ids.begin(), ids.end()).size() == ids.size(); }
    bool pages() const { return row().pageSize > 0 && row().header && row().footer; }
};

// Covers four ways to fail: an error status with a page of HTML, a good status with a body that is
// not JSON, well-formed JSON that refuses, and no body. In each the list is empty too, so a screen
// that looked only at its row count would show the "nothing here" face.
TEST_P(LoadingContract, AFailedFirstLoadShowsTheFailureNeverTheEmptyFace) {
    const struct {
        const char* name;
        uitest::Reply reply;
    } failures[] = {
        {"html-500", uitest::Reply::json("<html><body>500</body></html>", 500)},
        {"not-json", uitest::Reply::json("not json at all")},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})")},
        {"empty", uitest::Reply::json("")},
    };
    // The contract here is about a first load, so each failure gets a new screen. Reusing one
    // would make the second failure a reload, which follows other rules.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        serve(f.reply);
        open();
        EXPECT_TRUE(ids().empty());
        EXPECT_TRUE(loader().showsFailureFace());
        EXPECT_FALSE(loader().showsEmptyFace());
        EXPECT_TRUE(shows(failureText())) << failureText();
        if (row().emptyText) {
            EXPECT_FALSE(shows(row().emptyText));
        }
        // Popped and let go before the next pass, so that the search for the failure text cannot
        // find the one left by the screen before.
        nav->popToRootViewController(false);
        advance(4);
        screen.reset();
    }
}

// The reply has the envelope's good status and an empty array under the list key. This is the
// counterpart of the test above: the same zero rows, told apart by whether the load succeeded.
TEST_P(LoadingContract, OnlyAnEmptySuccessShowsTheEmptyFace) {
    serve(pageReply(1, 0));
    open();
    EXPECT_TRUE(ids().empty());
    EXPECT_TRUE(loader().showsEmptyFace());
    EXPECT_FALSE(loader().failed());
    if (row().emptyText) {
        EXPECT_TRUE(shows(row().emptyText));
    }
}

TEST_P(LoadingContract, AnElementThatDoesNotMapIsSkippedNeverTheReply) {
    json reply = page(1, 3);
    // The second of three rows gets an object where its number should be, which does not read as
    // an id. Rows 1 and 3 must still come through in order, so one bad element costs itself and
    // not the page.
    reply[row().listKey][1][row().idKey] = json::object();
    serve(uitest::Reply::json(reply.dump()));
    open();
    EXPECT_EQ(ids(), (Ids{1, 3}));
    EXPECT_FALSE(loader().failed());
}

// After a failed first load there are no rows, so the pull-up has to bring the first page. With a
// page size of 10, the ids are 1 to 10 after the first pull and 1 to 20 after the second.
TEST_P(LoadingContract, AFailedFirstPageThenAPullUpShowsThatPageOnce) {
    if (!pages()) GTEST_SKIP() << "does not page";
    serve(uitest::Reply::json("<html>500</html>", 500));
    open();
    // Replaces the standing 500 before the pull; the route would otherwise go on failing.
    serve(pageReply(1, row().pageSize));
    pull(row().footer(*screen));
    EXPECT_EQ(ids(), range(1, row().pageSize));
    serve(pageReply(1 + row().pageSize, row().pageSize));
    pull(row().footer(*screen));
    EXPECT_EQ(ids(), range(1, 2 * row().pageSize));
}

// With a page size of 10, the list has 10 rows after opening, the same 10 after each of the two
// failed pulls, and 20 after the good one. The two failures differ in kind: a broken reply and a
// refusal that carries no message.
TEST_P(LoadingContract, AFailedPullUpThenAPullUpSkipsNothing) {
    if (!pages()) GTEST_SKIP() << "does not page";
    serve(pageReply(1, row().pageSize));
    open();
    for (auto bad : {uitest::Reply::json("<html>500</html>", 500), uitest::Reply::json(R"({"status":-1})")}) {
        serve(bad);
        pull(row().footer(*screen));
        EXPECT_EQ(ids(), range(1, row().pageSize)) << "the rows stay";
        EXPECT_TRUE(loader().failed());
        EXPECT_TRUE(shows(failureText())) << failureText();
        // Moves time on between the failures, so that the text looked for in the second pass is
        // that pass's own and not one still showing from the first.
        advance(4);
    }
    serve(pageReply(1 + row().pageSize, row().pageSize));
    pull(row().footer(*screen));
    EXPECT_EQ(ids(), range(1, 2 * row().pageSize));
    EXPECT_TRUE(noneTwice(ids()));
}

// Pulls up while the first page is still on its way. The slow route also answers a second request
// with the same page, so a pull-up that started its own load would put the ids from 1 in the list
// again.
TEST_P(LoadingContract, ASlowFirstPageThenAPullUpShowsNoPageTwice) {
    if (!pages()) GTEST_SKIP() << "does not page";
    serve(pageReply(1, row().pageSize, 300ms));
    // open() is not used because it waits until the load is over, and the pull has to come before
    // that. Its `arrive` step can be left out: the rows that have one do not page and were skipped
    // above.
    screen = row().make();
    push(screen);
    ASSERT_TRUE(runUntil([&] { return loader().loadingFirstPage(); }));
    auto* footer = row().footer(*screen);
    ASSERT_TRUE(footer);
    footer->beginRefreshing();
    drain();
    ASSERT_TRUE(settled(1));
    advance(1);
    EXPECT_EQ(ids(), range(1, row().pageSize));
    // The pull brought no page of its own, yet its spinner has to stop, or the footer could not be
    // pulled again a few lines below.
    EXPECT_FALSE(footer->isRefreshing());
    serve(pageReply(1 + row().pageSize, row().pageSize));
    pull(footer);
    EXPECT_EQ(ids(), range(1, 2 * row().pageSize));
}

// A refresh overtakes a pull-up whose reply is still coming. With a page size of 10 the screen
// holds 1 to 10, the pull-up would add 11 to 20, and the refresh brings 500 and 501. Only the last
// two may remain, even though the older reply comes in first.
TEST_P(LoadingContract, ARefreshOverASlowPullUpShowsOnlyItsOwnPage) {
    if (!pages()) GTEST_SKIP() << "does not page";
    serve(pageReply(1, row().pageSize));
    open();
    serveOnce(pageReply(1 + row().pageSize, row().pageSize, 300ms));
    auto* footer = row().footer(*screen);
    auto* header = row().header(*screen);
    const int before = loader().replies();
    footer->beginRefreshing();
    drain();
    // Waits until the pull-up has reached the server after the first load. If the refresh were
    // started sooner, it could be the one to take the single-use reply.
    ASSERT_TRUE(runUntil([&] { return server().requests().size() >= 2; }));
    // At 600ms this comes after the pull-up's 300ms, so the outdated page arrives while the
    // refresh is still waiting. Ids from 500 tell the refresh's rows from those numbered from 1.
    serve(pageReply(500, 2, 600ms));
    header->beginRefreshing();
    drain();
    // Waits for both replies, since the overtaken one is counted as handled too. Stopping at the
    // first would check the list before the refresh had landed.
    ASSERT_TRUE(waitForReply([&] { return loader().replies() >= before + 2; }));
    EXPECT_EQ(ids(), range(500, 2));
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_FALSE(footer->isRefreshing());
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingContract, testing::ValuesIn(screens()),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // gtest takes only ASCII letters, digits and underscores in a case
                             // name and wants each to be unique. "championship tabs" becomes
                             // championshiptabs0, "我的关注, teams" becomes teams5, and 发现球队, with
                             // nothing left to keep, becomes row4. The cast matters because
                             // isalnum is undefined for the negative values that UTF-8 bytes have
                             // in a signed char.
                             std::string out;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) out += *c;
                             return out.empty() ? "row" + std::to_string(info.index) : out + std::to_string(info.index);
                         });

// One screen that loads one record: where it comes from, a good reply, its faces.
struct RecordScreen {
    const char* name;
    const char* path;
    // The whole body as text, where the list screens build theirs from an envelope; a record has
    // no rows to number.
    std::string good;
    const char* failureText;  // its own failure text
    // Affects the refused reply alone. The other failures have no text from the server to show, so
    // they are expected in the screen's own words.
    bool tellsRefusals;       // a refusal shows the server's text rather than its own
    std::function<std::shared_ptr<ui::ViewController>()> make;
    // The replies handled so far; whether the record shows; the face's text (empty: none).
    std::function<int(ui::ViewController&)> replies;
    // Has to be true only for the record itself, not for a page drawn without one, since the tests
    // use it to tell a loaded page from a blank one.
    std::function<bool(ui::ViewController&)> showsRecord;
    std::function<std::string(ui::ViewController&)> face;
    // A tap on the face; a reload as the screen makes one over a record.
    std::function<void(ui::ViewController&)> tapFace, reload;
};

// Asks the data source directly, so it needs no layout. A face is a section with exactly one row
// whose cell is a NodataTableViewCell. A single ordinary row fails the cast and gives an empty
// string, the same as no face.
std::string faceOfTable(ui::TableView& table, ui::TableViewDataSource& source, int section = 0) {
    if (source.numberOfRows(table, section) != 1) return {};
    auto face = std::dynamic_pointer_cast<NodataTableViewCell>(source.cellForRow(table, {section, 0}));
    return face ? face->noticeStr() : std::string();
}

const std::vector<RecordScreen>& recordScreens() {
    static const std::vector<RecordScreen> all = {
        {"team page", TeamViewController::kTeamPath,
         R"({"status":0,"teamInfo":{"teamId":7,"teamName":"星河FC"},"members":[]})", TeamViewController::kLoadFailed,
         true, [] {
             auto page = ui::make<TeamViewController>();
             page->teamID = "7";
             return page;
         },
         [](ui::ViewController& vc) { return as<TeamViewController>(vc).teamLoader().replies(); },
         [](ui::ViewController& vc) { return as<TeamViewController>(vc).teamAllInfo() != nullptr; },
         [](ui::ViewController& vc) {
             auto& page = as<TeamViewController>(vc);
             // Once the team is there no face is reported, whatever the table holds, so the cell
             // is looked at only while the record is missing.
             return page.teamAllInfo() ? std::string() : faceOfTable(*page.showView(), page);
         },
         [](ui::ViewController& vc) {
             auto& page = as<TeamViewController>(vc);
             // The face is the first row of the table, so a tap on it is played as the selection
             // of row 0 in section 0.
             page.didSelectRow(*page.showView(), {0, 0});
         },
         [](ui::ViewController& vc) { as<TeamViewController>(vc).netRequest(); }},
        {"队费 book", "api/v1/teams/42/funds",
         R"({"status":1,"balance":"250","datas":[{"id":1,"description":"场地费","date":"2016-03-05","type":0}]})",
         // The book's fetch tells a refusal in the server's words, any other failure in the controller's.
         KivoraResponseUnpacker::kInitialFailureText, true,
         [] { return ui::make<KivoraTeamFinanceViewController>(false, 42); },
         [](ui::ViewController& vc) {
             // Counts the replies of the whole fetch. The book's record has no loader of its own
             // but comes with the funds list.
             return as<KivoraTeamFinanceViewController>(vc).finaceManager()->teamLoader().replies();
         },
         [](ui::ViewController& vc) {
             return as<KivoraTeamFinanceViewController>(vc).finaceManager()->getTeamFinanceDetailModel() != nullptr;
         },
         [](ui::ViewController& vc) { return as<KivoraTeamFinanceViewController>(vc).bookFaceText(); },
         [](ui::ViewController& vc) {
             auto& page = as<KivoraTeamFinanceViewController>(vc);
             page.didSelectRow(*page.financeUnitTable(), {0, 0});
         },
         [](ui::ViewController& vc) { as<KivoraTeamFinanceViewController>(vc).refreshTeamFinanceData(); }},
        {"player page", "api/v1/users/9",
         R"({"status":1,"isFollow":0,"data":{"usersId":9,"userName":"王五","userHeight":"175","userWeight":70}})",
         RecordLoader::kFailureText, true,
         [] {
             auto page = ui::make<PlayerViewController>();
             page->userID = "9";
             page->isSub = true;
             return page;
         },
         [](ui::ViewController& vc) { return as<PlayerViewController>(vc).profileLoader().replies(); },
         [](ui::ViewController& vc) {
             auto* header = as<PlayerViewController>(vc).playerView();
             // Goes by the name drawn in the header and not by a stored model, so a header that is
             // there but blank does not pass for a loaded player.
             return header && header->nameLabel() && header->nameLabel()->text() == "王五";
         },
         [](ui::ViewController& vc) {
             auto* face = as<PlayerViewController>(vc).face();
             // The face may exist without being on the page; it counts only while it has a
             // superview. This is how the tests see that it has gone after a good load.
             return face && face->superview() ? face->noticeStr() : std::string();
         },
         [](ui::ViewController& vc) {
             auto* face = as<PlayerViewController>(vc).face();
             ASSERT_TRUE(face);
             // This face is a view and not a table row, so it is tapped through the driver, which
             // needs it to be there; the assert above stops first if it is not.
             uitest::tap(*face);
         },
         [](ui::ViewController& vc) { as<PlayerViewController>(vc).viewWillAppear(false); }},
    };
    return all;
}

class RecordLoadingContract : public ContractFixture<RecordScreen> {
protected:
    // The method is fixed to GET, which is why the record table has no column for it.
    void serve(uitest::Reply reply) { server().route("GET", api(row().path), std::move(reply)); }
    int replies() { return row().replies(*screen); }
    // Counts replies only, as the table has no way to ask a record's loader whether it is still
    // busy. Each use waits for one known reply.
    bool settled(int n) { return waitForReply([&] { return replies() >= n; }); }
    void open() {
        screen = row().make();
        push(screen);
        ASSERT_TRUE(settled(1));
        advance(1);
    }
    bool shows(const std::string& text) {
        window->layoutIfNeeded();
        return uitest::find(*window, text) != nullptr;
    }
    // The list contract's four failures and one more: the body "null" parses as JSON and has no
    // error status, but holds no record, so it must be told as a failure and not drawn as a page
    // of zeros.
    static const std::vector<std::pair<const char*, uitest::Reply>>& failures() {
        static const std::vector<std::pair<const char*, uitest::Reply>> all = {
            {"html-500", uitest::Reply::json("<html><body>500</body></html>", 500)},
            {"not-json", uitest::Reply::json("not json at all")},
            {"refused", uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})")},
            {"empty", uitest::Reply::json("")},
            {"null", uitest::Reply::json("null")},
        };
        return all;
    }
    // For a row that tells refusals, "refused" gives the server's 服务器维护中 and "html-500" gives the
    // screen's own text. The name is made a std::string because comparing two char pointers would
    // compare addresses.
    std::string textOf(const char* failure, const char* own) const {
        return row().tellsRefusals && std::string(failure) == "refused" ? "服务器维护中" : own;
    }
};

// Each failure is played on a new screen and then mended on that same screen, so the way back is
// tested from each kind of failure and not only from one.
TEST_P(RecordLoadingContract, AFailedFirstLoadShowsTheFailureFaceWhichAsksAgain) {
    for (const auto& [name, reply] : failures()) {
        SCOPED_TRACE(name);
        serve(reply);
        open();
        EXPECT_FALSE(row().showsRecord(*screen));
        EXPECT_EQ(row().face(*screen), textOf(name, row().failureText)) << "never a blank or zeroed page";
        // The check above asks the row's accessor; this one searches the window, so the text must
        // also have been drawn.
        EXPECT_TRUE(shows(textOf(name, row().failureText)));

        // Put in place before the tap, since the tap sends the request at once and would otherwise
        // meet the failing route again.
        serve(uitest::Reply::json(row().good));
        const int before = replies();
        row().tapFace(*screen);
        drain();
        ASSERT_TRUE(settled(before + 1));
        advance(1);
        EXPECT_TRUE(row().showsRecord(*screen));
        // The face has to leave when the record comes; a page that drew the record beneath it
        // would fail here.
        EXPECT_EQ(row().face(*screen), "");
        nav->popToRootViewController(false);
        advance(4);
        screen.reset();
    }
}

// One screen goes through all the failures in turn, so the record has to outlast several failed
// reloads in a row and not just the first.
TEST_P(RecordLoadingContract, AFailedReloadKeepsTheRecordAndSaysSo) {
    serve(uitest::Reply::json(row().good));
    open();
    ASSERT_TRUE(row().showsRecord(*screen));
    for (const auto& [name, reply] : failures()) {
        SCOPED_TRACE(name);
        serve(reply);
        const int before = replies();
        // What counts as a reload differs by row: the team page's netRequest(), the book's
        // refreshTeamFinanceData(), and for the player page the viewWillAppear() of coming back to
        // it.
        row().reload(*screen);
        drain();
        ASSERT_TRUE(settled(before + 1));
        drain();
        EXPECT_TRUE(row().showsRecord(*screen));
        // With a record on the page the failure must not take its place: the face stays empty
        // while the text checked next is still shown somewhere in the window.
        EXPECT_EQ(row().face(*screen), "");
        EXPECT_TRUE(shows(textOf(name, row().failureText))) << textOf(name, row().failureText);
        // Gives the shown text time to pass, since most failures here share one wording and a
        // leftover would satisfy the next pass's check.
        advance(4);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordLoadingContract, testing::ValuesIn(recordScreens()),
                         [](const testing::TestParamInfo<RecordScreen>& info) {
                             // Same rule as for the list screens: "team page" becomes teampage0
                             // and "队费 book" becomes book1.
                             std::string out;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) out += *c;
                             return out.empty() ? "row" + std::to_string(info.index) : out + std::to_string(info.index);
                         });

}  // namespace
