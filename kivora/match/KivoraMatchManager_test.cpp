/*
 * Tests KivoraMatchManager from the outside: a test routes a canned JSON reply on the fixture's
 * server, makes a manager call, then compares the returned text, the lists and counters, and the
 * request the server recorded. Two kinds of loading are covered: the home page, with matches and
 * posts in one reply, and the paged schedule, whose matches are grouped by day and split into
 * current and past. The schedule tests set the clock first, because that split depends on the
 * present moment. A route must be set before the call it answers. The time rules at the end are
 * called directly with explicit dates.
 */
#include "kivora/match/KivoraMatchManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <nlohmann/json.hpp>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "base/WallClock.h"

#include "kivora/model/ModelMatch.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

// Shared base of the tests below: a logged-in session, a shortcut for the home page reply and a
// compact view of the resulting match list.
class KivoraMatchManagerTest : public NetTestFixture {
protected:
    // The base set-up runs first, then the log-in. User 42 matters later: the home request must
    // carry it as login_user_id, and the attendance calls must have it in their path.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
    }
    // A later call replaces the earlier reply for the same path, which lets one test play a
    // success followed by a failure on the same manager.
    void replyIndex(const std::string& body) {
        server().route("GET", api("apis/team/index"), uitest::Reply::json(body));
    }
    // Reduces the home list to its match ids, so one comparison checks both which matches were
    // kept and their order.
    static std::vector<std::int64_t> ids(const KivoraMatchManager& m) {
        std::vector<std::int64_t> out;
        for (const auto& match : m.getMainPageCurretnArray()) out.push_back(match->matchId);
        return out;
    }
};

// Run states 0 and 3 are kept for both types, run state 1 for type 7 but not for type 128, and 2
// and -1 are dropped. So matches 2, 4 and 7 disappear and 1, 3, 5, 6, 8 remain. The bare 17 and
// "x" among the matches and the 3 among the posts are skipped without failing the load.
TEST_F(KivoraMatchManagerTest, KeepsComingStartedGamesAndScoredInReplyOrder) {
    // id, run state, type: started activities (1, 128) and other run states are dropped.
    replyIndex(R"({"status": 0, "matchdatas": [
        {"matchId": 1, "matchRunState": 3, "matchType": 7},
        {"matchId": 2, "matchRunState": 1, "matchType": 128},
        {"matchId": 3, "matchRunState": 1, "matchType": 7},
        {"matchId": 4, "matchRunState": 2, "matchType": 7},
        {"matchId": 5, "matchRunState": 0, "matchType": 128},
        {"matchId": 6, "matchRunState": 3, "matchType": 128},
        {"matchId": 7, "matchRunState": -1, "matchType": 7},
        {"matchId": 8, "matchRunState": 0, "matchType": 7},
        17, "x"],
        "tweetdatas": [{"tId": 11, "content": "赢了"}, {"tId": 12, "imgUrl": "a.png,b.png"}, 3]})");
    KivoraMatchManager m;
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    EXPECT_EQ(ids(m), (std::vector<std::int64_t>{1, 3, 5, 6, 8}));
    EXPECT_EQ(m.getCurrentMatchListCount(), 5);
    // The home page fills the current side alone: even the matches with run state 3 are counted
    // there and not as history.
    EXPECT_EQ(m.getHistoryMatchListCount(), 0);
    ASSERT_EQ(m.getTweetCount(), 2);
    EXPECT_EQ(m.getTweetsArray()[0]->tId, 11);
    EXPECT_EQ(m.getTweetsArray()[0]->content, "赢了");
    EXPECT_EQ(m.getTweetsArray()[1]->imgUrl, "a.png,b.png");

    // The team comes from the argument, the user from the session that SetUp logged in.
    const auto request = server().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("teamId"), "3");
    EXPECT_EQ(request->queryValue("login_user_id"), "42");
}

// Team id "0" means no team. The first load fills both lists, so the zeros at the end prove that
// they were emptied and not that they were never filled.
TEST_F(KivoraMatchManagerTest, NoTeamClearsBothListsWithoutARequest) {
    replyIndex(R"({"status": 0, "matchdatas": [{"matchId": 1}], "tweetdatas": [{"tId": 11}]})");
    KivoraMatchManager m;
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    // Forgets the request of the first load; otherwise the check for an empty request log below
    // would fail on it.
    server().clear();
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("0"), "0");
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(m.getCurrentMatchListCount(), 0);
    EXPECT_EQ(m.getTweetCount(), 0);
}

// Matches and posts are treated differently on failure: the schedule goes to zero, while the post
// from the last good load stays. The first load supplies one of each to tell the two apart.
TEST_F(KivoraMatchManagerTest, AFailedLoadEmptiesTheScheduleAndKeepsThePosts) {
    replyIndex(R"({"status": 0, "matchdatas": [{"matchId": 1}], "tweetdatas": [{"tId": 11}]})");
    KivoraMatchManager m;
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");

    // A refusal says the server's words; one without them the manager's, even after an earlier failure.
    server().route("POST", api("apis/matches/15/users/42"), uitest::Reply::json(R"({"status": -1, "msg": "已截止"})"));
    // Leaves a server text behind in the manager. The next refusal has no msg, so it must give the
    // fallback text; a result of "已截止" there would mean that the old message leaked into a new
    // call.
    ASSERT_EQ(m.signUpForMatchWithMatchID("15", "3"), "已截止");
    replyIndex(R"({"status": -1})");
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), KivoraMatchManager::kFallbackFailure);
    replyIndex(R"({"status": -1, "msg": "没有权限"})");
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "没有权限");
    EXPECT_EQ(m.getCurrentMatchListCount(), 0);
    ASSERT_EQ(m.getTweetCount(), 1);
    EXPECT_EQ(m.getTweetsArray()[0]->tId, 11);
}

