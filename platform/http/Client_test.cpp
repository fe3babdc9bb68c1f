/*
 * Drives the blocking client against a stub server and checks both ends of a transfer: the
 * Response perform() returns and the request the server recorded. A test sets its routes first,
 * sends, then reads back what arrived. Three things outlive a single transfer: the libcurl handle
 * the thread keeps with its open connections, the process-wide stop flag, and the wait check of
 * the calling thread. Tests that set one of the last two undo it in a destructor, because a failed
 * ASSERT leaves the test body early.
 */
#include "http/Client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "http/Encoding.h"
#include "http/ErrorCodes.h"
#include "http/Multipart.h"
#include "testing/StubServer.h"

namespace http {
namespace {

using namespace std::chrono_literals;
using uitest::Reply;
using uitest::StubServer;

// The steady clock does not jump when the system time is set, so the time-out bounds hold.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// GoogleTest builds a new fixture for each test, so routes and recorded requests start empty. The
// tests that compare requests().size() with an exact number depend on that.
class ClientTest : public ::testing::Test {
protected:
    // The base URL already ends in a slash, so paths are given without one: url("apis/list")
    // arrives at the server as "/apis/list".
    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    StubServer server;
};

TEST(WebAddress, OnlyHttpAndHttpsInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"http://a/b", true}, {"https://a", true}, {"HTTPS://A", true}, {"Http://x", true},
        {"file:///etc/passwd", false}, {"ftp://a", false}, {"javascript:alert(1)", false},
        {"http:/a", false}, {"https:", false}, {"", false}, {"httpx://a", false},
    };
    for (const auto& [url, web] : cases) EXPECT_EQ(http::isWebAddress(url), web) << url;
}

TEST_F(ClientTest, GetSendsItsQueryAndReturnsTheReply) {
    Reply reply = Reply::json(R"({"status":0})");
    reply.headers = {{"X-Count", "3"}};
    server.route("GET", "/apis/list", reply);

    // The value of q holds a space, '&', '=' and non-ASCII text, so it only survives if it is
    // percent-encoded. teamId appears twice on purpose: both must arrive, in the order given.
    Request request(Method::Get, withQuery(url("apis/list"), {{"teamId", "5"}, {"q", "中 文&="}, {"teamId", "6"}}), 5);
    request.setHeader("X-Client", "kivora");
    Response response = perform(request);

    EXPECT_EQ(response.error, NoError);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"status":0})");
    // The lower-case name finds the header too, so the lookup must ignore case.
    EXPECT_EQ(response.header("content-type"), "application/json");
    EXPECT_EQ(response.header("X-Count"), "3");
    // Without a redirect the effective URL libcurl reports is the one that was asked for, encoded
    // query included.
    EXPECT_EQ(response.url, request.url);
    auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "GET");
    EXPECT_EQ(seen->path, "/apis/list");
    EXPECT_EQ(seen->query, (uitest::Pairs{{"teamId", "5"}, {"q", "中 文&="}, {"teamId", "6"}}));
    EXPECT_EQ(seen->header("X-Client"), "kivora");
    EXPECT_EQ(seen->body, "");
}

TEST_F(ClientTest, PostSendsAFormBodyWithoutWaitingForContinue) {
    Request request(Method::Post, url("form"), 5);
    // A repeated name is kept as two fields, and the '&' and '=' inside a value must not split it.
    // With the pad field added below, the server should parse four fields.
    request.setFormFields({{"name", "张三"}, {"note", "a&b=c d"}, {"name", "Li"}});
    // Large enough that a client would otherwise announce "Expect: 100-continue".
    request.body += "&pad=" + std::string(4096, 'x');
    Response response = perform(request);

    EXPECT_EQ(response.error, NoError);
    EXPECT_EQ(response.status, 404);  // unrouted: still a reply
    auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    ASSERT_EQ(seen->form.size(), 4u);
    EXPECT_EQ(seen->form[0], (std::pair<std::string, std::string>{"name", "张三"}));
    EXPECT_EQ(seen->form[1], (std::pair<std::string, std::string>{"note", "a&b=c d"}));
    EXPECT_EQ(seen->form[2], (std::pair<std::string, std::string>{"name", "Li"}));
    // An absent header reads as an empty string here. configure() adds the line "Expect:", which
    // tells libcurl to leave that header out.
    EXPECT_EQ(seen->header("Expect"), "");
    EXPECT_EQ(seen->header("Content-Length"), std::to_string(request.body.size()));
}

