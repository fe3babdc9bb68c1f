#pragma once
// A real HTTP server on 127.0.0.1 (a free port chosen by the system) for tests: it records every
// request and answers by route (method and exact path) with a canned reply. Thread-safe.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uitest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct RecordedPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;    // percent-decoded, without the query
    std::string target;  // the request line's target as sent
    Pairs query;         // in order, duplicates kept, decoded ('+' is a space)
    Pairs form;          // the same for an application/x-www-form-urlencoded body
    Pairs headers;
    std::string body;    // the raw body; empty for multipart bodies, which come as `parts`
    std::vector<RecordedPart> parts;
    int peerPort = 0;    // the client's port: the same for requests on one kept-alive connection

    // The first value of a header (case-insensitive name), query or form key; empty when absent.
    std::string header(const std::string& name) const;
    std::string queryValue(const std::string& key) const;
    std::string formValue(const std::string& key) const;
};

struct Reply {
    enum class Drop {
        None,
        BeforeReply,  // close the connection without answering
        MidBody,      // send the status line, headers and half the body, then close
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Pairs headers;
    std::chrono::milliseconds delay{0};  // waited before answering (or dropping)
    Drop drop = Drop::None;

    static Reply json(std::string body, int status = 200);
    static Reply dropped(Drop how = Drop::BeforeReply);
};

class StubServer {
public:
    StubServer();
    ~StubServer();
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;

    // Answers `method` requests for exactly `path` with `reply` (replacing an earlier route).
    void route(const std::string& method, const std::string& path, Reply reply);
    // Answers the next `method` request for `path` with `reply`, before the route's own reply.
    void routeOnce(const std::string& method, const std::string& path, Reply reply);
    // The answer to unrouted requests; 404 with an empty body until set.
    void setDefaultReply(Reply reply);

    std::vector<RecordedRequest> requests() const;
    // The recorded requests for exactly `path`, in order; an empty `method` matches any method.
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const;
    std::optional<RecordedRequest> lastRequest() const;
    void clear();
    // Waits until at least `count` requests have arrived; false on time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Splits "a=1&b=2" into decoded pairs, keeping order and duplicates; '+' decodes to a space.
Pairs parseUrlEncoded(const std::string& text);

}  // namespace uitest
