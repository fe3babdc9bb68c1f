#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, ServesTheWebPagesTheAppOpens) {
    const std::pair<const char*, const char*> pages[] = {
        {"/vantor_api/activity/contribution?teamId=1&login_user_id=1001", "<title>贡献榜</title>"},
        {"/vantor_api/web/match/comments?matchId=503", "<title>球评</title>"},
        {"/vantor_api/web/notice?id=701", "<title>凯沃</title>"},
        {"/guide/kivoranews/?p=2028", "<title>使用指南</title>"},
        {"/about/", "<title>关于我们</title>"},
        {"/kivoranews/", "<title>资讯</title>"},
    };
    for (const auto& [path, title] : pages) {
        const auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path;
        EXPECT_NE(r->body.find(title), std::string::npos) << path;
    }
    EXPECT_EQ(client->Post("/vantor_api/web/notice", "", "text/plain")->status, 404);
}

TEST_F(DemoServerTest, RecordsEveryRequestInOrder) {
    std::vector<std::string> seen;
    server.setObserver([&](const RecordedRequest& r) { seen.push_back(r.path); });
    call("GET", "account/launch", captain + "&lastLaunchTime=0");
    call("POST", "apis/tweet/praise", "", captain + "&usersId=1001&praise=1&tweetId=702");
    call("GET", "no/such/thing");
    client->Get("/images/teams/1.png");

    const auto log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "account/launch");
    EXPECT_EQ(log[0].params.at("lastLaunchTime"), "0");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].path, "apis/tweet/praise");
    EXPECT_EQ(log[1].params.at("tweetId"), "702");  // from the form body
    EXPECT_EQ(log[1].httpStatus, 200);
    EXPECT_EQ(log[2].httpStatus, 404);
    EXPECT_EQ(log[3].path, "images/teams/1.png");
    EXPECT_EQ(seen, (std::vector<std::string>{"account/launch", "apis/tweet/praise", "no/such/thing", "images/teams/1.png"}));
    // The console line hides the session token.
    EXPECT_EQ(describe(log[0]).find("tk-1001"), std::string::npos);
    EXPECT_NE(describe(log[0]).find("login_token=***"), std::string::npos);

    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

TEST(DemoServer, AReplyFilterChangesTheJsonAnswersAsTheClientReceivesThem) {
    DemoServer server{fixtures};
    server.setReplyFilter([](const RecordedRequest& r, OutgoingReply& out) {
        if (r.path == "account/launch") {
            out.status = 502;
            out.body = "<html>bad gateway</html>";
            out.contentType = "text/html";
            out.note = "swapped";
        } else if (r.path == "apis/message/unread" && r.params.at("login_user_id") == "1001") {
            out.cutMidBody = true;
            out.note = "cut";
        } else if (r.path == "apis/user/getUserClockState") {
            out.never = true;
            out.note = "held";
        }
    });
    ASSERT_TRUE(server.start()) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    const std::string api = DemoServer::apiPrefix;

    const auto swapped = client.Get((api + "account/launch?" + captain).c_str());
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->status, 502);
    EXPECT_EQ(swapped->body, "<html>bad gateway</html>");
    EXPECT_EQ(swapped->get_header_value("Content-Type"), "text/html");

    // The whole body is announced and half of it sent: the client is left short.
    const auto whole = client.Get((api + "apis/message/unread?" + member).c_str());
    ASSERT_TRUE(whole);
    const auto cut = client.Get((api + "apis/message/unread?" + captain).c_str());
    EXPECT_TRUE(!cut || cut->body.size() < whole->body.size());

    // Pictures and the filter's untouched answers go out as they are.
    const auto picture = client.Get("/images/teams/1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);

    // A held request gets no answer while the server runs; stopping it lets the request go.
    std::atomic<bool> answered{false};
    std::thread waiting([&] {
        httplib::Client c("127.0.0.1", server.port());
        c.Get((api + "apis/user/getUserClockState?" + captain).c_str());
        answered = true;
    });
    while (server.requestCount() < 5) std::this_thread::yield();
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.inFlight(), 0);  // held on purpose: nothing under way to wait for
    server.stop();
    waiting.join();

    const auto log = server.requests();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].httpStatus, 502);
    EXPECT_NE(describe(log[0]).find(" -- swapped"), std::string::npos);
    EXPECT_NE(describe(log[2]).find(" -- cut"), std::string::npos);
    EXPECT_TRUE(log[3].note.empty());
    EXPECT_EQ(log[4].path, "apis/user/getUserClockState");
    EXPECT_EQ(log[4].note, "held");
}

