/*
 * Forwards requests to a shared frame that holds the call state, and builds server addresses and
 * parses replies on its own. Each forwarding method takes its own reference to the frame before
 * the blocking call, and the destructor marks the frame released, so the controller can go away
 * while a call is still waiting.
 */
#include "kivora/net/KivoraRequestController.h"

#include "base/Json.h"
#include "base/Uuid.h"
#include "kivora/model/AppConfig.h"

KivoraRequestController::KivoraRequestController() : frame_(std::make_shared<KivoraRequestFrame>()) {}

// Dropping the pointer alone would not tell a waiting call anything, because that call holds its
// own reference.
KivoraRequestController::~KivoraRequestController() { frame_->release(); }

std::string KivoraRequestController::uuid() { return base::uuidString(); }

// Any number without a case, not just the GET one, becomes "GET".
std::string KivoraRequestController::convertRequestTypeToString(int requestType) {
    switch (requestType) {
    case kRequestPost: return "POST";
    case kRequestDelete: return "DELETE";
    case kRequestPut: return "PUT";
    default: return "GET";
    }
}

std::optional<std::string> KivoraRequestController::receiveDataWithURL(const std::string& url,
                                                                       const std::string& params,
                                                                       int requestMethod) {
    // The local copy keeps the frame alive until the call returns; going through frame_ would
    // depend on a member that dies with the controller.
    auto frame = frame_;
    return frame->receiveDataWithURL(url, params, requestMethod);
}

std::optional<std::string> KivoraRequestController::receiveMatchDataWithURL(const std::string& url,
                                                                            const std::string& params,
                                                                            const nlohmann::json& bodyArr,
                                                                            int requestMethod) {
    auto frame = frame_;
    return frame->receiveMatchDataWithURL(url, params, bodyArr, requestMethod);
}

std::optional<std::string> KivoraRequestController::getReceivedData(http::Request request) {
    auto frame = frame_;
    return frame->getReceivedData(std::move(request));
}

// "/activity/goods" and "activity/goods" give the same address; the joining slash has to come from
// the end of the base.
std::string KivoraRequestController::serverUrl(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return AppConfig::apiBaseUrl() + std::string(path);
}

std::string KivoraRequestController::getPushHtmlUrl(const std::string& path) const {
    // The path carries its own query already.
    return serverUrl(path) + "&" + getDefaultParameters("");
}

// The path ends in "?", so teamId is the first parameter and the defaults follow after "&".
std::string KivoraRequestController::getMessageUrl(const std::string& teamId) const {
    return serverUrl("activity/goods_detail/13?") + "teamId=" + teamId + "&" + getDefaultParameters("");
}

std::string KivoraRequestController::getIconUrl(const std::string& teamId) const {
    return serverUrl("activity/goods?") + "teamId=" + teamId + "&" + getDefaultParameters("");
}

// No reply and unparsable text both give nullptr, so a caller can't tell them apart from the
// result alone.
KivoraRequestController::ParsedReply KivoraRequestController::parsed(const std::optional<std::string>& reply) {
    if (!reply) return nullptr;
    std::optional<nlohmann::json> value = base::parseJson(*reply);
    return value ? std::make_shared<nlohmann::json>(std::move(*value)) : nullptr;
}
