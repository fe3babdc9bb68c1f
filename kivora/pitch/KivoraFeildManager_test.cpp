/*
 * Checks the manager's pitch lists against scripted server replies and its history against real
 * files under the fixture's home. FeildManagerTest fixes the holder's position, so the distances
 * in a reply decide a known order, and names turns the list into one string to compare.
 * FeildHistoryTest points the bundle at a folder of its own, so each test decides whether a seed
 * exists. A test scripts its replies or files first, calls the manager, and then looks at the
 * code, the list, the page number and the last request sent.
 */
#include "kivora/pitch/KivoraFeildManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "base/PropertyList.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/pitch/PitchTesting.h"

namespace {

using namespace pitchtest;
constexpr const char* kSearch = "apis/search/pitch";
constexpr const char* kFavourites = "apis/footballHookUp/getByUserId";

// The manager is a member, so each test begins with an empty list and page counter.
class FeildManagerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The holder is a singleton that the manager's sort reads, so the position has to be set
        // before a search and put back in TearDown for the tests that follow.
        auto& holder = CLocationUtil::sharedInstance();
        holder.setLatitude(39.9);
        holder.setLongtitude(116.4);
    }
    void TearDown() override {
        auto& holder = CLocationUtil::sharedInstance();
        holder.setLatitude(0);
        holder.setLongtitude(0);
        NetTestFixture::TearDown();
    }
    void serve(const std::string& body) { server().route("GET", api(kSearch), uitest::Reply::json(body)); }
    // Writes a blank after each name, so a list of two reads "P2 P1 " and an empty list gives an
    // empty string; an empty entry shows as a hyphen.
    static std::string names(const KivoraFeildManager& m) {
        std::string out;
        for (const auto& p : m.searchResultList()) out += (p ? p->pitchName : "-") + " ";
        return out;
    }
    KivoraFeildManager manager;
};

