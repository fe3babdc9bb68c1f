#include "testing/StubServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace uitest {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Sends `request` as raw bytes and returns everything the server sends until it closes.
std::string talk(int port, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string received;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return received;
}

std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nX-Probe: one\r\n\r\n";
}

std::string post(const std::string& target, const std::string& contentType, const std::string& body) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " +
           contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string bodyOf(const std::string& reply) {
    auto mark = reply.find("\r\n\r\n");
    return mark == std::string::npos ? std::string() : reply.substr(mark + 4);
}

TEST(StubServer, RecordsAQueryInOrderWithDuplicatesAndEscapes) {
    StubServer server;
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
    const std::string target =
        "/api/%E6%AF%94%E8%B5%9B/list?b=2&a=1&a=%E4%B8%AD%E6%96%87&sp=a+b%20c&empty=&flag&pct=100%25&bad=%zz%4";
    talk(server.port(), get(target));

    auto last = server.lastRequest();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->method, "GET");
    EXPECT_EQ(last->target, target);
    EXPECT_EQ(last->path, "/api/比赛/list");
    Pairs expected{{"b", "2"},       {"a", "1"},        {"a", "中文"}, {"sp", "a b c"},
                   {"empty", ""},    {"flag", ""},      {"pct", "100%"}, {"bad", "%zz%4"}};
    EXPECT_EQ(last->query, expected);
    EXPECT_EQ(last->queryValue("a"), "1");
    EXPECT_EQ(last->header("x-probe"), "one");
    EXPECT_EQ(last->header("Remote_Addr"), "");
    EXPECT_TRUE(last->form.empty());
}

TEST(StubServer, RecordsAFormBodyAndTheRawBody) {
    StubServer server;
    const std::string body = "name=%E5%BC%A0%E4%B8%89&city=%E5%8C%97%E4%BA%AC&name=Li+Si&note=a%26b%3Dc";
    talk(server.port(), post("/form?via=query", "application/x-www-form-urlencoded; charset=utf-8", body));

    auto last = server.lastRequest();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->method, "POST");
    EXPECT_EQ(last->path, "/form");
    EXPECT_EQ(last->body, body);
    Pairs expected{{"name", "张三"}, {"city", "北京"}, {"name", "Li Si"}, {"note", "a&b=c"}};
    EXPECT_EQ(last->form, expected);
    EXPECT_EQ(last->query, (Pairs{{"via", "query"}}));

    // Another content type is kept raw only.
    talk(server.port(), post("/raw", "application/json", "a=1"));
    EXPECT_EQ(server.lastRequest()->body, "a=1");
    EXPECT_TRUE(server.lastRequest()->form.empty());
}

TEST(StubServer, RecordsMultipartParts) {
    StubServer server;
    const std::string body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n标题\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
        "Content-Type:image/jpeg\r\n\r\n\xff\xd8\x00\x01\r\n--XyZ--\r\n"s;
    talk(server.port(), post("/upload", "multipart/form-data; boundary=XyZ", body));

    auto last = server.lastRequest();
    ASSERT_TRUE(last);
    ASSERT_EQ(last->parts.size(), 2u);
    EXPECT_EQ(last->parts[0].name, "title");
    EXPECT_EQ(last->parts[0].content, "标题");
    EXPECT_EQ(last->parts[1].name, "pic");
    EXPECT_EQ(last->parts[1].filename, "a.jpg");
    EXPECT_EQ(last->parts[1].contentType, "image/jpeg");
    EXPECT_EQ(last->parts[1].content, std::string("\xff\xd8\x00\x01", 4));
}

TEST(StubServer, AnswersByMethodAndExactPath) {
    StubServer server;
    Reply created = Reply::json(R"({"status":0})", 201);
    created.headers = {{"X-Answer", "yes"}};
    server.route("GET", "/a", created);

    std::string reply = talk(server.port(), get("/a?x=1"));
    EXPECT_EQ(reply.rfind("HTTP/1.1 201", 0), 0u) << reply;
    EXPECT_NE(reply.find("X-Answer: yes"), std::string::npos);
    EXPECT_NE(reply.find("Content-Type: application/json"), std::string::npos);
    EXPECT_EQ(bodyOf(reply), R"({"status":0})");

    // Other method, longer path: the default answer.
    EXPECT_EQ(talk(server.port(), post("/a", "text/plain", "")).rfind("HTTP/1.1 404", 0), 0u);
    EXPECT_EQ(talk(server.port(), get("/a/b")).rfind("HTTP/1.1 404", 0), 0u);

    server.setDefaultReply(Reply::json("{}", 503));
    EXPECT_EQ(talk(server.port(), get("/other")).rfind("HTTP/1.1 503", 0), 0u);
    EXPECT_EQ(server.requests().size(), 4u);
    server.clear();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(server.lastRequest());
}

TEST(StubServer, DelaysItsAnswerAndRecordsOnArrival) {
    StubServer server;
    Reply slow = Reply::json("late");
    // Long beside the recording, so a loaded 2-core machine can't blur the two: a loopback
    // request reaches the server in milliseconds, here it has 2.5 s.
    slow.delay = 3000ms;
    server.route("GET", "/slow", slow);

    auto start = Clock::now();
    std::string reply;
    std::thread client([&] { reply = talk(server.port(), get("/slow")); });
    EXPECT_TRUE(server.waitForRequests(1, 5s));
    EXPECT_LT(Clock::now() - start, 2500ms) << "recorded before the delay, not after";
    client.join();
    EXPECT_GE(Clock::now() - start, 3000ms);
    EXPECT_EQ(bodyOf(reply), "late");
    EXPECT_FALSE(server.waitForRequests(2, 50ms));
}

TEST(StubServer, DropsConnections) {
    StubServer server;
    server.route("GET", "/drop", Reply::dropped());
    Reply cut = Reply::dropped(Reply::Drop::MidBody);
    cut.body = std::string(1000, 'x');
    server.route("GET", "/cut", cut);

    EXPECT_EQ(talk(server.port(), get("/drop")), "");
    std::string partial = talk(server.port(), get("/cut"));
    EXPECT_EQ(partial.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(partial.find("Content-Length: 1000"), std::string::npos);
    EXPECT_EQ(bodyOf(partial), std::string(500, 'x'));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(StubServer, StopsPromptlyWhileAnAnswerIsDelayed) {
    auto server = std::make_unique<StubServer>();
    Reply never = Reply::json("");
    never.delay = 60s;
    server->route("GET", "/never", never);
    std::thread client([port = server->port()] { talk(port, get("/never")); });
    ASSERT_TRUE(server->waitForRequests(1, 5s));
    auto start = Clock::now();
    server.reset();
    // Far below the 60 s the answer waits, with room for a loaded 2-core machine.
    EXPECT_LT(Clock::now() - start, 10s);
    client.join();
}

}  // namespace
}  // namespace uitest
