/*
 * Runs downloads against a stub server and checks what the delegate is told: the order of the
 * callbacks, the thread they run on, and the silence after a cancel or once the delegate is gone.
 * Each test hands Download::start a Recorder, then waits for its `ended` flag or, where nothing
 * should arrive, lets a fixed time pass.
 */
#include "http/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/RunLoop.h"
#include "http/ErrorCodes.h"
#include "testing/StubServer.h"
#include "testing/core/Fixture.h"

namespace http {
namespace {

using uitest::Reply;

struct Recorder : DownloadDelegate {
    std::vector<std::string> events;
    int status = 0;
    std::string data;
    int error = 0;
    bool onMain = true;
    bool ended = false;

    // Folds a run of equal events into one entry, since the number of data blocks is not fixed:
    // response, data, data, finish is kept as response, data, finish. `onMain` stays false once a
    // single callback ran elsewhere.
    void note(const std::string& event) {
        onMain = onMain && base::RunLoop::isMainThread();
        if (events.empty() || events.back() != event) events.push_back(event);
    }
    void downloadDidReceiveResponse(Download&, const Response& r) override {
        note("response");
        status = r.status;
    }
    void downloadDidReceiveData(Download&, const std::string& block) override {
        note("data");
        data += block;
    }
    void downloadDidFinish(Download&) override {
        note("finish");
        ended = true;
    }
    void downloadDidFail(Download&, int e) override {
        note("fail");
        error = e;
        ended = true;
    }
};

class DownloadTest : public uitest::Fixture {
protected:
    uitest::StubServer server;
};

TEST_F(DownloadTest, ReportsResponseDataAndFinishInOrderOnTheMainQueue) {
    std::string image(300 * 1024, 'p');
    Reply reply = Reply::json(image);
    reply.contentType = "image/png";
    server.route("GET", "/launch.png", reply);
    auto recorder = std::make_shared<Recorder>();
    auto download = Download::start(Request(Method::Get, server.baseUrl() + "launch.png", 5), recorder);

    ASSERT_TRUE(runUntil([&] { return recorder->ended; }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_TRUE(recorder->onMain);
    EXPECT_EQ(recorder->status, 200);
    EXPECT_TRUE(recorder->data == image);
}

TEST_F(DownloadTest, AMissingResourceIsAReplyAndAFailureIsAFailure) {
    auto notFound = std::make_shared<Recorder>();
    Download::start(Request(Method::Get, server.baseUrl() + "missing", 5), notFound);
    ASSERT_TRUE(runUntil([&] { return notFound->ended; }));
    EXPECT_EQ(notFound->status, 404);
    EXPECT_EQ(notFound->events.back(), "finish");

    auto refused = std::make_shared<Recorder>();
    Download::start(Request(Method::Get, "file:///etc/passwd", 5), refused);
    ASSERT_TRUE(runUntil([&] { return refused->ended; }));
    // No response event comes first: an address that is not fetched fails without a reply.
    EXPECT_EQ(refused->events, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(refused->error, UnsupportedUrl);
}

TEST_F(DownloadTest, NothingArrivesAfterCancelOrOnceTheDelegateIsGone) {
    Reply slow = Reply::json("late");
    slow.delay = std::chrono::milliseconds(200);
    server.route("GET", "/slow", slow);
    auto cancelled = std::make_shared<Recorder>();
    auto download = Download::start(Request(Method::Get, server.baseUrl() + "slow", 5), cancelled);
    // The request has reached the server, which holds its reply for 200 ms, so the cancel falls
    // while the transfer is in flight.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    download->cancel();

    auto gone = std::make_shared<Recorder>();
    Download::start(Request(Method::Get, server.baseUrl() + "slow", 5), gone);
    std::weak_ptr<Recorder> watch = gone;
    // Drops the test's only strong reference; `watch` then shows whether the download kept the
    // delegate alive.
    gone.reset();

    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(5)));
    // The condition is never met, so this waits out 0.5 s, longer than the 200 ms delay, and late
    // callbacks would show.
    runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(cancelled->events.empty());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace http