TEST_F(KivoraMatchManagerTest, WithoutNetworkTheTransportTextIsReturned) {
    // Points the client at a loopback port where no server of this test listens, so the request
    // fails in the transport before any JSON exists to be read.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraMatchManager m;
    const std::string text = m.receiveMainPageTeamScheduleAndTweeets("3");
    EXPECT_NE(text, "0");
    EXPECT_FALSE(text.empty());
    // The returned text has to be the request controller's own message, not the manager's fallback
    // for broken replies.
    EXPECT_EQ(text, m.requestController().requestFailMsg());
}

// Missing, null and empty lists all count as success with nothing to show. The bodies also fix
// that status 1 and a reply without any status are accepted like status 0.
TEST_F(KivoraMatchManagerTest, ASuccessfulReplyWithoutListsShowsNothing) {
    for (const char* body : {R"({"status": 0})", "{}", R"({"status": 1, "matchdatas": null, "tweetdatas": []})"}) {
        replyIndex(body);
        KivoraMatchManager m;
        EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0") << body;
        EXPECT_EQ(m.getCurrentMatchListCount(), 0) << body;
        EXPECT_EQ(m.getTweetCount(), 0) << body;
    }
}

// Lists of another kind, or of which nothing maps, are a broken reply, not "no schedule" or "no
// posts": the posts shown stay, no match is taken from it and nothing is counted.
TEST_F(KivoraMatchManagerTest, AListOfAnotherKindOrOfWhichNothingMapsFails) {
    // Each body spoils at least one list. In the second and third the match list is good and the
    // posts are not; in the fourth and fifth it is the other way round. The load fails as a whole
    // in both directions: match 2 is not shown and post 12 does not replace post 11. "2x" shows
    // that a number followed by other characters is no id.
    const char* const bodies[] = {
        R"({"status": 1, "matchdatas": {"a": 1}, "tweetdatas": 5})",
        R"({"status": 1, "matchdatas": [{"matchId": 2, "matchRunState": 1}], "tweetdatas": {"x": 1}})",
        R"({"status": 1, "matchdatas": [{"matchId": 2, "matchRunState": 1}], "tweetdatas": [["x"], 7, {"tId": {}}]})",
        R"({"status": 1, "matchdatas": [["x"], {"matchId": "2x"}], "tweetdatas": [{"tId": 12}]})",
        R"({"status": 1, "matchdatas": "x", "tweetdatas": [{"tId": 12}]})",
    };
    // Every body gets a new manager that first loads post 11, so there is something that a broken
    // reply could wrongly wipe out.
    for (const char* body : bodies) {
        replyIndex(R"({"status": 0, "tweetdatas": [{"tId": 11}]})");
        KivoraMatchManager m;
        ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
        replyIndex(body);
        EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), KivoraMatchManager::kFallbackFailure) << body;
        EXPECT_EQ(m.getCurrentMatchListCount(), 0) << body;
        // The counter is checked besides the list, because match 2 with run state 1 would raise it
        // to 1 if the reply were partly applied.
        EXPECT_EQ(m.getUnRecordedMatchCount(), 0) << body;
        ASSERT_EQ(m.getTweetCount(), 1) << body;
        EXPECT_EQ(m.getTweetsArray()[0]->tId, 11) << body;
    }
    // Some that map are a list: the rest is skipped.
    replyIndex(R"({"status": 1, "matchdatas": [["x"], {"matchId": 2, "matchRunState": 1}],
                   "tweetdatas": [7, {"tId": "13"}]})");
    // The same kinds of bad element now stand beside one good element in each list, which is
    // enough for success. The post id arrives as the string "13" and is read as the number 13.
    KivoraMatchManager m;
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    EXPECT_EQ(ids(m), std::vector<std::int64_t>{2});
    EXPECT_EQ(m.getUnRecordedMatchCount(), 1);
    ASSERT_EQ(m.getTweetCount(), 1);
    EXPECT_EQ(m.getTweetsArray()[0]->tId, 13);
}

