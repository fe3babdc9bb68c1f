/*
 * Runs one GET on a thread of its own and hands its head, its data blocks and its outcome to a
 * delegate on the main thread. The hooks set up in run() pass through post(), which looks at
 * cancelled_ again at delivery, so calls already queued are dropped after a cancel.
 */
#include "http/Download.h"

#include <thread>

#include "base/Dispatch.h"
#include "http/Client.h"
#include "http/ErrorCodes.h"
#include "http/Transfer.h"

namespace http {

Download::Download(Request request, std::weak_ptr<DownloadDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {
    request_.method = Method::Get;
    request_.body.clear();
}

std::shared_ptr<Download> Download::start(Request request, std::weak_ptr<DownloadDelegate> delegate) {
    initialize();
    std::shared_ptr<Download> download(new Download(std::move(request), std::move(delegate)));
    // The thread's copy of the pointer keeps the object alive until run() returns, even if the
    // caller lets go of its own.
    std::thread([download] { download->run(); }).detach();
    return download;
}

void Download::cancel() { cancelled_ = true; }

// Only the main thread takes hold of the delegate, so it is never released on the network thread.
template <class Call>
void Download::post(Call call) {
    base::dispatch::main([self = shared_from_this(), call = std::move(call)] {
        if (self->cancelled_ || transfersStopped()) return;
        if (auto delegate = self->delegate_.lock()) call(*delegate, *self);
    });
}

void Download::run() {
    detail::TransferHooks hooks;
    hooks.cancelled = &cancelled_;
    hooks.onHead = [this](const Response& head) {
        post([head](DownloadDelegate& d, Download& self) { d.downloadDidReceiveResponse(self, head); });
    };
    hooks.onData = [this](std::string_view block) {
        // With nobody left to receive data, raising the flag makes the client's progress callback
        // end the transfer.
        if (delegate_.expired()) {
            cancelled_ = true;
            return;
        }
        // The block is copied because libcurl's buffer is valid only during the callback.
        post([data = std::string(block)](DownloadDelegate& d, Download& self) { d.downloadDidReceiveData(self, data); });
    };
    Response outcome = detail::transfer(request_, hooks);
    if (outcome.error == Cancelled && (cancelled_ || transfersStopped())) return;
    if (outcome.error != NoError) {
        post([error = outcome.error](DownloadDelegate& d, Download& self) { d.downloadDidFail(self, error); });
    } else {
        post([](DownloadDelegate& d, Download& self) { d.downloadDidFinish(self); });
    }
}

}  // namespace http