TEST_F(ClientTest, EachMethodReachesTheServerAsItself) {
    struct Case {
        Method method;
        std::string body;
        std::string expectedMethod;
    };
    // The rows cover the branches of configure() that send a change. Put and Post take the body
    // path even when the body is empty, with a declared size of 0; Delete takes it only when it
    // has a body, and otherwise just has its method name replaced.
    const Case cases[] = {
        {Method::Put, "a=1", "PUT"},
        {Method::Put, "", "PUT"},
        {Method::Delete, "", "DELETE"},
        {Method::Delete, "ids=3", "DELETE"},
        {Method::Post, "", "POST"},
    };
    for (const auto& c : cases) {
        // The route is registered for the expected method alone and its reply names that method,
        // so a request sent under another method cannot pass by chance.
        server.route(c.expectedMethod, "/item/7", Reply::json("{\"m\":\"" + c.expectedMethod + "\"}"));
        Request request(c.method, url("item/7"), 5);
        if (!c.body.empty()) request.setFormText(c.body);
        Response response = perform(request);
        EXPECT_EQ(response.status, 200) << c.expectedMethod;
        EXPECT_EQ(response.body, "{\"m\":\"" + c.expectedMethod + "\"}");
        auto seen = server.lastRequest();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->method, c.expectedMethod);
        EXPECT_EQ(seen->body, c.body);
        // No content type the caller did not set.
        if (c.body.empty()) {
            // libcurl adds a form content type of its own to a request with post fields. The
            // "Content-Type:" line from configure() suppresses it, and this check breaks if that
            // line goes.
            EXPECT_EQ(seen->header("Content-Type"), "") << c.expectedMethod;
        }
    }
}

TEST_F(ClientTest, JsonBodyCarriesItsContentType) {
    Request request(Method::Post, url("fees?teamId=1"), 5);
    // The line breaks and indentation are there to show that the body travels byte for byte and is
    // not reformatted.
    const std::string json = "[\n    {\n        \"userId\": 12\n    }\n]";
    request.setJsonBody(json);
    perform(request);
    auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->header("Content-Type"), "application/json");
    EXPECT_EQ(seen->body, json);
    EXPECT_EQ(seen->queryValue("teamId"), "1");
}

TEST_F(ClientTest, MultipartBodyParsesOnTheServer) {
    Multipart multipart;
    multipart.addField("title", "标题");
    // The length is passed because the content holds a zero byte, where a plain literal would end:
    // ff d8 00 0d 0a, two dashes and x make 8 bytes. A line break followed by two dashes also
    // looks like the start of a boundary, which the parser must not fall for.
    multipart.addFile("pic", "a\"b\r\nc.jpg", "image/jpeg", std::string("\xff\xd8\x00\r\n--x", 8));
    // This part leaves name, file name and type empty and brings ready-made header lines, so what
    // the server reads for it comes from those lines.
    multipart.addPart({"", "", "", "raw bytes",
                       {"Content-Disposition:form-data;name=\"tweetsImg\";filename=\"image1.png\"",
                        "Content-Type:application/octet-stream"}});
    Request request(Method::Post, url("upload"), 5);
    request.setBody(multipart.body(), "multipart/form-data;boundary=" + multipart.boundary());
    // Callers that state the length themselves must not make it appear twice.
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    Response response = perform(request);

    EXPECT_EQ(response.error, NoError);
    auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    // Counted over the raw header list, since a lookup by name would not reveal a second one.
    int lengths = 0;
    for (const auto& header : seen->headers) lengths += header.first == "Content-Length";
    EXPECT_EQ(lengths, 1);
    ASSERT_EQ(seen->parts.size(), 3u);
    EXPECT_EQ(seen->parts[0].name, "title");
    EXPECT_EQ(seen->parts[0].content, "标题");
    EXPECT_EQ(seen->parts[1].name, "pic");
    // The quote and the line break are gone from the file name, as either would end the quoted
    // value or the header line early: a"b, CR, LF, c.jpg becomes abc.jpg.
    EXPECT_EQ(seen->parts[1].filename, "abc.jpg");
    EXPECT_EQ(seen->parts[1].contentType, "image/jpeg");
    EXPECT_EQ(seen->parts[1].content, std::string("\xff\xd8\x00\r\n--x", 8));
    EXPECT_EQ(seen->parts[2].name, "tweetsImg");
    EXPECT_EQ(seen->parts[2].filename, "image1.png");
    EXPECT_EQ(seen->parts[2].contentType, "application/octet-stream");
    EXPECT_EQ(seen->parts[2].content, "raw bytes");
}

