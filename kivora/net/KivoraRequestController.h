#pragma once
// The synchronous client of the API server: every server operation is one operation of this class,
// blocking its calling thread up to its time-out (GET 15 s, the others 10 s). One controller serves
// one call at a time; each screen or manager creates its own.
//
// An operation is written on the frame it holds for the whole call, so a controller released
// while the call waits is never touched again:
//
//   std::string KivoraRequestController::someAction(std::int64_t id) {
//       return frame()->action(serverUrl("apis/things/" + std::to_string(id)), "x=1", kRequestPost,
//                              [](KivoraResponseUnpacker& u, const std::string& reply) {
//                                  return u.unpackAction(reply, StatusTest::AtLeastZero, FailureRule::KeptText);
//                              });
//   }
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "kivora/net/KivoraRequestFrame.h"

class KivoraRequestController {
public:
    KivoraRequestController();
    // Marks the frame released: a call still waiting returns nothing and writes no field.
    ~KivoraRequestController();
    KivoraRequestController(const KivoraRequestController&) = delete;
    KivoraRequestController& operator=(const KivoraRequestController&) = delete;

    // The fields and the frame; hold the pointer for the length of a call.
    std::shared_ptr<KivoraRequestFrame> frame() const { return frame_; }

    const std::string& requestFailMsg() const { return frame_->requestFailMsg; }
    void setRequestFailMsg(std::string text) { frame_->requestFailMsg = std::move(text); }
    const std::string& URL() const { return frame_->URL; }
    void setURL(std::string url) { frame_->URL = std::move(url); }
    const std::string& receivedDataString() const { return frame_->receivedDataString; }
    void setReceivedDataString(std::string text) { frame_->receivedDataString = std::move(text); }
    const std::string& paramString() const { return frame_->paramString; }
    void setParamString(std::string text) { frame_->paramString = std::move(text); }
    const std::string& signMsg() const { return frame_->signMsg; }
    void setSignMsg(std::string text) { frame_->signMsg = std::move(text); }
    KivoraResponseUnpacker& reponseUnpacker() { return frame_->reponseUnpacker; }

    std::string getDefaultParameters(const std::string& params) const { return frame_->getDefaultParameters(params); }
    // A new random UUID: 36 upper-case hexadecimal characters, hyphenated.
    static std::string uuid();
    static std::string convertRequestTypeToString(int requestType);

    std::optional<std::string> receiveDataWithURL(const std::string& url, const std::string& params, int requestMethod);
    std::optional<std::string> receiveMatchDataWithURL(const std::string& url, const std::string& params,
                                                       const nlohmann::json& bodyArr, int requestMethod);
    std::optional<std::string> getReceivedData(http::Request request);
    void requestErrorControll() { frame_->requestErrorControll(); }

    // Addresses of server web pages (no request is sent).
    std::string getPushHtmlUrl(const std::string& path) const;
    std::string getMessageUrl(const std::string& teamId) const;
    std::string getIconUrl(const std::string& teamId) const;

    // The API server base followed by `path`, with a single "/" between them.
    static std::string serverUrl(std::string_view path);

    // Account, launch and user operations; messages; team finance; match attendance and lifecycle.

    // Teams, groups and membership; discover, follow and ranking; feed; pitches and pick-up games.

private:
    std::shared_ptr<KivoraRequestFrame> frame_;
};