// The three replies to a match (sign up, pending, leave) and the cancelling of a sign-up share one
// path and differ by HTTP method. Leave and cancel are both DELETE, so the reason is what tells
// their requests apart here.
TEST_F(KivoraMatchManagerTest, AttendanceCallsPassThrough) {
    struct Case {
        const char* method;
        std::function<std::string(KivoraMatchManager&)> call;
        const char* reply;
        std::string expected;
        // Empty unless the call carries one. The default lets the other cases leave it out and
        // still have the absence of a reason checked.
        std::string reason = {};
    };
    // Successes with status 0 and 1 both come back as "0", and a negative status comes back as the
    // server's msg. Each of the four calls appears once with success and once with a refusal, so
    // neither path depends on the method used.
    const std::vector<Case> cases = {
        {"POST", [](auto& m) { return m.signUpForMatchWithMatchID("15", "3"); }, R"({"status": 0})", "0"},
        {"PUT", [](auto& m) { return m.pendingForMatchWithMatchID("15", "3"); }, R"({"status": 1})", "0"},
        {"DELETE", [](auto& m) { return m.leaveForMatchWithMatchID("15", "3", "加班"); }, R"({"status": 0})", "0",
         "加班"},
        {"PUT", [](auto& m) { return m.pendingForMatchWithMatchID("15", "3"); }, R"({"status": -2, "msg": "人满了"})",
         "人满了"},
        {"DELETE", [](auto& m) { return m.signUpCancelForMatchWithMatchID("15", "3"); }, R"({"status": 0})", "0"},
        {"POST", [](auto& m) { return m.signUpForMatchWithMatchID("15", "3"); }, R"({"status": -1, "msg": "已截止"})",
         "已截止"},
        {"DELETE", [](auto& m) { return m.leaveForMatchWithMatchID("15", "3", "加班"); },
         R"({"status": -1, "msg": "比赛已开始"})", "比赛已开始", "加班"},
        {"DELETE", [](auto& m) { return m.signUpCancelForMatchWithMatchID("15", "3"); },
         R"({"status": -3, "msg": "不能取消"})", "不能取消"},
    };
    for (const auto& c : cases) {
        // Drops what the previous case recorded, so lastRequest below can only be the request of
        // this case.
        server().clear();
        server().route(c.method, api("apis/matches/15/users/42"), uitest::Reply::json(c.reply));
        KivoraMatchManager m;
        EXPECT_EQ(c.call(m), c.expected) << c.method << c.reply;
        // The result is also kept in the manager and must equal the returned text, for a refusal
        // as well as for "0".
        EXPECT_EQ(m.serverResult(), c.expected) << c.method << c.reply;
        const auto request = server().lastRequest();
        ASSERT_TRUE(request);
        // Looks in the query first and then in the form body, so the case table need not know
        // where a given HTTP method puts its parameters. An absent parameter reads as an empty
        // string, which is what the reason check relies on.
        const auto value = [&](const char* key) {
            const std::string q = request->queryValue(key);
            return q.empty() ? request->formValue(key) : q;
        };
        EXPECT_EQ(value("teamId"), "3");
        EXPECT_EQ(request->method, c.method);
        EXPECT_EQ(request->path, api("apis/matches/15/users/42"));
        EXPECT_EQ(value("matchId"), "15");
        EXPECT_EQ(value("reason"), c.reason);
    }
}

// Kept are 1, 2, 3, 6, 7 and 8: match 4 is a started activity and match 5 has run state 2. Of
// these, 2 and 7 have run state 1 and make the unrecorded count 2. Three have run state 0 (1, 3
// and 8) but the unstarted count is also 2, so the run state alone does not decide it.
TEST_F(KivoraMatchManagerTest, HomePageCountsWhatItsShortcutsNeed) {
    // id, run state, type, scores: unscored coming matches and started games are counted.
    replyIndex(R"({"status": 0, "matchdatas": [
        {"matchId": 1, "matchRunState": 0, "matchType": 7, "teamAStatus": 1, "teamBStatus": 0},
        {"matchId": 2, "matchRunState": 1, "matchType": 7},
        {"matchId": 3, "matchRunState": 0, "matchType": 128, "teamAStatus": 0, "teamBStatus": 0},
        {"matchId": 4, "matchRunState": 1, "matchType": 128},
        {"matchId": 5, "matchRunState": 2, "matchType": 7},
        {"matchId": 6, "matchRunState": 3, "matchType": 7},
        {"matchId": 7, "matchRunState": 1, "matchType": 31},
        {"matchId": 8, "matchRunState": 0, "matchType": 7}],
        "tweetdatas": [{"tId": 11}]})");
    KivoraMatchManager m;
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    EXPECT_EQ(ids(m), (std::vector<std::int64_t>{1, 2, 3, 6, 7, 8}));
    EXPECT_EQ(m.getUnSartedMatchCount(), 2);
    EXPECT_EQ(m.getUnRecordedMatchCount(), 2);
    EXPECT_EQ(m.getLastUnrecordedMatchPosition(), 2);
    EXPECT_EQ(m.teamID(), "3");

    // A failure after a success: no matches, no counts, the earlier posts.
    replyIndex(R"({"status": -1})");
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), KivoraMatchManager::kFallbackFailure);
    EXPECT_TRUE(ids(m).empty());
    // The three values are summed to check in one line that the failure reset them together with
    // the list.
    EXPECT_EQ(m.getUnSartedMatchCount() + m.getUnRecordedMatchCount() + m.getLastUnrecordedMatchPosition(), 0);
    EXPECT_EQ(m.getTweetCount(), 1);

    // A fresh success raises the unrecorded count to 1 again, so the zeros after the call with
    // team "0" come from that call and not from the failure before it.
    replyIndex(R"({"status": 0, "matchdatas": [{"matchId": 2, "matchRunState": 1, "matchType": 7}]})");
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    ASSERT_EQ(m.getUnRecordedMatchCount(), 1);
    server().clear();
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("0"), "0");
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(ids(m).empty());
    EXPECT_EQ(m.getTweetCount(), 0);
    EXPECT_EQ(m.getUnSartedMatchCount() + m.getUnRecordedMatchCount() + m.getLastUnrecordedMatchPosition(), 0);
    // The id "0" is stored even though no request was made for it.
    EXPECT_EQ(m.teamID(), "0");
}