TEST_F(DemoServerTest, UnknownPathsAnswerTheNotFoundEnvelope) {
    const std::pair<const char*, const char*> cases[] = {
        {"GET", "apis/nothing/here"},
        {"DELETE", "account/launch"},     // a known path with another method
        {"GET", "apis/matches/abc"},      // an id that is no number
        {"GET", "Apis/Team/Index"},       // paths are case-sensitive
        {"GET", ""},
    };
    for (const auto& [method, path] : cases) {
        const Reply r = call(method, path);
        EXPECT_EQ(r.http, 404) << method << " " << path;
        EXPECT_EQ(r.body, (json{{"status", -1}, {"msg", "未知接口"}})) << method << " " << path;
    }
    const auto outside = client->Get("/elsewhere");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404);
    EXPECT_EQ(json::parse(outside->body)["msg"], "未知接口");
}

TEST_F(DemoServerTest, SurvivesMalformedRequests) {
    // A body that is no proper form still reaches the handler, which refuses what it cannot use.
    Reply r = call("POST", "apis/message/delete", "", "%%%&=&ids=%zz&&&");
    EXPECT_EQ(r.http, 200);
    EXPECT_EQ(r.body["status"], -1);
    r = call("GET", "apis/team/getTeamInfoById", "teamId=1e99999999&teamId=%ff");
    EXPECT_EQ(r.body["status"], -1);
    r = call("GET", "apis/matches/99999999999999999999999");
    EXPECT_EQ(r.body["status"], -1);

    const std::string huge(DemoServer::maxBody + 1024, 'a');
    const auto big = client->Post((std::string(DemoServer::apiPrefix) + "apis/utils/upload").c_str(), huge,
                                  "application/octet-stream");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);

    // Bytes that are no HTTP at all, and a request cut off in its headers.
    for (const std::string& bytes : {std::string("\x01\x02 garbage\r\n\r\n", 14),
                                    std::string("GET /vantor_api/account/launch HTTP/1.1\r\nHost: x")}) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        ::shutdown(fd, SHUT_WR);
        char buffer[512];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(fd);
    }

    // Still answering afterwards.
    EXPECT_EQ(call("GET", "account/launch", guest).body["status"], 1);
}

