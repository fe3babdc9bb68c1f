/*
 * Builds a request, performs it, and keeps its outcome in the frame's fields. An action passes
 * through receiveDataWithURL, getReceivedData and keep, then has the stored reply unpacked and
 * returns either the success word or a failure text. The fields are overwritten by each call, so
 * they describe the latest one. Because performing a request blocks, released() is checked
 * afterwards, before any field is written.
 */
#include "kivora/net/KivoraRequestFrame.h"

#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "http/Client.h"
#include "kivora/net/DefaultParameters.h"
#include "kivora/net/RequestTimeouts.h"

namespace {

struct TransportText {
    std::initializer_list<int> codes;
    const char* text;
};

const TransportText kTransportTexts[] = {
    {{-1001}, "网速不给力，请稍后再试"},
    {{-1002, -1003, -1006, -1007}, "无法链接到服务器"},
    {{-1004, -1009}, "没有可用网络"},
    {{-1005}, "与网络失去连接"},
    {{-1008}, "资源不存在"},
    {{-1010}, "请求资源不存在"},
    {{-1014}, "请求资源为空"},
    {{-1102}, "没有请求权限"},
    {{-1103}, "资源过大"},
    {{-1200, -1205, -1206}, "安全请求链接失败"},
    {{-1201, -1202, -1203, -1204}, "非法请求操作"},
};

// The result also decides where parameters go and which time-out applies, so an unknown number
// gets GET's query and time-out too.
http::Method methodOf(int requestMethod) {
    switch (requestMethod) {
    case kRequestPost: return http::Method::Post;
    case kRequestDelete: return http::Method::Delete;
    case kRequestPut: return http::Method::Put;
    default: return http::Method::Get;
    }
}

}  // namespace

std::string KivoraRequestFrame::transportFailureText(int errorCode) {
    for (const auto& entry : kTransportTexts)
        for (int code : entry.codes)
            if (code == errorCode) return entry.text;
    return "网络请求错误";
}

std::string KivoraRequestFrame::getDefaultParameters(const std::string& params) const {
    std::string defaults = DefaultParameters::current().text();
    return params.empty() ? defaults : defaults + "&" + params;
}

std::optional<std::string> KivoraRequestFrame::receiveDataWithURL(const std::string& url, const std::string& params,
                                                                  int requestMethod) {
    const RequestTimeouts timeouts = RequestTimeouts::current();
    const http::Method method = methodOf(requestMethod);
    http::Request req;
    req.method = method;
    RequestData.clear();
    if (method == http::Method::Post) {
        paramString.clear();
        req.url = url;
        req.timeout = timeouts.write;
        // Without operation parameters a POST has no body, and so no default parameters either.
        if (!params.empty()) {
            // Built once and then copied, because every call gives a new uuid.
            paramString = getDefaultParameters(params);
            RequestData = paramString;
            req.setFormText(paramString);
        }
    } else {
        // The question mark is always added, so url must not already have a query.
        req.url = url + "?" + getDefaultParameters(params);
        req.timeout = method == http::Method::Get ? timeouts.get : timeouts.write;
    }
    URL = req.url;
    return keep(getReceivedData(std::move(req)));
}

std::optional<std::string> KivoraRequestFrame::receiveMatchDataWithURL(const std::string& url,
                                                                       const std::string& params,
                                                                       const nlohmann::json& bodyArr,
                                                                       int requestMethod) {
    http::Request req;
    req.method = methodOf(requestMethod);
    req.url = url + "?" + getDefaultParameters(params);
    req.timeout = RequestTimeouts::current().write;
    req.setJsonBody(base::dumpJson(bodyArr, /*pretty=*/true));
    URL = req.url;
    return keep(getReceivedData(std::move(req)));
}

std::optional<std::string> KivoraRequestFrame::getReceivedData(http::Request req) {
    request = req;
    http::Response response = http::perform(req);
    // The owner went away while we waited: nothing is returned and nothing is written.
    if (released()) return std::nullopt;
    if (!response.hasReply()) {
        // The code must be stored first, since requestErrorControll reads it. An HTTP error status
        // does not come this way, as it has a reply.
        error = response.error;
        requestErrorControll();
        receivedDataString.clear();
        return std::nullopt;
    }
    replyStatus = response.status;
    // Copied before the body is moved out by the return.
    receivedDataString = response.body;
    return std::move(response.body);
}

// Stores an empty result too, so a failed request clears the data of the one before.
std::optional<std::string> KivoraRequestFrame::keep(std::optional<std::string> bytes) {
    if (!released()) receivedData = bytes;
    return bytes;
}

void KivoraRequestFrame::requestErrorControll() { requestFailMsg = transportFailureText(error); }

std::string KivoraRequestFrame::action(const std::string& url, const std::string& params, int requestMethod,
                                       const Unpack& unpack, const std::string& successCode) {
    // The last text of any other operation may be this one's success word: it never answers a failure.
    const auto failed = [&] { return KivoraResponseUnpacker::refusalAnswer(requestFailMsg, successCode); };
    // Also taken when the owner went away; the answer is then built from the text stored earlier.
    // The lambda reads requestFailMsg when called, so it sees the transport text just written.
    if (!receiveDataWithURL(url, params, requestMethod)) return failed();
    std::string r = unpack(reponseUnpacker, receivedDataString);
    if (r == successCode) return r;
    // No text of the server's: the controller answers with its own last one.
    if (r.empty()) return failed();
    // Must precede failed(), which reads this field. A msg of "0" with success word "0" is stored
    // here, but refusalAnswer returns the fallback text.
    requestFailMsg = reponseUnpacker.serverReturnError();
    return failed();
}