namespace {

using nlohmann::json;

// The id 3 is part of the path, so team schedule tests have to ask for team "3" to hit this route.
// The personal path holds no id at all.
constexpr const char* kTeamPath = "api/v1/teams/3/matches";
constexpr const char* kUserPath = "api/v1/user/matches";

// An empty time leaves matchTime out of the record altogether, which is how the tests produce a
// match without a start. Run state 0 and type 7 are the same for every record, so grouping can
// depend on the time alone.
json record(std::int64_t id, const std::string& time) {
    json r = {{"matchId", id}, {"matchType", 7}, {"matchRunState", 0}};
    if (!time.empty()) r["matchTime"] = time;
    return r;
}

// Wraps records the way the schedule calls expect them, under "datas"; the home page uses
// "matchdatas" instead.
std::string listReply(const json& datas) { return json{{"status", 0}, {"datas", datas}}.dump(); }

// `n` matches from `firstId` on, a minute apart from 08:00 of `day`.
std::string page(std::int64_t firstId, int n, const std::string& day = "2016-03-10") {
    json datas = json::array();
    for (int i = 0; i < n; ++i) {
        char time[32];
        // Minutes carry over into hours: i = 19 gives 08:19 and i = 60 gives 09:00. A page of 20
        // thus stays within one day and forms a single group, shown as "1-20".
        std::snprintf(time, sizeof time, "%s %02d:%02d:00", day.c_str(), 8 + i / 60, i % 60);
        datas.push_back(record(firstId + i, time));
    }
    return listReply(datas);
}

// A valid reply with no rows. It means "no schedule" on a first page but "everything is loaded" on
// a later one.
const std::string kEmptyPage = listReply(json::array());

// Each group as its first and last match id.
std::string rendered(const MatchScheduleList& list) {
    // Groups are joined by commas, so two groups with matches 1 to 20 and 21 to 25 become
    // "1-20,21-25". A group of one repeats its id, as in "26-26". Reading front and back requires
    // that no group is empty.
    std::string out;
    for (const auto& group : list.groups()) {
        if (!out.empty()) out += ",";
        out += std::to_string(group.front()->matchId) + "-" + std::to_string(group.back()->matchId);
    }
    return out;
}

// Current groups follow "c:" and past groups "h:", so an empty schedule reads "c: h:" and a match
// on the wrong side shows up in the text.
std::string lists(const KivoraMatchManager& m) {
    return "c:" + rendered(m.currentScheduleList()) + " h:" + rendered(m.historyScheduleList());
}

// Reads the numbers as local time of the device's calendar, not as UTC. The result is dereferenced
// unchecked, so the arguments must name a date that exists.
base::Date at(int year, int month, int day, int hour, int minute, int second = 0) {
    return *base::Calendar().date(year, month, day, hour, minute, second);
}

}  // namespace

class KivoraMatchManagerScheduleTest : public KivoraMatchManagerTest {
protected:
    // Noon of 5 March 2016 is the present for the schedule tests. The default day of page(), 10
    // March, therefore lies ahead and its groups are current, while 1 March is past.
    void SetUp() override {
        KivoraMatchManagerTest::SetUp();
        base::setNow(at(2016, 3, 5, 12, 0));
    }
    // The lists after one page of `records` classified at noon.
    std::string classified(const json& records, const std::string& type = "0") {
        // Both kinds of call go to the same route and load a first page, which replaces the
        // previous lists. A test can therefore call this several times on the one manager and get
        // independent results.
        server().route("GET", api(kTeamPath), uitest::Reply::json(listReply(records)));
        const std::string result = type == "0" ? manager.receiveCurrentTeamScheduleWithTeamID("3")
                                               : manager.receiveHistoryTeamShceduleWithTeamID("3");
        EXPECT_EQ(result, "0");
        return lists(manager);
    }
    KivoraMatchManager manager;
};

