// Broken fixture data: what the check reports and leaves out, and how the server answers what
// it still trips over.
#include "FixtureCheck.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "DemoServer.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path bundledFixtures = KIVORA_SOURCE_DIR "/tools/demo-server/fixtures";

TEST(FixtureCheck, LeavesOutRecordsWithoutTheirIdsOrLinksAndNamesFileRecordAndField) {
    const struct {
        const char* file;
        const char* data;
        const char* problem;  // nullptr: nothing wrong
        std::size_t kept;
    } cases[] = {
        {"users.json", R"([{"usersId": 1, "userName": 5}])", nullptr, 1},
        {"users.json", R"([{"usersId": 1}, {"usersId": "2"}])",
         "users.json record 2: \"usersId\" is a text, not a whole number; left out", 1},
        {"users.json", R"([{"usersId": 1.5}])",
         "users.json record 1: \"usersId\" is a number with a fraction or beyond 64 bits, not a whole number; left out",
         0},
        {"users.json", R"([null, {"usersId": 3}])", "users.json record 1: is null, not an object; left out", 1},
        {"teams.json", R"([{"teamId": 7, "leader": 1, "admins": [2], "members": [3, "4"]}])",
         "teams.json record 1 (teamId 7): \"members\" is a list, not a list of whole numbers; left out", 0},
        {"teams.json", R"([{"teamId": 7, "admins": [], "members": []}])",
         "teams.json record 1 (teamId 7): \"leader\" is missing; left out", 0},
        {"matches.json", R"([{"matchId": 5, "teamA": 1, "attendance": []}])",
         "matches.json record 1 (matchId 5): \"attendance\" is a list, not an object; left out", 0},
        {"finance.json", R"({"teams": [{"teamId": null}], "users": []})",
         "finance.json \"teams\" record 1: \"teamId\" is null, not a whole number; left out", 0},
        {"finance.json", R"({"teams": {}, "users": []})", "finance.json \"teams\": is an object, not a list; served as empty",
         0},
        {"app.json", R"({"clockBonus": "5"})", nullptr, 0},
    };
    for (const auto& c : cases) {
        json data = json::parse(c.data);
        const auto problems = FixtureCheck::apply(c.file, data);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << c.data << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.data;
        EXPECT_EQ(problems.front(), c.problem);
        const json& list = data.is_object() ? data["teams"] : data;
        EXPECT_EQ(list.size(), c.kept) << c.data;
    }
}

class BrokenFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivora-fixtures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        for (const auto& entry : fs::directory_iterator(bundledFixtures))
            fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    void TearDown() override {
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    json read(const char* name) {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    void write(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::trunc) << text; }
    void start() {
        server = std::make_unique<DemoServer>(dir.string());
        ASSERT_TRUE(server->start()) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    httplib::Result get(const std::string& path) { return client->Get((DemoServer::apiPrefix + path).c_str()); }

    fs::path dir;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(BrokenFixtures, TheServerStartsWithWhatItCanServeAndSaysWhatItLeftOut) {
    write("tweets.json", "[{\"tId\": 701,");
    json teams = read("teams.json");
    teams[1]["leader"] = "1002";
    write("teams.json", teams.dump());
    start();

    const auto problems = server->fixtureProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "teams.json record 2 (teamId 2): \"leader\" is a text, not a whole number; left out");
    EXPECT_EQ(problems[1], "tweets.json: not a JSON list; served as empty");
    auto status = [&](const std::string& path) { return json::parse(get(path)->body, nullptr, false).value("status", 0); };
    EXPECT_EQ(status("apis/team/getTeamInfoById?teamId=1"), 1);
    EXPECT_EQ(status("apis/team/getTeamInfoById?teamId=2"), -1);
    EXPECT_EQ(status("apis/tweet/getlist"), 1);
}

TEST_F(BrokenFixtures, AFileNestedDeeperThanTheAppReadsIsServedAsEmptyAndNamed) {
    // Far past the limit, as deep as once crashed the server before its first answer.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    write("tweets.json", "[{\"tId\": 701, \"content\": " + deep + "}]");
    write("photos.json", "[" + std::string(512, '[') + std::string(512, ']') + "]");  // just inside
    start();

    const auto problems = server->fixtureProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "tweets.json: nested deeper than 512 levels; served as empty");
    EXPECT_EQ(problems[1], "photos.json record 1: is a list, not an object; left out");
    const auto list = get("apis/tweet/getlist");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
}

TEST_F(BrokenFixtures, ATeamWhoseRosterWouldPassTheReplyBoundIsLeftOutAndNamed) {
    json users = read("users.json");
    users[0]["userSign"] = std::string(4096, 'x');
    write("users.json", users.dump());
    json teams = read("teams.json");
    const std::int64_t someone = users[0]["usersId"].get<std::int64_t>();
    teams[1]["members"] = json::array();
    for (int i = 0; i < 5000; ++i) teams[1]["members"].push_back(someone);
    write("teams.json", teams.dump());
    start();

    const auto problems = server->fixtureProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("teams.json record 2 (teamId 2): its roster of 5001 members makes a reply (", 0), 0u)
        << problems[0];
    EXPECT_NE(problems[0].find(", over the 4096 KB one reply may hold; left out"), std::string::npos) << problems[0];
    auto status = [&](const std::string& path) { return json::parse(get(path)->body, nullptr, false).value("status", 0); };
    EXPECT_EQ(status("apis/team/getTeamInfoById?teamId=1"), 1);
    EXPECT_EQ(status("apis/team/getTeamInfoById?teamId=2"), -1);
}

