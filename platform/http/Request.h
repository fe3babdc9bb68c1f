#pragma once
// One HTTP request: method, absolute http(s) address, headers, body bytes and a time-out.
#include <string>
#include <string_view>

#include "http/Pairs.h"

namespace http {

enum class Method { Get, Post, Put, Delete };

const char* methodName(Method method);

// Whether `url` is an http or https address (scheme without case): the only ones anything fetches.
bool isWebAddress(std::string_view url);

struct Request {
    Method method = Method::Get;
    std::string url;
    Pairs headers;
    std::string body;
    // Seconds for the whole transfer, connecting included.
    double timeout = 60.0;

    Request() = default;
    Request(Method method, std::string url, double timeout = 60.0);

    // Replaces every header of that name (names compare without case).
    void setHeader(const std::string& name, std::string value);
    // The first value of a header, empty when absent.
    std::string header(std::string_view name) const;

    void setBody(std::string bytes, std::string contentType);
    // Fields percent-escaped and joined as "k=v&k=v".
    void setFormFields(const Pairs& fields);
    // Form text sent exactly as given.
    void setFormText(std::string text);
    void setJsonBody(std::string json);
};

}  // namespace http