// Each case is a dialogue with one manager: its steps run in order and build on the lists and page
// position left by the step before. After each step the result, the lists, the notice and the
// request are checked.
TEST_F(KivoraMatchManagerScheduleTest, PagesRequestsAndResults) {
    using M = KivoraMatchManager;
    struct Step {
        std::function<std::string(M&)> call;
        const char* path;  // nullptr: no request expected
        std::string reply;
        std::string result;  // kTransport: the request controller's own text
        // The row offset the request must ask for: "0" for a first page, then "20", "40" and so on
        // in steps of the page size.
        std::string start;
        std::string lists;
        // The manager's notice text after the step. It stays empty except where an empty first
        // page reports that there is no schedule.
        std::string notice = {};
    };
    // A marker for steps whose text is not known beforehand, since it comes from the request
    // controller at run time.
    static const std::string kTransport = "<transport>";
    const auto current = [](M& m) { return m.receiveCurrentTeamScheduleWithTeamID("3"); };
    const auto more = [](M& m) { return m.loadMoreTeamScheduelMatch(); };
    const std::string first = "c:1-20 h:";
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The offsets show how the page position moves. It counts pages, not rows: after 20 rows and a
    // page of 5 the next start is 40, not 25, and even an empty page moves it from 20 to 40. A
    // failed load-more does not move it, so start 20 is asked again. A failed refresh asks start 0
    // but leaves the position alone, so after two loaded pages the next load-more still asks 40.
    const std::vector<Case> cases = {
        {"no team",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {[](M& m) { return m.receiveCurrentTeamScheduleWithTeamID("0"); }, nullptr, "", "-1", "", "c: h:"},
          {more, nullptr, "", "-1", "", "c: h:"}}},
        {"empty later page",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {more, kTeamPath, kEmptyPage, M::kScheduleLoaded, "20", first},
          {more, kTeamPath, kEmptyPage, M::kScheduleLoaded, "40", first}}},
        {"failed load-more asked again",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {more, kTeamPath, R"({"status": -1, "msg": "服务器维护中"})", "服务器维护中", "20", first},
          {more, kTeamPath, page(21, 5), "0", "20", "c:1-20,21-25 h:"},
          {more, kTeamPath, page(26, 1), "0", "40", "c:1-20,21-25,26-26 h:"}}},
        {"failed refresh over two pages",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {more, kTeamPath, page(21, 20), "0", "20", "c:1-20,21-40 h:"},
          // The rows shown stay, and so does the page after them.
          {current, kTeamPath, "<html>500</html>", M::kFallbackFailure, "0", "c:1-20,21-40 h:"},
          {more, kTeamPath, page(41, 1), "0", "40", "c:1-20,21-40,41-41 h:"}}},
        {"refusals keep the lists",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {current, kTeamPath, R"({"status": -3, "msg": "没有权限"})", "没有权限", "0", first},
          {current, kTeamPath, R"({"status": -1})", M::kFallbackFailure, "0", first}}},
        {"empty first page",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {current, kTeamPath, kEmptyPage, "-1", "0", "c: h:", M::kNoSchedule},
          {current, kTeamPath, R"({"status": 0})", "-1", "0", "c: h:", M::kNoSchedule}}},
        {"replies without a list",
         {{current, kTeamPath, page(1, 20), "0", "0", first},
          {current, kTeamPath, "not json", M::kFallbackFailure, "0", first},
          {current, kTeamPath, "[1, 2]", M::kFallbackFailure, "0", first},
          {current, kTeamPath, R"({"status": 0, "datas": "x"})", M::kFallbackFailure, "0", first},
          {current, kTeamPath, listReply({17, record(30, "2016-03-10 08:00:00"), "x", {{"matchId", "七"}}}), "0", "0",
           "c:30-30 h:"},
          // Nothing in it maps: a wrong reply, not an empty schedule.
          {current, kTeamPath, listReply({17, "x", record(31, "")}), "0", "0", "c:31-31 h:"},
          {current, kTeamPath, listReply({17, "x", {{"matchId", json::object()}}}), M::kFallbackFailure, "0",
           "c:31-31 h:"}}},
        {"personal schedule",
         {{[](M& m) { return m.receiveCurrentPersonalScheduleList("42"); }, kUserPath, page(1, 20), "0", "0", first},
          {[](M& m) { return m.loadMorePersonalScheduleMatch(); }, kUserPath, "", kTransport, "20", first},
          {[](M& m) { return m.loadMorePersonalScheduleMatch(); }, kUserPath, page(21, 1), "0", "20",
           "c:1-20,21-21 h:"}}},
    };
    // Every case starts with a manager of its own, so no lists or page position carry over from
    // the case before.
    for (const auto& c : cases) {
        KivoraMatchManager m;
        base::setNow(at(2016, 3, 5, 12, 0));
        int i = 0;
        for (const auto& step : c.steps) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(++i));
            // Leaves nothing recorded, so the requests read further down belong to this step.
            server().clear();
            // A step without a path gets no route, since no request may be sent. An empty reply
            // text stands for a dropped connection and not for an empty body.
            if (step.path)
                server().route("GET", api(step.path),
                               step.reply.empty() ? uitest::Reply::dropped() : uitest::Reply::json(step.reply));
            const std::string result = step.call(m);
            if (step.result == kTransport) {
                EXPECT_NE(result, "0");
                EXPECT_FALSE(result.empty());
                EXPECT_EQ(result, m.requestController().requestFailMsg());
            } else {
                EXPECT_EQ(result, step.result);
            }
            EXPECT_EQ(lists(m), step.lists);
            // Checked after every step, so a notice from an empty schedule may not survive into a
            // later result either.
            EXPECT_EQ(m.getRequestMag(), step.notice);
            const auto requests = server().requests();
            if (!step.path) {
                EXPECT_TRUE(requests.empty());
                // Nothing was sent, so there is no request whose parameters could be checked.
                continue;
            }
            // A dropped connection may be tried again by the transport: every try asks the same.
            ASSERT_FALSE(requests.empty());
            for (const auto& request : requests) {
                EXPECT_EQ(request.method, "GET");
                EXPECT_EQ(request.path, api(step.path));
                EXPECT_EQ(request.queryValue("start"), step.start);
                EXPECT_EQ(request.queryValue("count"), "20");
                EXPECT_EQ(request.queryValue("history"), "0");
            }
        }
    }
}