TEST_F(FeildManagerTest, PagesGiveTheirCodesAndKeepOrReplaceTheList) {
    // The first page of "旧" stands in the list before each case; then a first page of "新", or
    // the next page of "旧".
    const std::string before = listReply(northOfOrigin({{1, 3}, {2, 1}}));
    // An empty code stands for a failure whose wording is not fixed here. The list and the page
    // number are checked in every case, failures included.
    struct Case {
        const char* what;
        bool next;
        uitest::Reply reply;
        std::string code;
        std::string list;
        int pageNum;  // the page the next load-more asks
    };
    // The second number of each pair decides the order. Distances 9, 2 and 5 give P8 P9 P7; a next
    // page with P7 at 2 lands between P2 at 1 and P1 at 3. A failed first page leaves the counter
    // at 0, a failed next page leaves it at 1.
    const std::vector<Case> cases = {
        {"first page replaces, nearest first", false,
         uitest::Reply::json(listReply(northOfOrigin({{7, 9}, {8, 2}, {9, 5}}))), "0", "P8 P9 P7 ", 1},
        {"next page appends and sorts all", true, uitest::Reply::json(listReply(northOfOrigin({{7, 2}}))), "0",
         "P2 P7 P1 ", 2},
        {"empty first page", false, uitest::Reply::json(listReply({})), "-1", "", 1},
        {"empty next page: the end, asked again", true, uitest::Reply::json(listReply({})), "场地加载完成", "P2 P1 ", 1},
        {"refused next page", true, uitest::Reply::json(R"({"status":-1,"msg":"关键词过长"})"), "关键词过长",
         "P2 P1 ", 1},
        {"refusal without text", false, uitest::Reply::json(R"({"status":-1})"), "请求失败，请稍后再试", "P2 P1 ", 0},
        {"dropped", false, uitest::Reply::dropped(), "", "P2 P1 ", 0},
        {"dropped next page", true, uitest::Reply::dropped(), "", "P2 P1 ", 1},
        {"wrong shape", false, uitest::Reply::json(R"({"status":0,"datas":{"a":1}})"), "", "P2 P1 ", 0},
        {"not json", true, uitest::Reply::json("<html>"), "", "P2 P1 ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A manager of its own for each case, so that no list or counter carries over.
        KivoraFeildManager m;
        serve(before);
        ASSERT_EQ(m.receiveFeildDataWithKeyWord("旧"), "0");
        // Replaces the reply only after the first page has arrived, so the load under test is the
        // one that meets it.
        server().route("GET", api(kSearch), c.reply);
        const std::string code = c.next ? m.loadMoreSearchResultFeild() : m.receiveFeildDataWithKeyWord("新");
        if (c.code.empty()) {
            // A transport or reading failure: some text for the user, never a list code.
            EXPECT_FALSE(code.empty());
            EXPECT_NE(code, "0");
            EXPECT_NE(code, "-1");
            EXPECT_NE(code, "场地加载完成");
        } else {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_EQ(names(m), c.list);
        EXPECT_EQ(m.pageNum(), c.pageNum);
        // A new search keeps its keyword even when it fails, while loading more goes on with the
        // old one.
        const char* keyword = c.next ? "旧" : "新";
        EXPECT_EQ(m.searchKeyWord(), keyword);
        auto sent = server().lastRequest();
        ASSERT_TRUE(sent);
        // The next page starts at 20 although the first held only two pitches: the offset is the
        // page number times 20.
        EXPECT_EQ(sent->queryValue("start"), c.next ? "20" : "0");
        EXPECT_EQ(sent->queryValue("count"), "20");
        EXPECT_EQ(sent->queryValue("keyword"), keyword);
    }
}

// Loads of another screen's making: a failed or empty next page is the one asked again, a page of
// pitches without ids (a wrong-typed id reads as none) is skipped element by element.
TEST_F(FeildManagerTest, APageIsAskedAgainUntilItArrivesAndPitchesWithoutIdsAreLeftOut) {
    // A full first page, with each pitch as far away as its id.
    std::vector<std::pair<std::int64_t, double>> twenty;
    for (int i = 1; i <= 20; ++i) twenty.push_back({i, i});
    serve(listReply(northOfOrigin(twenty)));
    ASSERT_EQ(manager.receiveFeildDataWithKeyWord("朝阳"), "0");
    // A lost reply, a refusal and an empty page must all leave the counter alone, so each round
    // asks for start 20 again and still finds 20 pitches.
    for (auto bad : {uitest::Reply::dropped(), uitest::Reply::json(R"({"status":-1})"), uitest::Reply::json(listReply({}))}) {
        server().route("GET", api(kSearch), bad);
        EXPECT_NE(manager.loadMoreSearchResultFeild(), "0");
        EXPECT_EQ(server().lastRequest()->queryValue("start"), "20");
        EXPECT_EQ(manager.getSearchFeildListCount(), 20);
    }
    // Two of these four have no usable id, one lacking it and one with 0, so 20 pitches become 22.
    // The page still counts as arrived and the counter moves to 2.
    serve(R"({"status":0,"datas":[{"pitchId":21,"pitchName":"P21"},{"pitchName":"无号"},{"pitchId":0},{"pitchId":22}]})");
    EXPECT_EQ(manager.loadMoreSearchResultFeild(), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("start"), "20");
    EXPECT_EQ(manager.getSearchFeildListCount(), 22);
    EXPECT_EQ(manager.pageNum(), 2);
    // Nothing but pitches without ids fails the page.
    serve(R"({"status":0,"datas":[{"pitchName":"无号"}]})");
    EXPECT_EQ(manager.loadMoreSearchResultFeild(), KivoraFeildManager::kRequestFailed);
    // The failed page does not move the counter, so page 2 is the one to ask for again.
    EXPECT_EQ(manager.pageNum(), 2);
    EXPECT_TRUE(manager.loader().failed());
    EXPECT_EQ(manager.getSearchFeildListCount(), 22);
}

// The two-thread road: the ticket of a newer search supersedes a fetch still running.
TEST_F(FeildManagerTest, AFetchANewerSearchSupersededChangesNothing) {
    serve(listReply(northOfOrigin({{1, 1}})));
    // Tickets are taken straight from the loader, which lets one thread play out the overlap step
    // by step.
    const auto old = manager.loader().reload("旧");
    auto oldPage = manager.fetchPage(old, {});
    // Issued after the old page was fetched but before it is applied, which is the moment the old
    // ticket stops being current.
    const auto current = manager.loader().reload("新");
    EXPECT_EQ(manager.applyPage(old, std::move(oldPage)), KivoraFeildManager::kSuperseded);
    // The old page did hold P1, so an empty list shows that it was dropped and not merely empty.
    EXPECT_EQ(manager.getSearchFeildListCount(), 0);
    serve(listReply(northOfOrigin({{2, 1}, {3, 2}})));
    EXPECT_EQ(manager.applyPage(current, manager.fetchPage(current, {})), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("keyword"), "新");
    // The newer ticket still works after the stale one was turned away.
    EXPECT_EQ(names(manager), "P2 P3 ");
}

TEST_F(FeildManagerTest, LoadMoreAfterANearbySearchAsksWithoutAPosition) {
    serve(listReply(northOfOrigin({{1, 1}})));
    // The position goes in as longitude, then latitude, the reverse of the order used for the
    // sort's origin.
    ASSERT_EQ(manager.receiveFeildDataWithKeyWord("朝阳", 116.4f, 39.9f), "0");
    auto nearby = server().lastRequest();
    ASSERT_TRUE(nearby);
    EXPECT_FALSE(nearby->queryValue("lon").empty());
    serve(listReply({}));
    EXPECT_EQ(manager.loadMoreSearchResultFeild(), "场地加载完成");
    auto more = server().lastRequest();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->queryValue("keyword"), "朝阳");
    EXPECT_EQ(more->queryValue("start"), "20");
    // Only the defaults' own position, which every request carries.
    int lon = 0;
    // Counts the keys one by one, because looking up a single value could not tell one position
    // from two.
    for (const auto& [k, v] : more->query) lon += k == "lon";
    EXPECT_EQ(lon, 1);
    EXPECT_EQ(manager.pageNum(), 1) << "the end is asked again";
    EXPECT_EQ(manager.getSearchFeildListCount(), 1);
    // The nearby next page goes with its position.
    serve(listReply(northOfOrigin({{2, 2}})));
    // The empty page before this did not move the counter, so the same start of 20 is asked again,
    // this time with the position.
    EXPECT_EQ(manager.loadMoreSearchResultFeild(116.4f, 39.9f), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("start"), "20");
    EXPECT_EQ(server().lastRequest()->queryValue("keyword"), "朝阳");
    EXPECT_EQ(manager.getSearchFeildListCount(), 2);
}

TEST_F(FeildManagerTest, FavouritesKeepTheServerOrderAndReplaceOnPageZero) {
    logIn(13, "tok");
    // P1 is farther away than P2, so a sort would give "P2 P1 "; keeping P1 first shows that
    // favourites are not sorted.
    server().route("GET", api(kFavourites), uitest::Reply::json(favouritesReply(northOfOrigin({{1, 9}, {2, 1}}))));
    ASSERT_EQ(manager.receiveCollectionFeildList(), "0");
    EXPECT_EQ(names(manager), "P1 P2 ");
    EXPECT_TRUE(manager.getCollectionFeildAtIndex(0)->isFavorite);
    server().route("GET", api(kFavourites), uitest::Reply::json(favouritesReply(northOfOrigin({{3, 5}}))));
    ASSERT_EQ(manager.receiveCollectionFeildList(), "0");
    // The second fetch replaces the list; appending would leave three names.
    EXPECT_EQ(names(manager), "P3 ");
    EXPECT_EQ(manager.getCollectionFeildListCount(), 1);
    // Index 1 equals the count and is already out of range, as is a negative one; both give null.
    EXPECT_FALSE(manager.getCollectionFeildAtIndex(1));
    EXPECT_FALSE(manager.getCollectionFeildAtIndex(-1));
}

// Both nearest-first sorts give one order: pitches without a position after every pitch with
// one (however far), empty entries and positions with no distance last, ties in their order.
TEST_F(FeildManagerTest, BothNearestFirstSortsGiveTheSameOrder) {
    // Latitude and longitude can be left out separately, so half a position can be tested too.
    struct At {
        const char* name;
        std::optional<double> lat, lon;
    };
    const std::optional<double> none;
    // The offsets are small steps in latitude: 0.045 degrees at about 111 km each is 5 km. The
    // "far" point is exactly opposite the origin, as 116.4 - 180 = -63.6, so no place on earth is
    // farther. "latOnly" would be nearer than "5km" by its latitude, but half a position counts as
    // none. "bad" has a latitude beyond 90, so no distance can be worked out and it ends up behind
    // "none".
    const struct {
        std::vector<At> pitches;  // a nullptr name is an empty entry
        const char* order;
    } cases[] = {
        {{{"none", none, none}, {"tieA", 39.95, 116.4}, {"near", 39.91, 116.4}, {"tieB", 39.95, 116.4},
          {nullptr, none, none}, {"origin", 39.9, 116.4}},
         "origin near tieA tieB none - "},
        // Farther away than (0, 0) is, still before the pitch without a position.
        {{{"none", none, none}, {"far", -39.9, -63.6}}, "far none "},
        {{{"latOnly", 39.91, none}, {"5km", 39.945, 116.4}}, "5km latOnly "},
        {{{"bad", 95, 116.4}, {"none", none, none}, {"5km", 39.945, 116.4}}, "5km none bad "},
        {{}, ""},
    };
    // Builds new pitches on each call, so the two sorts below work on separate lists and neither
    // starts from the other's result.
    const auto list = [](const std::vector<At>& at) {
        KivoraFeildManager::Pitches pitches;
        for (const At& a : at) {
            if (!a.name) {
                pitches.push_back(nullptr);
                continue;
            }
            auto p = std::make_shared<ModelPitch>();
            p->pitchName = a.name;
            p->latitude = a.lat;
            p->longtitude = a.lon;
            pitches.push_back(p);
        }
        return pitches;
    };
    const auto order = [](const KivoraFeildManager::Pitches& pitches) {
        std::string out;
        for (const auto& p : pitches) out += (p ? p->pitchName : "-") + " ";
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        auto managers = list(c.pitches), models = list(c.pitches);
        KivoraFeildManager::sortNearestFirst(managers, {39.9, 116.4});
        ModelPitch::sortByDistance(models);  // from the holder's position, the same point
        EXPECT_EQ(order(managers), c.order);
        EXPECT_EQ(order(models), c.order);
    }
}

// Swaps the bundle folder through an environment variable, which belongs to the process, so the
// old value has to be kept and restored.
class FeildHistoryTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        const char* old = std::getenv("KIVORA_ASSETS_DIR");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv. A variable that was not set is remembered as empty.
        oldAssets_ = old ? old : "";
        assets_ = home() / "bundle";
        // Created empty, so there is no seed until a test calls writeSeed.
        std::filesystem::create_directories(assets_);
        setenv("KIVORA_ASSETS_DIR", assets_.c_str(), 1);
    }
    void TearDown() override {
        if (oldAssets_.empty())
            unsetenv("KIVORA_ASSETS_DIR");
        else
            setenv("KIVORA_ASSETS_DIR", oldAssets_.c_str(), 1);
        NetTestFixture::TearDown();
    }
    // The bundle's file carries the extension plist, while the history in Documents has the bare
    // name.
    void writeSeed(const base::Value& root) {
        ASSERT_TRUE(base::PropertyList::writeFile(assets_ / "historyFeildFile.plist", root));
    }
    static base::Dictionary record(const char* id, const char* name, const char* time) {
        return {{"feildID", id}, {"feildName", name}, {"lastGameTime", time}};
    }
    std::filesystem::path assets_;
    std::string oldAssets_;
};