TEST_F(ClientTest, AnErrorStatusWithABodyIsAReply) {
    server.route("GET", "/broken", Reply::json("<html>oops</html>", 500));
    Response response = perform(Request(Method::Get, url("broken"), 5));
    // An HTTP error status is not a transport error. The error stays NoError and the body is kept;
    // only isSuccess() tells the two apart.
    EXPECT_EQ(response.error, NoError);
    EXPECT_TRUE(response.hasReply());
    EXPECT_FALSE(response.isSuccess());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "<html>oops</html>");
}

TEST_F(ClientTest, ASilentServerTimesOutOnTime) {
    Reply never = Reply::json("late");
    never.delay = 5s;
    server.route("GET", "/slow", never);
    server.route("POST", "/slow", never);
    for (Method method : {Method::Get, Method::Post}) {
        auto start = std::chrono::steady_clock::now();
        // 0.3 s becomes 300 ms in milliseconds(), for the connection and for the whole transfer
        // alike.
        Response response = perform(Request(method, url("slow"), 0.3));
        double elapsed = secondsSince(start);
        EXPECT_EQ(response.error, TimedOut) << methodName(method);
        EXPECT_EQ(response.status, 0);
        // A little under 0.3 s, to leave room for rounding between libcurl's timer and this clock.
        EXPECT_GE(elapsed, 0.29);
        // Long before the server's 5 s, with room for a loaded 2-core machine.
        EXPECT_LT(elapsed, 3.0);
    }
}

TEST_F(ClientTest, DroppedConnectionsAreLost) {
    // Two kinds of loss: here the reply breaks off inside its body, while the "/drop" route closes
    // with no reply at all. In the first case bytes may already have been collected, and run()
    // clears them before it returns.
    Reply cut = Reply::dropped(Reply::Drop::MidBody);
    cut.body = std::string(10000, 'x');
    server.route("GET", "/cut", cut);
    server.route("GET", "/drop", Reply::dropped());
    for (const char* path : {"cut", "drop"}) {
        Response response = perform(Request(Method::Get, url(path), 5));
        EXPECT_EQ(response.error, ConnectionLost) << path;
        EXPECT_EQ(response.body, "") << "no half reply";
    }
}

// The server reads the whole request, then closes the connection without a word; the next
// request on that route is answered. A change is never sent again: the server may have acted on
// it. A GET on a kept-alive connection is tried once more, on a fresh one.
TEST(Client, AChangeGoesOutAtMostOnceWhenItsConnectionDrops) {
    struct Case {
        Method method;
        bool reused;
        // How many requests for /change the server should have recorded.
        std::size_t sent;
        int error;
    } cases[] = {
        {Method::Post, false, 1, ConnectionLost}, {Method::Post, true, 1, ConnectionLost},
        {Method::Put, false, 1, ConnectionLost},  {Method::Put, true, 1, ConnectionLost},
        {Method::Delete, false, 1, ConnectionLost}, {Method::Delete, true, 1, ConnectionLost},
        {Method::Get, false, 1, ConnectionLost},  {Method::Get, true, 2, NoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(methodName(c.method)) + (c.reused ? " on a kept-alive connection" : " on a fresh one"));
        StubServer server;  // no connection of an earlier case to reuse
        server.route("GET", "/warm", Reply::json("{}"));
        // The lasting route answers 200 and the one-time route drops the first request. A resend
        // would therefore show up twice: as a second recorded request and as a success. Only the
        // reused GET may do that, because configure() installs onRequest() for the other methods
        // alone, and it aborts a second send that had no reply in between.
        server.route(methodName(c.method), "/change", Reply::json(R"({"status":0})"));
        server.routeOnce(methodName(c.method), "/change", Reply::dropped());
        if (c.reused) {
            // Runs on the same thread, so its connection stays open in that thread's handle for
            // the request under test.
            ASSERT_EQ(perform(Request(Method::Get, server.baseUrl() + "warm", 5)).status, 200);
        }

        Request request(c.method, server.baseUrl() + "change", 5);
        if (c.method == Method::Post || c.method == Method::Put) request.setFormFields({{"fee", "30"}});
        Response response = perform(request);

        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.status, c.error == NoError ? 200 : 0);
        std::vector<uitest::RecordedRequest> changes;
        for (const auto& r : server.requests())
            if (r.path == "/change") changes.push_back(r);
        ASSERT_EQ(changes.size(), c.sent);
        if (c.reused) {
            // The client's port identifies the connection. If the ports differed, the change went
            // out on a fresh connection and the case would not test reuse.
            EXPECT_EQ(changes[0].peerPort, server.requests()[0].peerPort) << "sent on the warm connection";
        }
        if (c.method == Method::Post) {
            EXPECT_EQ(changes[0].formValue("fee"), "30");
        }
    }
}