// The four entry calls differ in path and in the history flag, and load-more has no argument for
// either. The manager must therefore remember the type from the entry call, which the second half
// checks with an empty next page.
TEST_F(KivoraMatchManagerScheduleTest, EntryCallsSetTheTypeAndKeepTheIds) {
    struct Case {
        std::function<std::string(KivoraMatchManager&)> call;
        const char* path;
        const char* history;
    };
    const std::vector<Case> cases = {
        {[](auto& m) { return m.receiveCurrentTeamScheduleWithTeamID("3"); }, kTeamPath, "0"},
        {[](auto& m) { return m.receiveHistoryTeamShceduleWithTeamID("3"); }, kTeamPath, "1"},
        {[](auto& m) { return m.receiveCurrentPersonalScheduleList("77"); }, kUserPath, "0"},
        {[](auto& m) { return m.receiveHistoryPersonalScheduleList("77"); }, kUserPath, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + c.history);
        server().clear();
        server().route("GET", api(c.path), uitest::Reply::json(page(1, 3)));
        KivoraMatchManager m;
        // Before any entry call there is no type, neither "0" nor "1".
        EXPECT_EQ(m.scheduleType(), "");
        ASSERT_EQ(c.call(m), "0");
        EXPECT_EQ(m.scheduleType(), c.history);
        const auto request = server().lastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->queryValue("history"), c.history);
        // One entry call sets one id: a team call leaves userID empty and a personal call leaves
        // teamID empty.
        const bool team = std::string(c.path) == kTeamPath;
        EXPECT_EQ(request->queryValue("teamId"), team ? "3" : "");
        EXPECT_EQ(m.teamID(), team ? "3" : "");
        EXPECT_EQ(m.userID(), team ? "" : "77");
        // The personal schedule is the session's: no other user's id leaves the device.
        for (const auto& [key, value] : request->query) EXPECT_NE(value, "77") << key;
        // The received matches are also available as one flat list across groups, in reply order.
        ASSERT_EQ(m.receivedMatchDictList().size(), 3u);
        EXPECT_EQ(m.receivedMatchDictList()[2]->matchId, 3);
        // The type stays for the pages that follow.
        server().route("GET", api(c.path), uitest::Reply::json(kEmptyPage));
        // This compares pointers and works because the cases are filled from the constants
        // themselves. A new case has to use kTeamPath too, not a literal with the same text.
        EXPECT_EQ(c.path == kTeamPath ? m.loadMoreTeamScheduelMatch() : m.loadMorePersonalScheduleMatch(),
                  KivoraMatchManager::kScheduleLoaded);
        EXPECT_EQ(server().lastRequest()->queryValue("history"), c.history);
        EXPECT_EQ(m.receivedMatchDictList().size(), 3u);
    }
}

// A match is compared with its neighbour, not with earlier groups of the same day: match 4 returns
// to 8 March after match 3 on the 9th and opens a third group. These dates are all after the set
// present, so everything lands on the current side.
TEST_F(KivoraMatchManagerScheduleTest, DayGroupsFollowTheDeviceCalendar) {
    // Back and forth between days: three groups.
    EXPECT_EQ(classified({record(1, "2016-03-08 10:00:00"), record(2, "2016-03-08 18:00:00"),
                          record(3, "2016-03-09 10:00:00"), record(4, "2016-03-08 20:00:00")}),
              "c:1-2,3-3,4-4 h:");
    // 23:30 and 00:30 are one UTC day but two here; 07:30 and 08:30 the other way round.
    EXPECT_EQ(classified({record(1, "2016-03-08 23:30:00"), record(2, "2016-03-09 00:30:00")}), "c:1-1,2-2 h:");
    // In Shanghai time 07:30 on the 9th is 23:30 UTC of the 8th, and 08:30 is 00:30 UTC of the
    // 9th. Grouping by UTC date would split the two.
    EXPECT_EQ(classified({record(1, "2016-03-09 07:30:00"), record(2, "2016-03-09 08:30:00")}), "c:1-2 h:");
}

