#pragma once
// A GET whose progress reaches a delegate on the main queue as it happens: the reply's head, each
// block of body bytes, then the end or the failure.
#include <atomic>
#include <memory>
#include <string>

#include "http/Request.h"
#include "http/Response.h"

namespace http {

class Download;

class DownloadDelegate {
public:
    virtual ~DownloadDelegate() = default;
    // Status, headers and final address of the reply; its body is empty.
    virtual void downloadDidReceiveResponse(Download&, const Response&) {}
    virtual void downloadDidReceiveData(Download&, const std::string&) {}
    virtual void downloadDidFinish(Download&) {}
    // `error` is one of http::Error.
    virtual void downloadDidFail(Download&, int) {}
};

class Download : public std::enable_shared_from_this<Download> {
public:
    // Starts at once on a network thread. The download keeps itself alive until it ends; it stops
    // early, silently, when the delegate is gone or cancel() is called.
    static std::shared_ptr<Download> start(Request request, std::weak_ptr<DownloadDelegate> delegate);

    // No callback runs after this (call it on the main thread).
    void cancel();
    const Request& request() const { return request_; }

private:
    Download(Request request, std::weak_ptr<DownloadDelegate> delegate);
    void run();
    template <class Call>
    void post(Call call);

    Request request_;
    std::weak_ptr<DownloadDelegate> delegate_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace http