TEST(Client, ARefusedPortCannotConnect) {
    std::string address;
    {
        // The server lives just long enough to hand out a port; once the scope ends nothing
        // listens there and the connection is refused.
        StubServer gone;
        address = gone.baseUrl() + "x";
    }
    Response response = perform(Request(Method::Get, address, 5));
    EXPECT_EQ(response.error, CannotConnectToHost);
    EXPECT_FALSE(response.errorDetail.empty());
}

TEST_F(ClientTest, OnlyHttpAndHttpsAreFetched) {
    Reply toFile;
    toFile.status = 302;
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    server.route("GET", "/to-file", toFile);
    Reply toFtp = toFile;
    toFtp.headers = {{"Location", "ftp://127.0.0.1/x"}};
    server.route("GET", "/to-ftp", toFtp);

    // The first three addresses are turned down before anything is sent, the last two when the
    // redirect names another scheme. These are separate libcurl options, and both must lead to the
    // same error.
    for (std::string address : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/"),
                                std::string("gopher://127.0.0.1/"), url("to-file"), url("to-ftp")}) {
        Response response = perform(Request(Method::Get, address, 5));
        EXPECT_EQ(response.error, UnsupportedUrl) << address;
        EXPECT_EQ(response.body, "") << address;
    }
}

TEST_F(ClientTest, RedirectsAreFollowedWithinABound) {
    Reply moved;
    moved.status = 302;
    moved.headers = {{"Location", "/final"}};
    server.route("GET", "/start", moved);
    server.route("GET", "/final", Reply::json("done"));
    Response response = perform(Request(Method::Get, url("start"), 5));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "done");
    // The reply carries the address it finally came from, not the one asked for.
    EXPECT_EQ(response.url, url("final"));

    Reply loop;
    loop.status = 302;
    loop.headers = {{"Location", "/loop"}};
    server.route("GET", "/loop", loop);
    // "/loop" points at itself, so libcurl gives up once it has followed kMaxRedirects (16)
    // redirects.
    EXPECT_EQ(perform(Request(Method::Get, url("loop"), 5)).error, TooManyRedirects);

    // A request after a reply is no resend: a change follows a redirect that keeps its method.
    Reply kept;
    // 307 obliges the client to repeat the method and the body. onRequest() thus runs twice in one
    // transfer; the status line of the first reply clears awaitingReply, so the second send is let
    // through.
    kept.status = 307;
    kept.headers = {{"Location", "/saved"}};
    server.route("POST", "/save", kept);
    server.route("POST", "/saved", Reply::json("saved"));
    Request save(Method::Post, url("save"), 5);
    save.setFormFields({{"fee", "30"}});
    Response saved = perform(save);
    EXPECT_EQ(saved.error, NoError);
    EXPECT_EQ(saved.body, "saved");
    EXPECT_EQ(server.lastRequest()->formValue("fee"), "30");
}

TEST_F(ClientTest, AHugeBodyIsReadWhole) {
    // 24 MiB stays under the 64 MiB that onBody() is willing to reserve from a declared length.
    std::string big(24 * 1024 * 1024, '\0');
    // The pattern repeats every 26 bytes, which does not divide the usual power-of-two block
    // sizes, so a lost or swapped block shifts the letters and is noticed.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    Reply reply = Reply::json(big);
    reply.contentType = "application/octet-stream";
    server.route("GET", "/big", reply);
    Response response = perform(Request(Method::Get, url("big"), 20));
    EXPECT_EQ(response.error, NoError);
    EXPECT_EQ(response.body.size(), big.size());
    // Compared inside EXPECT_TRUE so that a failure does not print both bodies.
    EXPECT_TRUE(response.body == big);
}