// Members named again and again: every reply built from the roster counts each repeat, the
// schedules that list the roster with every match included.
TEST_F(BrokenFixtures, ARosterRepeatingItsMembersIsMeasuredByEveryReplyItMakes) {
    json teams = read("teams.json");
    teams[0]["members"] = json::array();
    for (int i = 0; i < 5000; ++i) teams[0]["members"].push_back(i % 2 ? 1003 : 1004);
    write("teams.json", teams.dump());
    json groups = read("groups.json");
    groups[1]["members"] = json::array();
    for (int i = 0; i < 40000; ++i) groups[1]["members"].push_back(1001);
    write("groups.json", groups.dump());
    start();

    const auto problems = server->fixtureProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("groups.json record 2 (groupId " + groups[1]["groupId"].dump() +
                                    "): its members make a reply (apis/team/group/list) of ",
                                0),
              0u)
        << problems[0];
    EXPECT_EQ(problems[1].rfind("teams.json record 1 (teamId 1): its roster of 5002 members makes a reply "
                                "(apis/team/index) of ",
                                0),
              0u)
        << problems[1];
    EXPECT_NE(problems[1].find(" KB, over the 4096 KB one reply may hold; left out"), std::string::npos);
    // Every reply the roster and the groups fed stays within the bound, and comes at once.
    const std::string session = "&login_user_id=1001&login_token=tk-1001-7f3a9c";
    for (const char* path : {"apis/team/getTeamInfoById?teamId=1", "apis/team/index?teamId=1",
                             "apis/team/getTeamInfoById?teamId=2", "apis/team/index?teamId=2",
                             "api/v1/user/matches?start=0&count=0", "apis/team/group/list?teamId=1",
                             "apis/team/group/list?teamId=2", "api/v1/teams/2/matches?start=0&count=0"}) {
        const auto r = get(path + session);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path;
        EXPECT_LE(r->body.size(), FixtureCheck::kMaxReplyBytes) << path;
    }
    EXPECT_EQ(json::parse(get("apis/team/getTeamInfoById?teamId=1")->body).value("status", 0), -1);
}

TEST_F(BrokenFixtures, AHandlerThatTripsOverAValueAnswers500AndIsRecorded) {
    json teams = read("teams.json");
    teams[0]["teamName"] = 42;  // a number where a text was; the match page reads it as a text
    write("teams.json", teams.dump());
    start();

    const auto failed = get("apis/matches/501");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(json::parse(failed->body), json::parse(R"({"status":-1,"msg":"服务器内部错误"})"));
    // Recorded like any other request, its error in the printed line, and no longer in flight.
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].httpStatus, 500);
    const std::string line = describe(requests[0]);
    EXPECT_EQ(line.rfind("500 GET apis/matches/501 -- handler failed: [json.exception.", 0), 0u)
        << line;
    EXPECT_EQ(server->inFlight(), 0);
    // The server goes on answering.
    const auto next = get("apis/team/getTeamInfoById?teamId=2");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(server->requestCount(), 2u);
}

// A fee person with no state, or one neither 0 nor 1, is counted neither paid nor owing once the
// unit is counted again, as the app lists neither.
TEST_F(BrokenFixtures, AFeePersonWithoutAStateOfZeroOrOneCountsInNeither) {
    json finance = read("finance.json");
    json& people = finance["teams"][0]["units"][0]["feeList"];
    ASSERT_EQ(people[1]["id"], 9011);
    ASSERT_EQ(people[3]["id"], 9013);
    ASSERT_EQ(people[4]["id"], 9019);
    people[1]["state"] = 7;
    people[3].erase("state");
    people[4]["state"] = "1";
    write("finance.json", finance.dump());
    start();
    const std::string captain = "?api=v2&deviceId=ios&login_token=tk-1001-7f3a9c&login_user_id=1001";
    const std::string fee = DemoServer::apiPrefix + std::string("api/v1/teams/1/funds/701");
    const auto confirmed = client->Put((fee + "/fees/9012" + captain).c_str(), "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(json::parse(confirmed->body, nullptr, false).value("status", 0), 1) << confirmed->body;
    const auto unit = client->Get((fee + captain).c_str());
    ASSERT_TRUE(unit);
    const json data = json::parse(unit->body, nullptr, false)["data"];
    // Paid: 9010 and the confirmed 9012; owing: nobody left with a state of 1.
    EXPECT_EQ(data["done"], "2");
    EXPECT_EQ(data["undone"], "0");
    EXPECT_EQ(data["due"], "0");
}

}  // namespace
