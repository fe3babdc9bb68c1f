/*
 * Fills in requests and looks up headers for both Request and Response, comparing names without
 * case through one helper. The form and JSON setters all end in setBody, which sets the bytes and
 * their Content-Type together.
 */
#include "http/Request.h"

#include <algorithm>
#include <cctype>

#include "http/Encoding.h"
#include "http/Response.h"

namespace http {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The size check must come first, as std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool isWebAddress(std::string_view url) {
    // substr stops at the end of a short address, so "http" simply fails on length.
    return sameName(url.substr(0, 7), "http://") || sameName(url.substr(0, 8), "https://");
}

const char* methodName(Method method) {
    // Must keep the order of the Method enumerators, whose values are the indices.
    static constexpr const char* names[] = {"GET", "POST", "PUT", "DELETE"};
    return names[static_cast<int>(method)];
}

Request::Request(Method m, std::string address, double seconds) : method(m), url(std::move(address)), timeout(seconds) {}

void Request::setHeader(const std::string& name, std::string value) {
    // Removes duplicates too, so one value is left and it goes to the end of the list.
    std::erase_if(headers, [&](const auto& h) { return sameName(h.first, name); });
    headers.emplace_back(name, std::move(value));
}

std::string Request::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name)) return v;
    }
    return {};
}

void Request::setBody(std::string bytes, std::string contentType) {
    body = std::move(bytes);
    // Replaces a Content-Type set earlier; a caller who wants another must set it after the body.
    setHeader("Content-Type", std::move(contentType));
}

void Request::setFormFields(const Pairs& fields) { setFormText(encodePairs(fields)); }

void Request::setFormText(std::string text) { setBody(std::move(text), "application/x-www-form-urlencoded"); }

void Request::setJsonBody(std::string json) { setBody(std::move(json), "application/json"); }

std::string Response::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name)) return v;
    }
    return {};
}

}  // namespace http