TEST_F(KivoraMatchManagerScheduleTest, AGroupIsPastTwoHoursAfterItsFirstStart) {
    // Noon now: 10:00:00 is exactly 7200 s ago, also on the current schedule; 10:00:01 is not, on
    // the past one. A later match of the group does not move it.
    EXPECT_EQ(classified({record(1, "2016-03-05 10:00:00"), record(2, "2016-03-05 11:59:00")}, "0"), "c: h:1-2");
    // The first start was 7199 s ago, one second short of the limit, so the group is current.
    // Match 2 began three hours ago but is not first and does not count, and asking for the past
    // schedule does not force the group into the past.
    EXPECT_EQ(classified({record(1, "2016-03-05 10:00:01"), record(2, "2016-03-05 09:00:00")}, "1"), "c:1-2 h:");
    // Past and current groups of one page, in page order.
    EXPECT_EQ(classified({record(1, "2016-03-07 10:00:00"), record(2, "2016-03-04 10:00:00"),
                          record(3, "2016-03-06 10:00:00"), record(4, "2016-03-03 10:00:00")},
                         "1"),
              "c:1-1,3-3 h:2-2,4-4");
    // Without a readable start a match keeps a group of its own, counted as current.
    EXPECT_EQ(classified({record(1, "2016-03-01 10:00:00"), record(2, ""), record(3, "昨天"),
                          record(4, "2016-03-01 11:00:00")}),
              "c:2-2,3-3 h:1-1,4-4");
}

// The first page lies on 1 March and becomes past group 1-20. Match 21 is on the same day but
// arrives with the second page, and pages are grouped separately, so it forms group 21-21 instead
// of joining.
TEST_F(KivoraMatchManagerScheduleTest, LaterPagesAppendAndADaySplitsAcrossPages) {
    server().route("GET", api(kTeamPath), uitest::Reply::json(page(1, 20, "2016-03-01")));
    ASSERT_EQ(manager.receiveCurrentTeamScheduleWithTeamID("3"), "0");
    server().route("GET", api(kTeamPath), uitest::Reply::json(listReply({record(21, "2016-03-01 20:00:00"),
                                                                         record(22, "2016-03-10 20:00:00")})));
    ASSERT_EQ(manager.loadMoreTeamScheduelMatch(), "0");
    EXPECT_EQ(lists(manager), "c:22-22 h:1-20,21-21");
    EXPECT_EQ(manager.pageNum(), 2) << "the page the next load-more asks";
    // An index is valid from 0 to the number of groups minus one; beyond that, or below zero, the
    // result is empty and not an error.
    ASSERT_TRUE(manager.getHistoryMatchScheduleAtIndex(1));
    EXPECT_EQ(manager.getHistoryMatchScheduleAtIndex(1)->front()->matchId, 21);
    EXPECT_EQ(manager.getHistoryMatchScheduleAtIndex(0)->size(), 20u);
    EXPECT_FALSE(manager.getHistoryMatchScheduleAtIndex(2));
    EXPECT_FALSE(manager.getCurrentMatchScheduleAtIndex(-1));
    // The past side holds 21 matches in two groups, and the size of this array is that of the
    // groups. The current array checked at the end of the test counts single matches.
    EXPECT_EQ(manager.getMainPageHistoryArray().size(), 2u);

    // A huge page is classified whole: 3000 matches over 30 days.
    json records = json::array();
    // A hundred matches per day: i = 2999 gives day 1 + 29 = 30, hour 8 + 9 = 17 and minute 9. The
    // days are consecutive in April, after the set present, which gives 30 current groups and no
    // past one.
    for (int i = 0; i < 3000; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2016-04-%02d %02d:%02d:00", 1 + i / 100, 8 + i % 100 / 10, i % 10);
        records.push_back(record(100 + i, time));
    }
    server().route("GET", api(kTeamPath), uitest::Reply::json(listReply(records)));
    ASSERT_EQ(manager.receiveCurrentTeamScheduleWithTeamID("3"), "0");
    EXPECT_EQ(manager.getCurrentMatchListCount(), 30);
    EXPECT_EQ(manager.getHistoryMatchListCount(), 0);
    EXPECT_EQ(manager.getMainPageCurretnArray().size(), 3000u);
}