TEST_F(ClientTest, HeaderValuesCannotAddHeaders) {
    Request request(Method::Get, url("h"), 5);
    request.setHeader("X-Name", "a\r\nX-Injected: 1");
    perform(request);
    auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->header("X-Injected"), "");
    // headerLine() drops only the CR and LF; the rest of the text stays, as part of the one value.
    EXPECT_EQ(seen->header("X-Name"), "aX-Injected: 1");
}

// A reply held far past every bound below: a transfer that ends did not wait for it.
Reply heldReply() {
    Reply held = Reply::json("late");
    held.delay = 60s;
    return held;
}

TEST_F(ClientTest, StoppedTransfersEndUnansweredAndLaterOnesSendNothing) {
    server.route("GET", "/held", heldReply());
    server.route("GET", "/fast", Reply::json("fast"));
    // The stop flag holds for the whole process: left set, it would cancel the transfers of the
    // tests that follow.
    struct Resume {
        ~Resume() { stopTransfers(false); }
    } resume;
    // Declared before the thread that writes it, so on an early exit the thread is joined before
    // this is destroyed.
    std::optional<Response> waited;
    std::jthread waiting([&] { waited = perform(Request(Method::Get, url("held"), 30)); });
    // Wait until the request has reached the server. Stopping sooner could cancel it before it was
    // sent, which is the other case, tested below.
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    stopTransfers();
    waiting.join();
    // Cancelled, not timed out and not the held reply: the stop ended it, with no clock to read.
    EXPECT_EQ(waited->error, Cancelled);
    EXPECT_TRUE(transfersStopped());
    EXPECT_EQ(perform(Request(Method::Get, url("fast"), 5)).error, Cancelled);
    EXPECT_EQ(server.requests().size(), 1u) << "nothing goes out once transfers are stopped";

    stopTransfers(false);
    EXPECT_EQ(perform(Request(Method::Get, url("fast"), 5)).body, "fast");
}

TEST_F(ClientTest, AWaitCheckGivesUpTheTransfersOfItsOwnThread) {
    server.route("GET", "/held", heldReply());
    server.route("GET", "/fast", Reply::json("fast"));
    std::atomic<bool> giveUp{false};
    // The check refers to a local variable. The remover below is declared after that variable and
    // so runs first, which keeps the thread from holding a check with a dangling reference.
    setWaitCheck([&] { return giveUp.load(); });
    struct Remove {
        ~Remove() { setWaitCheck({}); }
    } remove;
    EXPECT_EQ(perform(Request(Method::Get, url("fast"), 5)).body, "fast") << "a check that says no changes nothing";

    // Said while the transfer waits for its reply.
    std::jthread asker([&] {
        // The fast request above was the first, so the second one recorded is the held one, now
        // waiting for its reply.
        if (server.waitForRequests(2, 5s)) giveUp = true;
    });
    // Nothing flows while the reply is held, so the check is asked when libcurl calls onProgress()
    // on its own, about once a second.
    EXPECT_EQ(perform(Request(Method::Get, url("held"), 30)).error, Cancelled);
    asker.join();

    // Already said: the next one is not sent. Another thread's transfers are not its business.
    EXPECT_EQ(perform(Request(Method::Get, url("fast"), 5)).error, Cancelled);
    // Still two, the first fast one and the held one.
    EXPECT_EQ(server.requests().size(), 2u);
    std::optional<Response> elsewhere;
    // The check is thread-local, so the new thread has none, although this thread's check still
    // says to give up. join() makes the result ready for the next line.
    std::jthread([&] { elsewhere = perform(Request(Method::Get, url("fast"), 5)); }).join();
    EXPECT_EQ(elsewhere->body, "fast");
}

TEST(Client, AnUnknownHostIsNotFound) {
    // The .invalid top-level domain is reserved and never resolves.
    Response response = perform(Request(Method::Get, "http://nonexistent.invalid/", 5));
    EXPECT_EQ(response.error, CannotFindHost);
}

}  // namespace
}  // namespace http
