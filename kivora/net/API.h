#pragma once
// The asynchronous way to the API server: class operations that start a request and return at
// once; the outcome reaches the success or the failure callback on the main thread. A 2xx reply
// is a success; a transport failure or any other status is a failure. The nine default
// parameters replace caller values of the same name.
#include <functional>
#include <string>

#include "http/Pairs.h"
#include "http/Request.h"
#include "http/Response.h"

namespace ui {
class Image;
}

// The finished request, from which callers read the reply text.
struct APIRequestOperation {
    http::Request request;
    http::Response response;
    const std::string& responseString() const { return response.body; }
};

class API {
public:
    using Parameters = http::Pairs;
    using Success = std::function<void(const APIRequestOperation& operation)>;
    // `error`: the transport error code, or -1011 (bad server response) for a non-2xx reply.
    using Failure = std::function<void(const APIRequestOperation& operation, int error)>;

    // GET `path` (relative to the API server base) with the merged parameters as its query.
    static void getPath(const std::string& path, const Parameters& parameters, Success success, Failure failure);
    // POST with the merged parameters as a form body.
    static void postPath(const std::string& path, const Parameters& parameters, Success success, Failure failure);
    // POST the image's PNG bytes as the body of "apis/utils/upload"; `parameters` are ignored.
    static void uploadImageWithImage(const ui::Image& image, const Parameters& parameters, Success success,
                                     Failure failure);

    static Parameters defaultParameters();
    // The upload's parameter text ("latitude"/"longtitude" in place of "lat"/"lon").
    static std::string apiParameter();
    static std::string uuid();

    // The caller's parameters without the default keys, then the defaults.
    static Parameters merged(const Parameters& parameters);
};