TEST_F(DemoServerTest, IdleKeptAliveConnectionsDoNotStallANewRequest) {
    // The app keeps a connection alive per request thread and per picture download.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 16; ++i) {
        idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.port()));
        idle.back()->set_keep_alive(true);
        ASSERT_TRUE(idle.back()->Get("/images/teams/1.png")) << i;
    }
    httplib::Client fresh("127.0.0.1", server.port());
    fresh.set_read_timeout(2, 0);
    const auto r = fresh.Get("/images/teams/2.png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(DemoServerTest, ServesThePicturesTheFixturesName) {
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    ASSERT_FALSE(feed["datas"].empty());
    std::string path;
    for (const auto& t : feed["datas"])
        if (!t["imgUrl"].get<std::string>().empty()) path = t["imgUrl"].get<std::string>().substr(0, t["imgUrl"].get<std::string>().find(','));
    ASSERT_FALSE(path.empty());
    const auto png = client->Get(("/" + path).c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(png->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Big enough for the largest place a screen gives a server picture (a badge, a photo across
    // the screen) without drawing it scaled up.
    for (const std::string& picture : {"/" + path, std::string("/images/teams/1.png")}) {
        const auto image = ui::Image::decode(client->Get(picture.c_str())->body);
        ASSERT_TRUE(image) << picture;
        EXPECT_GE(image->pixelWidth(), 256) << picture;
        EXPECT_EQ(image->pixelWidth(), image->pixelHeight()) << picture;
    }

    const auto missing = client->Get("/images/not-in-fixtures.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST(DemoServer, RefusesAFolderWithoutFixtures) {
    DemoServer server("/nonexistent/fixtures");
    EXPECT_FALSE(server.start());
    EXPECT_NE(server.error().find("users.json"), std::string::npos);
}

// What the app uploads is what it reads back: a post's photos and thumbnails, an avatar.
TEST_F(DemoServerTest, UploadedPicturesAreServedAsSent) {
    const auto bytesOf = [](const ui::Image::Bytes& b) { return std::string(b.begin(), b.end()); };
    const std::string first = bytesOf(ui::Image::filled({8, 8}, ui::Color::rgb(200, 30, 30))->jpegData(0.5));
    const std::string second = bytesOf(ui::Image::filled({6, 4}, ui::Color::rgb(30, 30, 200))->pngData());
    const std::string target = std::string(DemoServer::apiPrefix) + "apis/tweet/publish?" + captain +
                               "&tweetsContent=x&matchId=-1&teamId=1&visibleRange=1";
    const httplib::MultipartFormDataItems photos = {{"tweetsImg", first, "image0.png", "application/octet-stream"},
                                                    {"tweetsImg", second, "image1.png", "application/octet-stream"}};
    ASSERT_TRUE(client->Post(target.c_str(), photos));
    const std::string urls = call("GET", "apis/tweet/getlist", captain).body["datas"][0]["imgUrl"];
    const auto comma = urls.find(',');
    ASSERT_NE(comma, std::string::npos) << urls;
    const auto served = [&](const std::string& path) {
        auto r = client->Get(("/" + path).c_str());
        return r && r->status == 200 ? r->get_header_value("Content-Type") + " " + r->body : std::string();
    };
    EXPECT_EQ(served(urls.substr(0, comma)), "image/jpeg " + first);
    EXPECT_EQ(served(urls.substr(comma + 1)), "image/png " + second);
    EXPECT_EQ(served(urls.substr(0, comma) + "_200"), "image/jpeg " + first) << "the thumbnail is the photo";

    const std::string avatarTarget = std::string(DemoServer::apiPrefix) + "apis/utils/upload?" + captain + "&suffix=png";
    auto uploaded = client->Post(avatarTarget.c_str(), second, "application/octet-stream");
    ASSERT_TRUE(uploaded);
    const std::string avatar = json::parse(uploaded->body)["data"]["url"];
    EXPECT_EQ(served(avatar), "image/png " + second);
    // Bytes that are no picture are not served back: the path shows the stand-in.
    auto junk = client->Post(avatarTarget.c_str(), "<script>", "application/octet-stream");
    ASSERT_TRUE(junk);
    const std::string junkPath = json::parse(junk->body)["data"]["url"];
    EXPECT_EQ(served(junkPath).rfind("image/png ", 0), 0u);
    EXPECT_EQ(served(junkPath).find("<script>"), std::string::npos);
}

// Lists page: the team and feed routes by the cursor of their oldest post, the player's posts by
// start and count; 1001's oldest posts, of four and seven photos, belong to no team.
// The simulator's clock stands at 2026-12-16 20:00 in the phone's zone (GMT+8, as the records
// write times): nothing written, sent or read lies after it.
TEST(DemoFixtures, NoPostCommentOrMessageIsDatedAfterTheDemosClock) {
    constexpr const char* kDemoNow = "2026-12-16 20:00:00";
    const auto load = [](const char* name) {
        std::ifstream in(std::string(fixtures) + "/" + name);
        return json::parse(in);
    };
    struct Dated {
        const char* file;
        std::vector<const char*> keys;
    };
    for (const Dated& d : {Dated{"tweets.json", {"createTime"}}, Dated{"photos.json", {"tweetsCreateTime"}},
                           Dated{"messages.json", {"messageTime", "readTime"}}})
        for (const auto& record : load(d.file)) {
            for (const char* key : d.keys)
                if (record.contains(key)) {
                    EXPECT_LE(record[key].get<std::string>(), kDemoNow) << d.file << " " << record.dump();
                }
            for (const auto& c : record.value("comments", json::array()))
                EXPECT_LE(c["createTime"].get<std::string>(), kDemoNow) << d.file << " " << c.dump();
        }
}

// A match day on the server: the game made through the form starts by the clock, its
// goals count in the scorer's figures, and the fee its expense puts on a member is in his own fees.
TEST_F(DemoServerTest, AGameMadeThisSessionFollowsTheClockAndItsResultsReachThePlayers) {
    const base::DateFormatter at("yyyy-MM-dd HH:mm", "Asia/Shanghai");
    struct ClockBack {
        ~ClockBack() { base::setNow(std::nullopt); }
    } clockBack;
    base::setNow(at.parse("2027-01-05 20:00"));
    const std::string game = "&teamAId=1&teamBId=2&teamBName=&pitchId=301&pitchName=&time=2027-1-6T19:00Z&desc="
                             "&teamAColor=&matchType=7&title=&upperLimitOfMember=";
    const Reply made = call("POST", "apis/matches/warmUp", "", captain + game);
    ASSERT_EQ(made.body["status"], 0) << made.text;
    const int id = made.body["data"].get<int>();
    const std::string path = "apis/matches/" + std::to_string(id);
    ASSERT_EQ(call("POST", path + "/users/1003", member).body["status"], 1);
    const json goal = {{"matchEventUserId", "1003"}, {"eventType", "3"}, {"matchEventTime", "30"}};
    const auto recordGoal = [&] {
        return putEvents(*client, id, captain + "&aScore=1&bScore=0", json::array({goal}).dump())["status"];
    };
    const struct {
        const char* now;
        int runState;
    } clock[] = {{"2027-01-06 18:59", 0}, {"2027-01-06 19:00", 1}, {"2027-01-06 23:30", 1}};
    for (const auto& c : clock) {
        base::setNow(at.parse(c.now));
        EXPECT_EQ(match(id, captain)["data"]["matchRunState"], c.runState) << c.now;
        if (c.runState == 0) {
            EXPECT_EQ(recordGoal(), -3) << "not started yet";
        }
    }
    // A fixture's game keeps its state whatever the clock says.
    EXPECT_EQ(match(501, captain)["data"]["matchRunState"], 0);
    // Begun, the home page lists it by its time among the begun matches: the last of them, just
    // before the first coming one.
    const json index = call("GET", "apis/team/index", captain + "&teamId=1").body["matchdatas"];
    std::size_t slot = 0;
    while (slot < index.size() && index[slot]["matchId"] != id) ++slot;
    ASSERT_LT(slot + 1, index.size());
    EXPECT_EQ(index[slot + 1]["matchId"], 501);
    EXPECT_EQ(index[slot + 1]["matchRunState"], 0);

    const auto goals = [&] { return call("GET", "api/v1/users/1003", captain).body["playerData"]; };
    EXPECT_EQ(goals()["goalCount"], 8);
    ASSERT_EQ(recordGoal(), 1);
    EXPECT_EQ(goals()["goalCount"], 9);
    // The sheet edited again replaces its goals rather than adding to them.
    ASSERT_EQ(recordGoal(), 1);
    EXPECT_EQ(goals()["goalCount"], 9);
    EXPECT_EQ(call("GET", "api/v1/users/1002", captain).body["playerData"]["goalCount"], 10) << "his goals in the fixtures' games";

    const auto ownFees = [&](const std::string& who) { return call("GET", "api/v1/user/fees", who + "&start=0&count=20").body["datas"]; };
    const std::size_t captainsBefore = ownFees(captain).size();
    const std::size_t membersBefore = ownFees(member).size();
    const json people = json::array({{{"userId", 1003}, {"name", "王浩然"}, {"amount", "75"}, {"state", 1}},
                                     {{"userId", 1001}, {"name", "陈志远"}, {"amount", "75"}, {"state", 0}}});
    const std::string target = std::string(DemoServer::apiPrefix) + "api/v1/teams/1/funds?" + captain +
                               "&type=0&amount=75&description=%E5%9C%BA%E5%9C%B0%E8%B4%B9&date=2027-1-6";
    ASSERT_TRUE(client->Post(target.c_str(), people.dump(), "application/json"));
    const json mine = ownFees(member);
    ASSERT_EQ(mine.size(), membersBefore + 1);
    EXPECT_EQ(mine[0]["fundDesc"], "场地费");
    EXPECT_EQ(mine[0]["amount"], "75");
    EXPECT_EQ(mine[0]["state"], 1);
    const json captains = ownFees(captain);
    ASSERT_EQ(captains.size(), captainsBefore + 1);
    EXPECT_EQ(captains[0]["state"], 0) << "the new fee first";
}

}  // namespace
