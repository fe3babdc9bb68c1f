#pragma once
// The fields of one request controller and the frame every server operation shares: the default
// parameters, the four methods, the JSON-body variant, the blocking wait and the transport texts.
// A controller owns its frame through a shared pointer and every call holds it too, so a
// controller released while its call waits leaves the frame alive: the call then sees
// `released()`, returns nothing and writes no field.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "http/Request.h"
#include "kivora/net/KivoraResponseUnpacker.h"

// The request type argument of the frame operations; any other value is sent as GET.
enum RequestType : int { kRequestGet = 0, kRequestPost = 1, kRequestDelete = 2, kRequestPut = 3 };

class KivoraRequestFrame {
public:
    static constexpr const char* kInitialFailureText = "服务器忙，请稍后再试";

    using Unpack = std::function<std::string(KivoraResponseUnpacker& unpacker, const std::string& reply)>;

    // The fields, overwritten by every call.
    KivoraResponseUnpacker reponseUnpacker;
    http::Request request;
    std::string RequestData;                  // the form body of the current POST
    std::optional<std::string> receivedData;  // nothing after a transport failure
    int error = 0;                            // the transport error of the last failed transfer
    int replyStatus = 0;                      // the HTTP status of the last reply
    std::string result;
    std::shared_ptr<const nlohmann::json> resultArray, resultDictionary;
    std::string requestFailMsg = kInitialFailureText;
    std::string URL;
    std::string receivedDataString;
    std::string paramString;
    std::string signMsg;

    bool released() const { return released_.load(); }
    void release() { released_.store(true); }

    // The default parameter text alone, or followed by "&" and `params`.
    std::string getDefaultParameters(const std::string& params) const;
    std::optional<std::string> receiveDataWithURL(const std::string& url, const std::string& params, int requestMethod);
    // `bodyArr`: a list of dictionaries, sent pretty-printed; parameters travel in the query.
    std::optional<std::string> receiveMatchDataWithURL(const std::string& url, const std::string& params,
                                                       const nlohmann::json& bodyArr, int requestMethod);
    // Runs `req` and waits (up to its time-out); the reply body, or nothing after a transport
    // failure (with requestFailMsg set from the error) or when the controller was released.
    std::optional<std::string> getReceivedData(http::Request req);
    void requestErrorControll();

    // The common action operation: the success code, or the failure text (also left in
    // requestFailMsg); an empty failure text leaves requestFailMsg as it was and returns it.
    std::string action(const std::string& url, const std::string& params, int requestMethod, const Unpack& unpack,
                       const std::string& successCode = "0");
    // The common fetch operation: the unpacked result, or an empty one with the unpacker's text
    // copied into requestFailMsg (after a transport failure the transport text stays).
    template <class Result>
    Result fetch(const std::string& url, const std::string& params, int requestMethod,
                 const std::function<Result(KivoraResponseUnpacker&, const std::string&)>& unpack) {
        if (!receiveDataWithURL(url, params, requestMethod)) return Result{};
        Result r = unpack(reponseUnpacker, receivedDataString);
        if (!r) requestFailMsg = reponseUnpacker.serverReturnError();
        return r;
    }

    // The user-facing text of a transport error code.
    static std::string transportFailureText(int errorCode);

private:
    std::optional<std::string> keep(std::optional<std::string> bytes);
    std::atomic<bool> released_{false};
};
