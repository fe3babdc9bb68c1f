#pragma once
// What came back: an HTTP reply (any status, with its body), or a transport error code.
#include <string>
#include <string_view>

#include "http/Pairs.h"

namespace http {

struct Response {
    int status = 0;       // 0 when no reply arrived
    Pairs headers;        // of the final reply
    std::string body;
    std::string url;      // the final address, after redirects
    int error = 0;        // 0 for a reply, else one of http::Error (ErrorCodes.h)
    std::string errorDetail;  // the transport's own words, for logs

    // A reply arrived (whatever its status).
    bool hasReply() const { return error == 0; }
    bool isSuccess() const { return error == 0 && status >= 200 && status < 300; }
    std::string header(std::string_view name) const;
};

}  // namespace http
