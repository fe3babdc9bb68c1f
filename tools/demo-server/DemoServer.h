#pragma once
// A loopback HTTP server answering the app's requests from the fixture data set, and recording
// every request it was sent.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FixtureStore.h"
#include "FormParams.h"

namespace httplib {
class Server;
}

struct RecordedRequest {
    std::string method;
    std::string path;     // below the API base ("account/launch"), or the image path
    FormParams params;    // query and form body together
    std::size_t bodySize = 0;
    int httpStatus = 0;
    std::string error;    // why its handler failed (answered 500), else empty
    std::string note;     // what a reply filter did to its answer, else empty
};

// An API reply on its way out, as a reply filter may change it before it is sent.
struct OutgoingReply {
    int status = 200;
    std::string body;
    std::string contentType;
    int delayMs = 0;          // held this long before it is sent
    bool never = false;       // held without an answer until the server stops (or kNeverHold)
    bool cutMidBody = false;  // the connection closes halfway through the body it announced
    std::string note;         // shown after the request on the console; empty: left as it was
};

class DemoServer {
public:
    explicit DemoServer(std::string fixturesDir);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: a free port); false, with the reason in `error()`, when the
    // fixtures cannot be read or the port cannot be bound.
    bool start(int port = 0);
    void stop();

    int port() const { return port_; }
    std::string origin() const;   // "http://127.0.0.1:N"
    std::string baseUrl() const;  // the API base, ending in "vantor_api/"
    const std::string& error() const { return error_; }
    // What the fixtures hold that the server cannot serve (reported at start, left out).
    std::vector<std::string> fixtureProblems() const { return store_.problems(); }

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Requests being answered right now (the simulator waits for none before it moves on).
    int inFlight() const { return inFlight_.load(); }
    void clearRequests();
    // Called after each request is answered (from a server thread).
    void setObserver(std::function<void(const RecordedRequest&)> observer);
    // Sees every JSON answer below the API base before it is sent (from a server thread); set
    // before start().
    using ReplyFilter = std::function<void(const RecordedRequest&, OutgoingReply&)>;
    void setReplyFilter(ReplyFilter filter) { filter_ = std::move(filter); }

    static constexpr const char* apiPrefix = "/vantor_api/";
    static constexpr std::size_t maxBody = 8 * 1024 * 1024;
    static constexpr std::size_t kWorkers = 64;
    // Past every time-out of the app: a reply held this long has long been given up.
    static constexpr int kNeverHoldSeconds = 60;

private:
    void record(RecordedRequest request);
    // Holds a server thread for `seconds`, or until stop() when `seconds` is below 0 (then at
    // most kNeverHoldSeconds).
    void hold(double seconds);

    std::string fixturesDir_;
    std::string error_;
    int port_ = 0;
    FixtureStore store_;
    // Path → PNG bytes; the keys are fixed at start, a stand-in is drawn when first asked for
    // (a post's photo is large, and a run shows few of them).
    std::map<std::string, std::string> images_;
    std::mutex imagesMutex_;  // the bytes of images_
    std::string imageAt(std::map<std::string, std::string>::iterator named);
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex logMutex_;
    std::vector<RecordedRequest> log_;
    std::function<void(const RecordedRequest&)> observer_;
    std::atomic<int> inFlight_{0};
    ReplyFilter filter_;
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

// One line for the console: method, path and parameters, secrets masked.
std::string describe(const RecordedRequest& request);