TEST_F(FeildHistoryTest, AMissingFileIsSeededFromTheBundlesFirstElement) {
    // Two inner lists, so taking the wrong one would show pitch 999, and taking both would give
    // two records.
    writeSeed(base::List{base::List{record("301", "朝阳公园", "2015-03-01 10:00:00")},
                         base::List{record("999", "别的", "2015-01-01 10:00:00")}});
    KivoraFeildManager m;
    EXPECT_TRUE(m.readHistroyFeild());
    ASSERT_EQ(m.getHistoryFeildListCount(), 1);
    EXPECT_EQ(m.getHistoryFeildAtIndex(0)->feildName, "朝阳公园");
    EXPECT_FALSE(m.getHistoryFeildAtIndex(1));
    auto written = base::PropertyList::readFile(KivoraFeildManager::historyPath());
    ASSERT_TRUE(written && written->list());
    // The file holds the inner list itself; the whole seed written as it is would have two
    // elements here.
    EXPECT_EQ(written->list()->size(), 1u);
}

TEST_F(FeildHistoryTest, WithoutSeedOrWithAnUnreadableFileTheHistoryIsEmpty) {
    KivoraFeildManager m;
    EXPECT_TRUE(m.readHistroyFeild());
    EXPECT_EQ(m.getHistoryFeildListCount(), 0);
    // Without a seed nothing is written, so a later read looks for the seed again.
    EXPECT_FALSE(std::filesystem::exists(KivoraFeildManager::historyPath()));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read. The file now exists, so no seeding is tried.
    std::ofstream(KivoraFeildManager::historyPath()) << "not a plist";
    EXPECT_TRUE(m.readHistroyFeild());
    EXPECT_EQ(m.getHistoryFeildListCount(), 0);
}

