#pragma once
// The transfer under perform(), with the hooks the session and downloads need.
#include <atomic>
#include <functional>
#include <string_view>

#include "http/Request.h"
#include "http/Response.h"

namespace http::detail {

struct TransferHooks {
    // Set from another thread to abort the transfer; it then ends with Cancelled.
    const std::atomic<bool>* cancelled = nullptr;
    // The final reply's status, headers and address, before its first body bytes.
    std::function<void(const Response& head)> onHead;
    // When set, receives the body in blocks and the response keeps none of it.
    std::function<void(std::string_view block)> onData;
};

Response transfer(const Request& request, const TransferHooks& hooks);

}  // namespace http::detail
