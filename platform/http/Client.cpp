#include "http/Client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <new>

#include "base/Dispatch.h"
#include "base/Log.h"
#include "http/ErrorCodes.h"
#include "http/Transfer.h"

namespace http {

namespace {

constexpr long kMaxRedirects = 16;
constexpr double kDefaultTimeout = 60.0;
// A declared length is a hint from outside: reserve no more than this up front.
constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;

base::OnceFlag initFlag;

// One easy handle per thread, reset between transfers, keeps that thread's connections and
// resolved names alive from one request to the next.
struct ThreadHandle {
    CURL* easy = nullptr;
    bool busy = false;
    ~ThreadHandle() {
        if (easy) curl_easy_cleanup(easy);
    }
};
thread_local ThreadHandle threadHandle;

std::atomic<bool> stopped{false};
thread_local std::function<bool()> waitCheck;
// While data flows the progress callback comes many times a second: the wait check, which may
// look at a window system, is asked at most this often.
constexpr auto kWaitCheckInterval = std::chrono::milliseconds(100);

// Whether a transfer of this thread is to be given up now, whatever its own hooks say.
bool givenUp() { return stopped.load() || (waitCheck && waitCheck()); }

struct Transfer {
    const detail::TransferHooks& hooks;
    CURL* easy;
    Response response;
    bool headDelivered = false;
    bool reserved = false;
    bool outOfMemory = false;
    // libcurl sends a request again on a fresh connection when a reused one closes before any
    // reply; the server may have acted on the first, so a change goes out at most once.
    bool awaitingReply = false;
    bool resendRefused = false;
    bool abandoned = false;
    std::chrono::steady_clock::time_point checked = std::chrono::steady_clock::now();

    void deliverHead() {
        if (headDelivered) return;
        headDelivered = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        char* effective = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
            response.url = effective;
        }
        if (hooks.onHead) hooks.onHead(response);
    }
};

std::string trimmed(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new reply begins (after a redirect or an interim status): keep only the last one's.
        t->response.headers.clear();
        t->reserved = false;
        t->awaitingReply = false;
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        t->response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    size_t length = size * count;
    t->deliverHead();
    if (t->hooks.onData) {
        t->hooks.onData(std::string_view(data, length));
        return length;
    }
    try {
        if (!t->reserved) {
            t->reserved = true;
            curl_off_t declared = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            if (declared > 0) t->response.body.reserve(static_cast<size_t>(std::min(declared, kMaxReserve)));
        }
        t->response.body.append(data, length);
    } catch (const std::bad_alloc&) {
        t->outOfMemory = true;
        return 0;  // stops the transfer
    }
    return length;
}

// Called before each request goes out: a second one with no reply in between is a resend.
int onRequest(void* context, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(context);
    if (t->awaitingReply) {
        t->resendRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    t->awaitingReply = true;
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(context);
    if (t->hooks.cancelled && t->hooks.cancelled->load()) t->abandoned = true;
    if (stopped.load()) t->abandoned = true;
    if (waitCheck && std::chrono::steady_clock::now() - t->checked >= kWaitCheckInterval) {
        t->checked = std::chrono::steady_clock::now();
        if (waitCheck()) t->abandoned = true;
    }
    return t->abandoned ? 1 : 0;
}

// Header text cannot carry a line break into the request.
std::string headerLine(const std::string& name, const std::string& value) {
    std::string line;
    for (char c : name) {
        if (c != '\r' && c != '\n' && c != ':') line.push_back(c);
    }
    std::string cleanValue;
    for (char c : value) {
        if (c != '\r' && c != '\n') cleanValue.push_back(c);
    }
    // "Name;" is how libcurl sends a header with an empty value.
    return cleanValue.empty() ? line + ";" : line + ": " + cleanValue;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
    }
};

long milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeout;
    return std::max(1L, static_cast<long>(std::min(seconds, 1e6) * 1000.0));
}

void configure(CURL* easy, const Request& request, Transfer& transfer, HeaderList& headers) {
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    long timeout = milliseconds(request.timeout);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    if (request.method != Method::Get) {
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onRequest);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    }
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        if (name.size() == 12 && std::equal(name.begin(), name.end(), "content-type", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            hasContentType = true;
        }
        headers.add(headerLine(name, value));
    }

    bool sendsBody = request.method == Method::Post || request.method == Method::Put ||
                     (request.method == Method::Delete && !request.body.empty());
    if (sendsBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        if (request.method != Method::Post) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, methodName(request.method));
        // No waiting for "100 Continue", and no form type the caller did not ask for.
        headers.add("Expect:");
        if (!hasContentType) headers.add("Content-Type:");
    } else if (request.method == Method::Delete) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
}

Response run(CURL* easy, const Request& request, const detail::TransferHooks& hooks) {
    Transfer transfer{hooks, easy, {}};
    HeaderList headers;
    configure(easy, request, transfer, headers);
    char detail[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);

    CURLcode code = curl_easy_perform(easy);
    // The options point at locals and at the request: none may outlive this call.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);

    Response& response = transfer.response;
    if (code == CURLE_OK) {
        transfer.deliverHead();
        return std::move(response);
    }
    long osErrno = 0, certificate = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &certificate);
    if (transfer.abandoned || (hooks.cancelled && hooks.cancelled->load())) {
        response.error = Cancelled;
    } else if (transfer.outOfMemory) {
        response.error = DataTooLong;
    } else if (transfer.resendRefused) {
        // The same failure as a drop on a fresh connection.
        response.error = errorFromTransport(CURLE_GOT_NOTHING, 0, 0);
    } else {
        response.error = errorFromTransport(code, osErrno, certificate);
    }
    response.errorDetail = transfer.resendRefused ? "connection closed after the request was sent; not sent again"
                           : detail[0]            ? detail
                                                  : curl_easy_strerror(code);
    // A failed transfer carries no half reply.
    response.status = 0;
    response.headers.clear();
    response.body.clear();
    return std::move(response);
}

}  // namespace

void initialize() {
    base::once(initFlag, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // A write to a connection the peer has closed must fail, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

namespace detail {

Response transfer(const Request& request, const TransferHooks& hooks) {
    initialize();
    if (givenUp()) {
        Response cancelled;
        cancelled.error = Cancelled;
        cancelled.errorDetail = "given up before it was sent";
        return cancelled;
    }
    ThreadHandle& mine = threadHandle;
    if (!mine.busy) {
        if (!mine.easy) mine.easy = curl_easy_init();
        if (mine.easy) {
            mine.busy = true;
            curl_easy_reset(mine.easy);
            Response response = run(mine.easy, request, hooks);
            mine.busy = false;
            return response;
        }
    }
    // A transfer started from inside another one on this thread gets a handle of its own.
    CURL* easy = curl_easy_init();
    if (!easy) {
        Response failed;
        failed.error = Unknown;
        failed.errorDetail = "no transfer handle";
        return failed;
    }
    Response response = run(easy, request, hooks);
    curl_easy_cleanup(easy);
    return response;
}

}  // namespace detail

void stopTransfers(bool stop) { stopped.store(stop); }

bool transfersStopped() { return stopped.load(); }

void setWaitCheck(std::function<bool()> check) { waitCheck = std::move(check); }

Response perform(const Request& request) {
    Response response = detail::transfer(request, {});
    if (response.error != NoError) {
        base::log::info(std::string("http: ") + methodName(request.method) + " failed with " +
                        std::to_string(response.error) + " (" + response.errorDetail + ")");
    }
    return response;
}

}  // namespace http
