#include "http/Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "base/RunLoop.h"
#include "http/Client.h"
#include "http/ErrorCodes.h"
#include "testing/StubServer.h"
#include "testing/core/Fixture.h"

namespace http {
namespace {

using namespace std::chrono_literals;
using uitest::Reply;

class SessionTest : public uitest::Fixture {
protected:
    uitest::StubServer server;
    Session session{2};
};

TEST_F(SessionTest, CompletionsRunOnTheMainQueue) {
    server.route("GET", "/a", Reply::json("A"));
    server.route("GET", "/b", Reply::json("B", 500));
    std::optional<Response> a, b;
    bool onMain = true;
    session.start(Request(Method::Get, server.baseUrl() + "a", 5), [&](const Response& r) {
        onMain = onMain && base::RunLoop::isMainThread();
        a = r;
    });
    session.start(Request(Method::Get, server.baseUrl() + "b", 5), [&](const Response& r) {
        onMain = onMain && base::RunLoop::isMainThread();
        b = r;
    });
    // The transfers finish on their own; the completions wait for the main loop.
    ASSERT_TRUE(server.waitForRequests(2, 5s));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(a || b);

    ASSERT_TRUE(runUntil([&] { return a && b; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(a->body, "A");
    EXPECT_EQ(b->status, 500);
    EXPECT_EQ(b->body, "B");
}

TEST_F(SessionTest, TransportErrorsReachTheCompletion) {
    Reply slow = Reply::json("");
    slow.delay = 5s;
    server.route("GET", "/slow", slow);
    std::optional<Response> done;
    session.start(Request(Method::Get, server.baseUrl() + "slow", 0.3), [&](const Response& r) { done = r; });
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
    EXPECT_EQ(done->error, TimedOut);
}

TEST_F(SessionTest, ACancelledRequestNeverCallsBack) {
    Reply slow = Reply::json("late");
    slow.delay = 400ms;
    server.route("GET", "/slow", slow);
    server.route("GET", "/fast", Reply::json("fast"));
    int calls = 0;
    bool fastDone = false;

    // Cancelled while in flight.
    auto inFlight = session.start(Request(Method::Get, server.baseUrl() + "slow", 5), [&](const Response&) { ++calls; });
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    session.cancel(inFlight);

    // Cancelled after its transfer ended, while the completion waits on the main queue.
    auto finished = session.start(Request(Method::Get, server.baseUrl() + "fast", 5), [&](const Response&) { ++calls; });
    auto& loop = base::RunLoop::main();
    // The completion's hand-off to the main queue, within the same bound as runUntil's.
    for (int i = 0; i < 1000 && loop.pendingBlocks() == 0; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(loop.pendingBlocks(), 1u);
    session.cancel(finished);

    session.start(Request(Method::Get, server.baseUrl() + "fast", 5), [&](const Response&) { fastDone = true; });
    ASSERT_TRUE(runUntil([&] { return fastDone; }));
    // Past the slow reply's delay: its completion would have come by now.
    runUntil([] { return false; }, 0.6);
    EXPECT_EQ(calls, 0);
    session.cancel(12345);  // unknown: ignored
}

TEST_F(SessionTest, OnceTransfersAreStoppedNothingCallsBack) {
    Reply held = Reply::json("late");
    held.delay = 60s;
    server.route("GET", "/held", held);
    server.route("GET", "/fast", Reply::json("fast"));
    struct Resume {
        ~Resume() { stopTransfers(false); }
    } resume;
    int calls = 0;
    session.start(Request(Method::Get, server.baseUrl() + "held", 30), [&](const Response&) { ++calls; });
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    stopTransfers();
    session.start(Request(Method::Get, server.baseUrl() + "fast", 5), [&](const Response&) { ++calls; });
    // The held one ends without its reply, the later one without being sent; neither hands the
    // main queue a completion.
    ASSERT_TRUE(runUntil([&] { return session.pendingCount() == 0; }));
    EXPECT_EQ(base::RunLoop::main().pendingBlocks(), 0u);
    drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SessionTest, WorkOutlivesTheSession) {
    server.route("GET", "/a", Reply::json("A"));
    std::optional<Response> done;
    {
        Session shortLived(1);
        shortLived.start(Request(Method::Get, server.baseUrl() + "a", 5), [&](const Response& r) { done = r; });
    }
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
    EXPECT_EQ(done->body, "A");
}

}  // namespace
}  // namespace http