// Pins the edges of each window to the second. In game runs from 45 minutes before the start to
// 120 minutes after it, both included. Began excludes the start itself and ends at 120 minutes.
// The day windows also open just after the start and last two hours longer than their names say:
// 74 and 50 hours.
TEST_F(KivoraMatchManagerTest, TimeWindowBoundaries) {
    using namespace std::chrono;
    using M = KivoraMatchManager;
    const KivoraMatchManager manager;
    struct Case {
        const char* name;
        std::function<bool(base::Date, base::Date)> window;
        // Negative before the start. Nanoseconds hold the whole table exactly, from 100
        // microseconds to five days, so any rounding seen comes from the manager.
        nanoseconds sinceStart;
        bool expected;
    };
    // This one is called on an instance, hence the wrapper that gives it the same shape as the
    // static functions in the table.
    const auto twoDays = [&manager](base::Date s, base::Date n) { return manager.isTwoDaysAfterMatchBegin(s, n); };
    // Two rows depend on float precision. Near 120, and also near 74, neighbouring floats are
    // about 0.0000076 apart. 100 microseconds are 0.0000017 minutes and 1 ms is 0.0000003 hours,
    // so both vanish in rounding and the edge still counts as inside. A whole second is large
    // enough to be seen. Changing the calculation to double would turn these two rows around.
    const std::vector<Case> cases = {
        {"45 till", M::isFortyFiveMinutesTillMatch, -45min - 1s, false},
        {"45 till", M::isFortyFiveMinutesTillMatch, -45min, true},
        {"45 till", M::isFortyFiveMinutesTillMatch, -45min + 1s, true},
        {"45 till", M::isFortyFiveMinutesTillMatch, hours(24 * 5), true},
        {"in game", M::isMatchInGame, -45min - 1s, false},
        {"in game", M::isMatchInGame, -45min, true},
        {"in game", M::isMatchInGame, 0min, true},
        {"in game", M::isMatchInGame, 120min, true},
        {"in game", M::isMatchInGame, 120min + 100us, true},  // narrowed to float: still 120
        {"in game", M::isMatchInGame, 120min + 1s, false},
        {"two hours", M::isTwoHoursFromMatchBegin, -3h, false},
        {"two hours", M::isTwoHoursFromMatchBegin, 120min, false},
        {"two hours", M::isTwoHoursFromMatchBegin, 120min + 1s, true},
        {"began", M::hasGameBegan, -1s, false},
        {"began", M::hasGameBegan, 0s, false},
        {"began", M::hasGameBegan, 1s, true},
        {"began", M::hasGameBegan, 120min, true},
        {"began", M::hasGameBegan, 120min + 1s, false},
        {"three days", M::isThreeDaysAfterMatchBegin, -1s, false},
        {"three days", M::isThreeDaysAfterMatchBegin, 0s, false},
        {"three days", M::isThreeDaysAfterMatchBegin, 1s, true},
        {"three days", M::isThreeDaysAfterMatchBegin, 72h + 1min, true},
        {"three days", M::isThreeDaysAfterMatchBegin, 74h, true},
        {"three days", M::isThreeDaysAfterMatchBegin, 74h + 1ms, true},  // narrowed to float: still 74
        {"three days", M::isThreeDaysAfterMatchBegin, 74h + 1s, false},
        {"two days", twoDays, 0s, false},
        {"two days", twoDays, 1s, true},
        {"two days", twoDays, 48h + 1min, true},
        {"two days", twoDays, 50h, true},
        {"two days", twoDays, 50h + 1s, false},
    };
    const base::Date start = at(2016, 3, 5, 15, 0);
    // The second argument is the present, built from the start plus the offset, so these checks do
    // not depend on the set clock.
    for (const auto& c : cases)
        EXPECT_EQ(c.window(start, start + c.sinceStart), c.expected)
            << c.name << " " << duration<double>(c.sinceStart).count() << " s";
}

// The date decides, not the time between the two moments: 23:00 of the evening before is just 90
// minutes away and is not today, while 23:59 is more than 23 hours ahead and is.
TEST_F(KivoraMatchManagerTest, TodayIsTheDeviceCalendarDate) {
    const base::Date now = at(2016, 3, 5, 0, 30);
    EXPECT_FALSE(KivoraMatchManager::isToday(at(2016, 3, 4, 23, 0), now));
    EXPECT_TRUE(KivoraMatchManager::isToday(at(2016, 3, 5, 7, 0), now));
    // In UTC this falls on the 5th while now is still on the 4th, so a comparison of UTC dates
    // would answer no.
    EXPECT_TRUE(KivoraMatchManager::isToday(at(2016, 3, 5, 23, 59), now));
    EXPECT_FALSE(KivoraMatchManager::isToday(at(2016, 3, 6, 0, 0), now));
}

// The zone is read again after the device's setting changed, daylight saving included.
TEST_F(KivoraMatchManagerTest, TodayFollowsAChangeOfTheDeviceZone) {
    using namespace std::chrono;
    const base::Date now = sys_days{year{2016} / 3 / 13} + hours(16);  // 00:00 of the 14th in Shanghai, 12:00 in New York
    const base::Date start = sys_days{year{2016} / 3 / 13} + hours(5);  // 13:00 in Shanghai, 00:00 in New York
    EXPECT_FALSE(KivoraMatchManager::isToday(start, now));
    // The same two moments now fall on one date, 13 March. A zone remembered from the check above
    // would still answer no.
    base::DeviceSettings::setTimeZone("America/New_York");
    EXPECT_TRUE(KivoraMatchManager::isToday(start, now));
    EXPECT_FALSE(KivoraMatchManager::isToday(sys_days{year{2016} / 3 / 13} + hours(4) + minutes(30), now));  // 23:30 of the 12th
    // Daylight saving began that morning: 04:30 UTC of the 14th is 00:30 of the 14th there.
    EXPECT_FALSE(KivoraMatchManager::isToday(sys_days{year{2016} / 3 / 14} + hours(4) + minutes(30), now));
    // At four hours behind UTC this is 23:59 of the 13th, the last minute of that day. Together
    // with the line above it places midnight at 04:00 UTC; with the winter offset it would be at
    // 05:00.
    EXPECT_TRUE(KivoraMatchManager::isToday(sys_days{year{2016} / 3 / 14} + hours(3) + minutes(59), now));
    // Switching back must take effect as well, so the first answer has to return.
    base::DeviceSettings::setTimeZone("Asia/Shanghai");
    EXPECT_FALSE(KivoraMatchManager::isToday(start, now));
    // 23:00 of the 14th in Shanghai, still the date of now.
    EXPECT_TRUE(KivoraMatchManager::isToday(now + hours(23), now));
}
