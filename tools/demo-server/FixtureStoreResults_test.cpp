/*
 * Drives the match event, final score and formation picture routes of a running demo server over
 * HTTP and checks the replies. The tests send refused requests first and confirm that the match is
 * untouched, then send an accepted one and read it back through other routes. That order matters,
 * because an accepted score sheet stays in the server's store until the server is started afresh.
 * Match 506 serves as the unplayed game to be scored, and 503 as one the fixtures already hold a
 * result for.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

// Numbers go in as strings, while the tests expect them back as integers. The match id inside is
// 506 for each event, even when the sheet is put to match 503 further down, so the match in the
// request path decides where events are stored.
json event(const char* userId, const char* type, const char* minute) {
    return {{"matchEventUserId", userId}, {"matchEventMatchId", "506"}, {"eventType", type},
            {"matchEventDesc", ""},       {"matchEventTime", minute},   {"matchEventTeamId", "1"}};
}

// The refusals have to run before the accepted sheet: each is followed by a check that teamAStatus
// is still 0, and the first accepted sheet turns it to 1.
TEST_F(DemoServerTest, TheScoreSheetsEventsAreKeptAndReadBackWithTheScore) {
    const Reply none = call("GET", "apis/matches/506/events", captain);
    ASSERT_EQ(none.http, 200);
    EXPECT_EQ(none.body["status"], 1);
    EXPECT_EQ(none.body["datas"], json::array());

    // One rejected request with the status it must answer: -1 for the wrong person, -2 for an
    // unknown match, -3 for a match or score that cannot be recorded, 0 for a bad body.
    struct Refusal {
        const char* what;
        int matchId;
        std::string query;
        json body;
        int status;
    };
    const json goal = event("1002", "3", "23");
    // Each row breaks one rule. Two goals against aScore=1 are one too many, and one event of type
    // 6 counts against bScore=0. The unstarted game is sent an empty list, so its -3 cannot come
    // from an event.
    const std::vector<Refusal> refusals = {
        {"a member who does not manage the team", 506, member + "&aScore=1&bScore=0", json::array({goal}), -1},
        {"nobody logged in", 506, guest + "&aScore=1&bScore=0", json::array({goal}), -1},
        {"no such match", 999, captain + "&aScore=1&bScore=0", json::array({goal}), -2},
        {"a game not started", 501, captain + "&aScore=1&bScore=0", json::array(), -3},
        {"a score that is no number", 506, captain + "&aScore=x&bScore=0", json::array({goal}), -3},
        {"a body that is no list", 506, captain + "&aScore=1&bScore=0", json{{"events", 1}}, 0},
        {"an unknown kind of event", 506, captain + "&aScore=1&bScore=0", json::array({event("1002", "9", "1")}), 0},
        {"a minute that is no number", 506, captain + "&aScore=1&bScore=0", json::array({event("1002", "3", "x")}), 0},
        {"a player not signed up", 506, captain + "&aScore=1&bScore=0", json::array({event("1004", "3", "5")}), 0},
        {"more goals than the score", 506, captain + "&aScore=1&bScore=0", json::array({goal, goal}), 0},
        {"more own goals than the opponent's score", 506, captain + "&aScore=1&bScore=0",
         json::array({event("1003", "6", "70")}), 0},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(putEvents(*client, r.matchId, r.query, r.body.dump())["status"], r.status) << r.what;
        // The check reads 506 even for rows aimed at 501 or 999, so a request that lands on the
        // wrong match shows up here.
        EXPECT_EQ(match(506, captain)["data"]["teamAStatus"], 0) << r.what;
    }
    // Broken JSON is passed as raw text, since dump() in the loop above can produce nothing but
    // well-formed bodies.
    EXPECT_EQ(putEvents(*client, 506, captain + "&aScore=1&bScore=0", "[{")["status"], 0);
    EXPECT_EQ(call("GET", "apis/matches/506/events", captain).body["datas"], json::array());

    // This sheet just fits 2:1, with two events of type 3 for aScore=2 and one of type 6 for
    // bScore=1.
    const json sheet = json::array({goal, event("1002", "3", "81"), event("1001", "4", "23"), event("1003", "1", "60"),
                                    event("1003", "6", "88")});
    ASSERT_EQ(putEvents(*client, 506, captain + "&aScore=2&bScore=1", sheet.dump())["status"], 1);
    // Read with the member's session although the captain wrote it, so the result is shared and
    // not tied to the session that recorded it.
    const json played = match(506, member)["data"];
    EXPECT_EQ(played["teamAScore"], 2);
    EXPECT_EQ(played["teamBScore"], 1);
    EXPECT_EQ(played["teamAStatus"], 1);
    EXPECT_EQ(played["resultMsg"], "胜");

    // Read back as the sheet reads them, in the order sent, each with its player.
    const json datas = call("GET", "apis/matches/506/events", captain).body["datas"];
    // The loop below indexes datas by the expected rows, so a different size must end the test
    // here.
    ASSERT_EQ(datas.size(), sheet.size());
    // Minute 23 comes again after minute 81, which shows that the events are not sorted by time.
    const std::vector<std::tuple<int, std::int64_t, int, std::string>> expected = {
        {3, 1002, 23, "李明轩"}, {3, 1002, 81, "李明轩"}, {4, 1001, 23, "陈志远"}, {1, 1003, 60, "王浩然"},
        {6, 1003, 88, "王浩然"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto e = DressesPlayerScoreModel::initWithData(datas[i]);
        const auto& [type, user, minute, name] = expected[i];
        EXPECT_EQ(e->eventType, type) << i;
        EXPECT_EQ(e->matchEventUserId, user) << i;
        EXPECT_EQ(e->matchEventTime, minute) << i;
        ASSERT_TRUE(e->InstanceModel) << i;
        EXPECT_EQ(e->InstanceModel->userName, name) << i;
        // The player record embedded in an event is readable by others, so it must not carry that
        // player's session token.
        EXPECT_FALSE(datas[i]["usersMatchEventUserInstance"].contains("token")) << i;
    }

    // Editing the sheet replaces its events.
    ASSERT_EQ(putEvents(*client, 506, captain + "&aScore=1&bScore=1", json::array({goal}).dump())["status"], 1);
    // One event is left, not the earlier five plus one. The sheet is accepted with a bScore of 1
    // and no event for it, so a score may exceed the events listed.
    EXPECT_EQ(call("GET", "apis/matches/506/events", captain).body["datas"].size(), 1u);
    EXPECT_EQ(match(506, captain)["data"]["resultMsg"], "平");
    // Reading events of an unknown match answers -1, whereas putting a sheet to one answers -2.
    EXPECT_EQ(call("GET", "apis/matches/999/events", captain).body["status"], -1);
}

// A played game's score tab and its report tell the goals the fixtures recorded for it.
TEST_F(DemoServerTest, APlayedGamesEventsAreItsScoreTabAndItsReport) {
    const json events = call("GET", "apis/matches/503/events", captain).body["datas"];
    std::int64_t goals = 0;
    for (const auto& e : events) {
        // The comparison is with the number 3, so an event type returned as the string "3" would
        // count nothing and fail the check against teamAScore.
        goals += e["eventType"] == 3;
        EXPECT_TRUE(e.contains("usersMatchEventUserInstance")) << e.dump();
    }
    const json m = match(503, captain)["data"];
    EXPECT_EQ(goals, m["teamAScore"]);
    // The match record leaves its events out, so a client has to ask the events route for them.
    EXPECT_FALSE(m.contains("events"));
    const auto page = client->Get((std::string(DemoServer::apiPrefix) + "web/match/comments?matchId=503").c_str());
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("第12分钟 · 陈志远 进球（李明轩 助攻）"), std::string::npos);
    EXPECT_NE(page->body.find("第71分钟 · 陈志远 进球（王浩然 助攻）"), std::string::npos);
    std::size_t lines = 0;
    // Each search resumes one character past the last hit, so every "<li>" on the page is counted
    // once.
    for (std::size_t at = page->body.find("<li>"); at != std::string::npos; at = page->body.find("<li>", at + 1)) ++lines;
    EXPECT_EQ(lines, 5u) << "three named goals and the opponent's two";

    // Recording the sheet again this session replaces them and counts only what it changed.
    const auto goalsOf = [&](int userId) {
        return call("GET", "api/v1/users/" + std::to_string(userId), captain).body["playerData"]["goalCount"];
    };
    // Must be read before the sheet is put, as the check below measures the difference.
    const json before = goalsOf(1001);
    ASSERT_EQ(putEvents(*client, 503, captain + "&aScore=3&bScore=2",
                        json::array({event("1001", "3", "12"), event("1001", "3", "71"), event("1001", "3", "80")}).dump())["status"],
              1);
    // The new sheet gives player 1001 three goals where the old one gave him two, so his total
    // rises by 3 - 2 = 1. Adding the sheet without taking the old one off would give 3.
    EXPECT_EQ(goalsOf(1001), before.get<int>() + 1);
    EXPECT_EQ(call("GET", "apis/matches/503/events", captain).body["datas"].size(), 3u);
}

// A plain score without events follows the same permission and state rules as the sheet: -1 for
// the wrong person, -3 for a negative score or a game not started.
TEST_F(DemoServerTest, TheFinalScoreIsRecordedByTheHomeTeamsManagers) {
    const std::string path = "apis/matches/506/score";
    EXPECT_EQ(call("PUT", path, member + "&matchId=506&aScore=3&bScore=1").body["status"], -1);
    EXPECT_EQ(call("PUT", path, guest + "&matchId=506&aScore=3&bScore=1").body["status"], -1);
    EXPECT_EQ(call("PUT", path, captain + "&matchId=506&aScore=-1&bScore=1").body["status"], -3);
    EXPECT_EQ(call("PUT", "apis/matches/501/score", captain + "&matchId=501&aScore=3&bScore=1").body["status"], -3);
    EXPECT_EQ(match(506, captain)["data"]["teamAStatus"], 0);

    // The session and the score may come in the form body as well.
    const Reply r = call("PUT", path, "", captain + "&matchId=506&aScore=3&bScore=1");
    ASSERT_EQ(r.http, 200);
    EXPECT_EQ(r.body["status"], 1);
    const json played = match(506, captain)["data"];
    EXPECT_EQ(played["teamAScore"], 3);
    EXPECT_EQ(played["teamBScore"], 1);
    EXPECT_EQ(played["teamAStatus"], 1);
    // What the session recorded is gone when the server starts again.
    server.stop();
    // Built from the same fixtures, so if the first server had written the 3:1 back to them,
    // teamAStatus would read 1 below.
    DemoServer fresh{fixtures};
    ASSERT_TRUE(fresh.start()) << fresh.error();
    httplib::Client again("127.0.0.1", fresh.port());
    auto reply = again.Get((std::string(DemoServer::apiPrefix) + "apis/matches/506?" + captain).c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->body)["data"]["teamAStatus"], 0);
}

TEST_F(DemoServerTest, AFormationPictureIsKeptForItsMatchAndTeamAndItsPathServed) {
    EXPECT_TRUE(call("GET", "apis/matches/506/formationInfo/1", captain).body["data"].is_null());
    // Posts the picture as a multipart form and returns the reply's status. No reply, or a reply
    // without a status, gives 0, which none of the expectations below accepts.
    const auto upload = [&](const std::string& session, int team, const std::string& bytes = "jpeg") {
        const std::string target = std::string(DemoServer::apiPrefix) + "apis/matches/506/formation/" +
                                   std::to_string(team) + "?" + session + "&isPush=1";
        const httplib::MultipartFormDataItems picture = {
            {"formationImg", bytes, "imagematchFormation.png", "application/octet-stream"}};
        auto r = client->Post(target.c_str(), picture);
        return r ? json::parse(r->body, nullptr, false).value("status", 0) : 0;
    };
    EXPECT_EQ(upload(member, 1), -1) << "a member uploads nothing";
    EXPECT_EQ(upload(captain, 3), -1) << "only for the home team";
    // The two refused uploads must leave no path behind.
    EXPECT_TRUE(call("GET", "apis/matches/506/formationInfo/1", captain).body["data"].is_null());
    EXPECT_EQ(upload(captain, 1), 1);
    const std::string path = call("GET", "apis/matches/506/formationInfo/1", member).body.value("data", "");
    // rfind with position 0 tests for a prefix; the rest of the path is left open.
    EXPECT_EQ(path.rfind("images/uploads/formation-506-", 0), 0u) << path;
    auto picture = client->Get(("/" + path).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    // A picture upload is served back as it came, under a new path.
    const auto jpeg = ui::Image::filled({8, 8}, ui::Color::rgb(0, 120, 0))->jpegData(0);
    EXPECT_EQ(upload(captain, 1, std::string(jpeg.begin(), jpeg.end())), 1);
    const std::string second = call("GET", "apis/matches/506/formationInfo/1", member).body.value("data", "");
    // A new path per upload keeps a client that caches by address from showing the old picture.
    EXPECT_NE(second, path);
    auto served = client->Get(("/" + second).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(served->body, std::string(jpeg.begin(), jpeg.end()));
}

}  // namespace
