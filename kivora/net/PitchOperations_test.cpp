/*
 * Drives the pitch and championship calls of KivoraRequestController against the fixture's test
 * server and checks both the request that goes out and what the caller gets back. The network
 * tests set a canned reply first, by default or for one route, then call a controller, then read
 * the result, requestFailMsg() or the recorded requests. Pitch lists are flattened to one string,
 * so a single comparison covers names, order, favourite marks and the absence of a list. Two tests
 * need no reply: they fill ModelPitch directly to check how it reads fields and orders by
 * distance. The saved user and the shared location live outside the controller, so tests that
 * depend on them set them before the call.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "base/WallClock.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/net/OperationTable.h"

using uitest::Reply;
using C = KivoraRequestController;

namespace {

std::string names(const std::optional<C::Pitches>& pitches) {
    if (!pitches) return "<none>";
    std::string out = "[";
    for (const auto& p : *pitches) out += p->pitchName + (p->isFavorite ? "*" : "") + ";";
    return out + "]";
}

}  // namespace

class PitchOperationsTest : public NetTestFixture {};

// A row holds a label, the call, the HTTP method, the path, the operation's own parameters, the
// reply and the expected result as text. Parameters are written unescaped, so "a&b" has to arrive
// as one value and not be split at the ampersand.
TEST_F(PitchOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    // The meaning of status differs by call, and the rows pin that down. Keyword search refuses
    // status 1, while the nearby search takes its list even with status 7. Marking a favourite
    // gives "0" for status 1 but a failure text for status 0, and following a championship gives
    // "ok" for status 2. A failed action returns its text as the result, so success and failure
    // share one string.
    runTable(server(), {
        {"keyword search, first page", [](C& c) { return names(c.getFeildSearchListWithKeyWord("", 0, 20)); }, "GET",
         "apis/search/pitch", {{"keyword", ""}, {"start", "0"}, {"count", "20"}},
         R"({"status":0,"datas":[{"pitchId":1,"pitchName":"东场"},{"pitchName":"无号"},{"pitchId":2,"pitchName":"西场"}]})", "[东场;西场;]"},
        {"keyword search, empty list is a success", [](C& c) { return names(c.getFeildSearchListWithKeyWord("a&b", 20, 20)); },
         "GET", "apis/search/pitch", {{"keyword", "a&b"}, {"start", "20"}, {"count", "20"}},
         R"({"status":0,"datas":[]})", "[]"},
        {"keyword search refused", [](C& c) { return names(c.getFeildSearchListWithKeyWord("x", 0, 20)) + c.requestFailMsg(); },
         "GET", "apis/search/pitch", {{"keyword", "x"}, {"start", "0"}, {"count", "20"}},
         R"({"status":1,"msg":"没有球场"})", "<none>没有球场"},
        {"nearby", [](C& c) { return names(c.getNearByFeildListWithKeyWord("凯", 0, 10, 116.5f, 39.75f)); }, "GET",
         "apis/search/pitch",
         {{"keyword", "凯"}, {"start", "0"}, {"count", "10"}, {"lon", "116.500000"}, {"lat", "39.750000"}},
         R"({"status":7,"datas":[{"pitchId":4,"pitchName":"北场","latitude":"39.9"}]})", "[北场;]"},
        {"nearby, more pitches than any page", [](C& c) { return names(c.getNearByFeildListWithKeyWord("", 0, 20, 0, 0)); },
         "GET", "apis/search/pitch",
         {{"keyword", ""}, {"start", "0"}, {"count", "20"}, {"lon", "0.000000"}, {"lat", "0.000000"}},
         [] {
             // Builds 1001 rows, since i runs from 0 through 1000, with a comma before each row
             // but the first to keep the JSON valid. The lambda is called on the spot because the
             // table wants a finished string. The row expects no list at all, not a shortened one.
             std::string many = R"({"status":0,"datas":[)";
             for (int i = 0; i <= 1000; ++i) many += std::string(i ? "," : "") + R"({"pitchName":"场"})";
             return many + "]}";
         }(),
         "<none>"},
        {"mark favourite", [](C& c) { return c.collectFeild(9000000000); }, "PUT",
         "apis/user/favoritePitches/9000000000", {}, R"({"status":1})", "0"},
        {"mark favourite refused, no msg", [](C& c) { return c.collectFeild(5) + "|" + c.requestFailMsg(); }, "PUT",
         "apis/user/favoritePitches/5", {}, R"({"status":0})", "服务器忙,请稍后再试|服务器忙,请稍后再试"},
        {"unmark favourite", [](C& c) { return c.feildCollectionCancel(5); }, "DELETE", "apis/user/favoritePitches/5", {},
         R"({"status":0,"msg":"未收藏"})", "未收藏"},
        {"follow championship", [](C& c) { return c.attentionToChamption(31); }, "PUT",
         "apis/championship/championFollow/31", {}, R"({"status":2})", "ok"},
        {"unfollow championship", [](C& c) { return c.cancleAttentionChamption(31); }, "DELETE",
         "apis/championship/cancelFollow/31", {}, R"({"status":-1,"msg":"未关注"})", "未关注"},
        {"propose a pitch", [](C& c) {
             // The 77 has no counterpart among the expected parameters below. The texts carry "&",
             // "=" and "+", which would break the form body if they went out unescaped. The result
             // is the reply as the server wrote it, for the caller to judge.
             return shown(c.loadField("新 & 场", "路=1", 77, "010-1", "100元/时", "草+皮", "139", "座"));
         },
         "POST", "api/v1/pitches/uploadPitch",
         {{"name", "新 & 场"}, {"location", "路=1"}, {"telphone", "010-1"}, {"price", "100元/时"}, {"des", "草+皮"},
          {"uploaderTel", "139"}, {"uploaderSeat", "座"}},
         R"({"status":0})", R"({"status":0})"},
    });
}

// Marking a favourite names its pitch in the path and adds no parameters, so whatever stands in
// the query comes from the common defaults.
TEST_F(PitchOperationsTest, ActionsWithoutOwnParametersKeepTheDefaultsInTheQuery) {
    server().setDefaultReply(Reply::json(R"({"status":1})"));
    C c;
    EXPECT_EQ(c.collectFeild(5), "0");
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->query.size(), 9u);
    // Position 0 means the target starts with this text, so the pitch id must come before the
    // query and "api=v2" must be the first default.
    EXPECT_EQ(r->target.find("/vantor_api/apis/user/favoritePitches/5?api=v2"), 0u);
}

// The call takes no user argument, so the id has to come from the saved session. The one used here
// is above 4294967296 and would be mangled by a 32-bit field on the way.
TEST_F(PitchOperationsTest, FavouritesAskForTheStoredUserAndAnHourAgo) {
    auto session = std::make_shared<ModelUser>();
    session->usersId = 6000000007;
    session->save();
    server().setDefaultReply(Reply::json(R"({"pitches":[{"pitchId":3,"pitchName":"南场","isFavorite":0}],"counts":[]})"));
    C c;
    using namespace std::chrono;
    // The operation reads the clock itself, somewhere between these two readings, so its stamp is
    // checked against a range. Comparing with one exact value would fail whenever a millisecond
    // passed during the call.
    const auto before = duration_cast<milliseconds>((base::now() - hours(1)).time_since_epoch()).count();
    // The reply says isFavorite 0, so the star can't come from the data.
    EXPECT_EQ(names(c.getUserCollectionFeildList()), "[南场*;]");  // favourites come marked
    const auto after = duration_cast<milliseconds>((base::now() - hours(1)).time_since_epoch()).count();
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    uitest::Pairs own = operationParams(r->query);
    // Stops the test here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], (std::pair<std::string, std::string>{"userId", "6000000007"}));
    EXPECT_EQ(own[1].first, "timestamp");
    const long long stamp = std::stoll(own[1].second);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(r->path, api("apis/footballHookUp/getByUserId"));

    // Without the list: nothing, and the unpacker's text as it stood.
    server().setDefaultReply(Reply::json(R"({"status":0})"));
    // A new controller holds no text from the successful call above, so the message read below
    // belongs to this reply alone.
    C fresh;
    EXPECT_FALSE(fresh.getUserCollectionFeildList());
    EXPECT_EQ(fresh.requestFailMsg(), "服务器忙，稍后再试试^^");
}

// The nearby search and the favourites: a negative status refuses the list it carries, its msg
// (or no text) the failure; a good reply with an empty list is an empty list.
TEST_F(PitchOperationsTest, ARefusedPitchListIsAFailureNeverAnEmptyOne) {
    // The favourites rows read the user from the saved session, so it must be in place before the
    // loop.
    auto session = std::make_shared<ModelUser>();
    session->usersId = 6000000007;
    session->save();
    using Read = std::optional<C::Pitches> (*)(C&);
    // Lambdas without captures convert to plain function pointers, which lets each row name its
    // read and both kinds share one loop.
    const Read nearby = [](C& c) { return c.getNearByFeildListWithKeyWord("", 0, 20, 116.5f, 39.75f); };
    const Read favourites = [](C& c) { return c.getUserCollectionFeildList(); };
    struct Row {
        Read read;
        const char* reply;
        const char* expected;  // the pitches, or <none> and the failure text
    };
    // A status written as text counts like a number: "-2" is refused although its list holds a
    // pitch. A msg that isn't text, such as {}, gives an empty failure text and not the fallback.
    // An empty list under a good status stays "[]", but a list whose only row has no usable id
    // becomes a failure with the fallback text.
    const Row rows[] = {
        {nearby, R"({"status":-1,"msg":"没有权限","datas":[]})", "<none>没有权限"},
        {nearby, R"({"status":"-2","msg":"稍后","datas":[{"pitchName":"北场"}]})", "<none>稍后"},
        {nearby, R"({"status":-1,"msg":{},"datas":[]})", "<none>"},
        {nearby, R"({"status":0,"msg":"","datas":[]})", "[]"},
        {nearby, R"({"datas":[{"pitchId":4,"pitchName":"北场"}]})", "[北场;]"},
        // A pitch without its id is left out: it would be marked as pitch 0.
        {nearby, R"({"datas":[{"pitchName":"无号"},{"pitchId":null,"pitchName":"空号"},{"pitchId":4,"pitchName":"北场"}]})",
         "[北场;]"},
        {nearby, R"({"datas":[{"pitchId":null,"pitchName":"空号"}]})", "<none>服务器忙，稍后再试试^^"},
        {favourites, R"({"status":-1,"msg":"请先登录","pitches":[]})", "<none>请先登录"},
        {favourites, R"({"status":-1,"pitches":[{"pitchName":"南场"}]})", "<none>"},
        {favourites, R"({"status":1,"msg":"","pitches":[],"counts":[],"mines":[],"friends":[]})", "[]"},
        {favourites, R"({"status":1,"pitches":[{"pitchId":3,"pitchName":"南场"}]})", "[南场*;]"},
        {favourites, R"({"status":1,"pitches":[{"pitchId":null,"pitchName":"空号"},{"pitchId":3,"pitchName":"南场"}]})",
         "[南场*;]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        server().setDefaultReply(Reply::json(row.reply));
        // A controller per row keeps one row's failure text from showing up in the next.
        C c;
        const auto pitches = row.read(c);
        EXPECT_EQ(names(pitches) + (pitches ? "" : c.requestFailMsg()), row.expected);
    }
}

// The server would answer with status 1, which marking a favourite reports as "0". Getting
// anything else, with no request recorded, shows the id is turned down before sending.
TEST_F(PitchOperationsTest, NoFavouriteGoesOutForPitchZero) {
    server().setDefaultReply(Reply::json(R"({"status":1})"));
    C c;
    EXPECT_NE(c.collectFeild(0), "0");
    EXPECT_NE(c.feildCollectionCancel(0), "0");
    EXPECT_TRUE(server().requests().empty());
}

// The first call supplies the transport text and the later ones are compared with it, so the
// wording isn't fixed here. Actions hand that text back as their result, while calls that give a
// list or a reply give nothing.
TEST_F(PitchOperationsTest, TransportFailureGivesTheTransportText) {
    server().setDefaultReply(Reply::dropped());
    C c;
    EXPECT_FALSE(c.getFeildSearchListWithKeyWord("", 0, 20));
    const std::string transport = c.requestFailMsg();
    // Guards the comparisons below: without it they could pass on the text a frame starts with.
    EXPECT_NE(transport, KivoraRequestFrame::kInitialFailureText);
    EXPECT_EQ(c.collectFeild(1), transport);
    EXPECT_EQ(c.attentionToChamption(1), transport);
    EXPECT_FALSE(c.getUserAttentionChamption());
    EXPECT_FALSE(c.loadField("", "", 0, "", "", "", "", ""));
}

// Unlike the nearby search, this call gives its list even under status -5, so a caller can't take
// a list as proof of a good status.
TEST_F(PitchOperationsTest, FollowedChampionshipsAreTheRepliesListWithoutAStatusTest) {
    const std::string path = "/vantor_api/apis/championship/championFollows";
    server().route("GET", path, Reply::json(R"({"status": -5, "datas": [{"championshipId": 9, "championshipName": "春季联赛"}]})"));
    C c;
    auto list = c.getUserAttentionChamption();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->championshipId, 9);
    EXPECT_EQ((*list)[0]->championshipName, "春季联赛");
    EXPECT_EQ(server().lastRequest()->method, "GET");

    server().route("GET", path, Reply::json(R"({"status": 0, "datas": []})"));
    auto empty = c.getUserAttentionChamption();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // What makes it fail is a list that can't be read: a missing one, a reply that isn't JSON, or
    // an object where the array belongs. Each pass sets the route anew on the same controller.
    for (const char* reply : {R"({"status": 0})", "not json", R"({"status": 0, "datas": {}})"}) {
        server().route("GET", path, Reply::json(reply));
        EXPECT_FALSE(c.getUserAttentionChamption()) << reply;
    }
}

// A flag of 2 is not a favourite, so the field can't be read as "anything but zero". The text "1"
// counts like the number, and a missing or null flag is false.
TEST_F(PitchOperationsTest, PitchFromDataReadsFavouriteAsExactlyOne) {
    struct Row {
        const char* data;
        bool favourite;
    } rows[] = {
        {R"({"isFavorite":1})", true}, {R"({"isFavorite":"1"})", true}, {R"({"isFavorite":2})", false},
        {R"({"isFavorite":0})", false}, {R"({})", false},             {R"({"isFavorite":null})", false},
    };
    for (const auto& row : rows) {
        ModelPitch p;
        p.initWithData(nlohmann::json::parse(row.data));
        EXPECT_EQ(p.isFavorite, row.favourite) << row.data;
    }
    // Numbers may arrive as text: "9000000000" must become a full 64-bit id and "39.9" a latitude.
    // A null name reads as empty text, the unknown key "odd" does no harm, and the nested location
    // becomes its own object.
    ModelPitch p;
    p.initWithData(nlohmann::json::parse(
        R"({"pitchId":"9000000000","latitude":"39.9","longtitude":116.4,"pitchName":null,"odd":1,
            "locationPitchAreaInstance":{"locationId":3,"area":"朝阳"}})"));
    EXPECT_EQ(p.pitchId, 9000000000);
    EXPECT_DOUBLE_EQ(*p.latitude, 39.9);
    EXPECT_DOUBLE_EQ(*p.longtitude, 116.4);
    EXPECT_EQ(p.pitchName, "");
    ASSERT_TRUE(p.locationPitchAreaInstance);
    EXPECT_EQ(p.locationPitchAreaInstance->locationId, 3);
}

TEST_F(PitchOperationsTest, PitchesSortNearestFirstFromOneOrigin) {
    // The origin is one shared object for the whole process, so it is set here before sorting and
    // put back to 0, 0 at the end for later tests.
    auto& holder = CLocationUtil::sharedInstance();
    holder.setLatitude(39.9);
    holder.setLongtitude(116.4);
    auto at = [](const char* name, double lat, double lon) {
        auto p = std::make_shared<ModelPitch>();
        p->pitchName = name;
        p->latitude = lat;
        p->longtitude = lon;
        return p;
    };
    // About 5 km, 1 km and 12 km north of the origin, one with no position and one off the globe.
    C::Pitches pitches = {at("5km", 39.945, 116.4), at("1km", 39.909, 116.4), std::make_shared<ModelPitch>(),
                          at("12km", 40.008, 116.4), at("bad", 95, 116.4)};
    // This pitch was made without coordinates, so it has no distance to sort by and needs a name
    // only to be seen in the result.
    pitches[2]->pitchName = "none";
    ModelPitch::sortByDistance(pitches);
    std::string order;
    for (const auto& p : pitches) order += p->pitchName + " ";
    // One degree of latitude is about 111 km, so 0.009 degrees is 1 km, 0.045 is 5 km and 0.108 is
    // 12 km. Sorting by name would put "12km" first, so this order can't come from the names.
    // Latitude 95 lies beyond the pole and counts as no position, and the two without a distance
    // come last in the order they were given.
    EXPECT_EQ(order, "1km 5km 12km none bad ");
    EXPECT_EQ(pitches[0]->compareDistance(*pitches[1]), std::weak_ordering::less);
    EXPECT_EQ(pitches[1]->compareDistance(*pitches[1]), std::weak_ordering::equivalent);
    holder.setLatitude(0);
    holder.setLongtitude(0);
}

// An id is a whole number above zero however it is written; a row without one is left out, and no
// request goes out for record 0.
TEST_F(PitchOperationsTest, ARowWithoutAnIdIsNoRowAndNoRequestGoesOutForIt) {
    // Covers the ways an id can be unusable: zero, missing, null, a word, empty text, a fraction
    // and a negative number. The two good rows added below, 7.0 and "8", show that a whole number
    // passes as a decimal or as text.
    const std::string without = R"({"championshipId":0},{"championshipName":"无号"},{"championshipId":null},)"
                                R"({"championshipId":"abc"},{"championshipId":""},{"championshipId":1.5},)"
                                R"({"championshipId":-2})";
    server().route("GET", "/vantor_api/apis/championship/championFollows",
                   Reply::json(R"({"status":1,"datas":[)" + without +
                               R"(,{"championshipId":7.0,"championshipName":"七"},{"championshipId":"8"}]})"));
    C c;
    auto list = c.getUserAttentionChamption();
    ASSERT_TRUE(list);
    std::vector<std::int64_t> ids;
    for (const auto& m : *list) ids.push_back(m->championshipId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{7, 8}));

    // The pitch search follows the same rule: 0, -1 and 2.5 are dropped and 901.0 is kept, which
    // leaves one of four rows.
    server().route("GET", "/vantor_api/apis/search/pitch",
                   Reply::json(R"({"status":0,"datas":[{"pitchId":0,"pitchName":"零"},)"
                               R"({"pitchId":901.0,"pitchName":"东场"},{"pitchId":-1,"pitchName":"负"},)"
                               R"({"pitchId":2.5,"pitchName":"半"}]})"));
    EXPECT_EQ(names(c.getFeildSearchListWithKeyWord("", 0, 20)), "[东场;]");

    // Forgets the two list requests made above, so the empty check at the end speaks for the loop
    // alone.
    server().clear();
    for (std::int64_t id : {0, -3}) {
        // No server has spoken, so the caller gets the unpacker's fallback text in place of a
        // server message.
        EXPECT_EQ(c.attentionToChamption(id), KivoraResponseUnpacker::kFallbackFailureText);
        EXPECT_EQ(c.cancleAttentionChamption(id), KivoraResponseUnpacker::kFallbackFailureText);
        EXPECT_EQ(c.collectFeild(id), KivoraResponseUnpacker::kFallbackFailureText);
        EXPECT_EQ(c.feildCollectionCancel(id), KivoraResponseUnpacker::kFallbackFailureText);
    }
    EXPECT_TRUE(server().requests().empty());
}