// Five records go in and four stay: the second "301" is skipped, while the two equal records with
// empty ids are both kept.
TEST_F(FeildHistoryTest, IdsAreListedOnceEmptyIdsAlwaysAndTheSaveIsNewestFirst) {
    KivoraFeildManager m;
    m.readHistroyFeild();
    m.addNewFeildToList({"301", "朝阳公园", "2015-01-01 10:00:00"});
    m.addNewFeildToList({"301", "朝阳公园", "2016-01-01 10:00:00"});
    m.addNewFeildToList({"", "自填场地", "2015-06-01 10:00:00"});
    m.addNewFeildToList({"", "自填场地", "2015-06-01 10:00:00"});
    // Has no name at all, which must not turn into an empty name on its way through the file.
    m.addNewFeildToList({"302", std::nullopt, "2017-01-01 10:00:00"});
    ASSERT_EQ(m.getHistoryFeildListCount(), 4);
    EXPECT_EQ(m.getHistoryFeildAtIndex(0)->lastGameTime, "2015-01-01 10:00:00");  // not updated
    m.saveHistoryFeildFile();

    auto written = base::PropertyList::readFile(KivoraFeildManager::historyPath());
    ASSERT_TRUE(written && written->list());
    const base::List& list = *written->list();
    ASSERT_EQ(list.size(), 4u);
    std::string order;
    // Seven characters keep the year and the month, "2017-01", enough to tell the records apart.
    for (const auto& e : list) order += e.asDictionary()["lastGameTime"].asString().substr(0, 7) + " ";
    EXPECT_EQ(order, "2017-01 2015-06 2015-06 2015-01 ");
    // A missing name leaves its key out of the saved dictionary.
    EXPECT_EQ(list[0].asDictionary().count("feildName"), 0u);
    EXPECT_EQ(list[0].asDictionary().at("feildID").asString(), "302");

    // A second manager, so the records can only come from the file. The pitch without a name is
    // first because the save put the newest on top.
    KivoraFeildManager again;
    again.readHistroyFeild();
    ASSERT_EQ(again.getHistoryFeildListCount(), 4);
    EXPECT_FALSE(again.getHistoryFeildAtIndex(0)->feildName);
}

}  // namespace
