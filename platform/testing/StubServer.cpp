#include "testing/StubServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace uitest {

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed escape ("%4", "%zz") is kept as it stands.
std::string percentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string firstValue(const Pairs& pairs, const std::string& key, bool ignoreCase) {
    for (const auto& [k, v] : pairs) {
        if (ignoreCase ? equalsIgnoringCase(k, key) : k == key) return v;
    }
    return {};
}

// The accepted sockets on `localPort` (from any peer when `remotePort` is -1), found below the
// library, which offers no way to drop a connection or to end the ones idling in keep-alive.
std::vector<int> acceptedSockets(int localPort, int remotePort) {
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (remotePort < 0 || ntohs(peer.sin_port) == remotePort) found.push_back(fd);
    }
    return found;
}

void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void cutOff(int fd, const Reply& reply) {
    if (reply.drop == Reply::Drop::MidBody) {
        // Promise more than is sent, so the client sees the body end early.
        std::size_t promised = std::max<std::size_t>(reply.body.size(), 2);
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\n";
        if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        head += "Content-Length: " + std::to_string(promised) + "\r\n\r\n";
        sendAll(fd, head + reply.body.substr(0, reply.body.size() / 2));
    }
    ::shutdown(fd, SHUT_RDWR);
}

}  // namespace

Pairs parseUrlEncoded(const std::string& text) {
    Pairs pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            std::size_t eq = item.find('=');
            if (eq == std::string::npos) {
                pairs.emplace_back(percentDecode(item, true), "");
            } else {
                pairs.emplace_back(percentDecode(item.substr(0, eq), true),
                                   percentDecode(item.substr(eq + 1), true));
            }
        }
        start = end + 1;
    }
    return pairs;
}

std::string RecordedRequest::header(const std::string& name) const { return firstValue(headers, name, true); }
std::string RecordedRequest::queryValue(const std::string& key) const { return firstValue(query, key, false); }
std::string RecordedRequest::formValue(const std::string& key) const { return firstValue(form, key, false); }

Reply Reply::json(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::dropped(Drop how) {
    Reply reply;
    reply.drop = how;
    return reply;
}

struct StubServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // a request arrived, or the server is stopping
    std::vector<RecordedRequest> recorded;
    std::map<std::pair<std::string, std::string>, Reply> routes;
    std::map<std::pair<std::string, std::string>, std::deque<Reply>> onceRoutes;
    Reply fallback;
    bool stopping = false;

    Impl() {
        fallback.status = 404;
        fallback.contentType.clear();
    }

    RecordedRequest record(const httplib::Request& req, const httplib::ContentReader* reader) {
        RecordedRequest r;
        r.method = req.method;
        r.target = req.target;
        r.peerPort = req.remote_port;
        std::size_t mark = req.target.find('?');
        r.path = percentDecode(req.target.substr(0, mark), false);
        if (mark != std::string::npos) r.query = parseUrlEncoded(req.target.substr(mark + 1));
        for (const auto& [name, value] : req.headers) {
            // The library adds the peer's and its own address as pseudo-headers.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT") {
                continue;
            }
            r.headers.emplace_back(name, value);
        }
        if (reader && req.is_multipart_form_data()) {
            (*reader)(
                [&](const httplib::MultipartFormData& part) {
                    r.parts.push_back({part.name, part.filename, part.content_type, {}});
                    return true;
                },
                [&](const char* data, std::size_t length) {
                    if (!r.parts.empty()) r.parts.back().content.append(data, length);
                    return true;
                });
        } else if (reader) {
            (*reader)([&](const char* data, std::size_t length) {
                r.body.append(data, length);
                return true;
            });
        } else {
            r.body = req.body;
        }
        if (startsWithIgnoringCase(r.header("Content-Type"), "application/x-www-form-urlencoded")) {
            r.form = parseUrlEncoded(r.body);
        }
        return r;
    }

    void handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
        RecordedRequest r = record(req, reader);
        Reply reply;
        {
            std::unique_lock lock(mutex);
            auto once = onceRoutes.find({r.method, r.path});
            auto found = routes.find({r.method, r.path});
            if (once != onceRoutes.end() && !once->second.empty()) {
                reply = std::move(once->second.front());
                once->second.pop_front();
            } else {
                reply = found != routes.end() ? found->second : fallback;
            }
            recorded.push_back(std::move(r));
            changed.notify_all();
            if (reply.delay.count() > 0) changed.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        if (reply.drop != Reply::Drop::None) {
            for (int fd : acceptedSockets(req.local_port, req.remote_port)) cutOff(fd, reply);
            res.set_header("Connection", "close");
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name.c_str(), value);
        if (reply.contentType.empty()) {
            res.body = reply.body;
        } else {
            res.set_content(reply.body, reply.contentType.c_str());
        }
    }
};

StubServer::StubServer() : impl_(std::make_unique<Impl>()) {
    // Writes to a peer that has gone must fail with an error, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    auto& server = impl_->server;
    // Many workers: clients keep connections alive, and each one holds a worker meanwhile.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(2);
    // Headers and body go out in separate writes: without this each reply waits for a delayed ACK.
    server.set_tcp_nodelay(true);
    Impl* impl = impl_.get();
    auto plain = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res, nullptr); };
    auto withBody = [impl](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { impl->handle(req, res, &reader); };
    const std::string any = ".*";
    server.Get(any, plain);
    server.Options(any, plain);
    server.Post(any, withBody);
    server.Put(any, withBody);
    server.Patch(any, withBody);
    server.Delete(any, withBody);

    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("stub server: no free port on 127.0.0.1");
    impl_->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() only takes effect once the listening loop runs.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StubServer::~StubServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    // Connections idling in keep-alive would otherwise hold the workers for their whole time-out.
    for (int fd : acceptedSockets(impl_->port, -1)) ::shutdown(fd, SHUT_RDWR);
    if (impl_->thread.joinable()) impl_->thread.join();
}

int StubServer::port() const { return impl_->port; }

std::string StubServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

void StubServer::route(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{method, path}] = std::move(reply);
}

void StubServer::routeOnce(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->onceRoutes[{method, path}].push_back(std::move(reply));
}

void StubServer::setDefaultReply(Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

std::vector<RecordedRequest> StubServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

std::vector<RecordedRequest> StubServer::requestsTo(const std::string& method, const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> found;
    for (const auto& r : impl_->recorded)
        if (r.path == path && (method.empty() || r.method == method)) found.push_back(r);
    return found;
}

std::optional<RecordedRequest> StubServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->recorded.empty()) return std::nullopt;
    return impl_->recorded.back();
}

void StubServer::clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->recorded.clear();
}

bool StubServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->recorded.size() >= count; });
}

}  // namespace uitest
