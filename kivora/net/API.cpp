#include "kivora/net/API.h"

#include <algorithm>
#include <memory>

#include "base/Uuid.h"
#include "http/Encoding.h"
#include "http/ErrorCodes.h"
#include "http/Session.h"
#include "kivora/net/DefaultParameters.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/RequestTimeouts.h"
#include "ui/Image.h"

namespace {

void start(http::Request request, API::Success success, API::Failure failure) {
    auto sent = std::make_shared<http::Request>(request);
    http::Session::shared().start(std::move(request), [sent, success = std::move(success),
                                                       failure = std::move(failure)](const http::Response& response) {
        APIRequestOperation operation{*sent, response};
        if (response.isSuccess()) {
            if (success) success(operation);
        } else if (failure) {
            failure(operation, response.hasReply() ? http::BadServerResponse : response.error);
        }
    });
}

}  // namespace

API::Parameters API::defaultParameters() { return DefaultParameters::current().pairs(); }

std::string API::apiParameter() { return DefaultParameters::current().uploadText(); }

std::string API::uuid() { return base::uuidString(); }

API::Parameters API::merged(const Parameters& parameters) {
    Parameters defaults = defaultParameters();
    Parameters out;
    for (const auto& pair : parameters) {
        bool isDefault = std::any_of(defaults.begin(), defaults.end(), [&](const auto& d) { return d.first == pair.first; });
        if (!isDefault) out.push_back(pair);
    }
    out.insert(out.end(), defaults.begin(), defaults.end());
    return out;
}

void API::getPath(const std::string& path, const Parameters& parameters, Success success, Failure failure) {
    http::Request request(http::Method::Get, http::withQuery(KivoraRequestController::serverUrl(path), merged(parameters)),
                          RequestTimeouts::current().get);
    start(std::move(request), std::move(success), std::move(failure));
}

void API::postPath(const std::string& path, const Parameters& parameters, Success success, Failure failure) {
    http::Request request(http::Method::Post, KivoraRequestController::serverUrl(path), RequestTimeouts::current().write);
    request.setFormFields(merged(parameters));
    start(std::move(request), std::move(success), std::move(failure));
}

void API::uploadImageWithImage(const ui::Image& image, const Parameters&, Success success, Failure failure) {
    DefaultParameters defaults = DefaultParameters::current();
    // A guest uploads as user 1.
    const std::string userId = defaults.userId == 0 ? "1" : std::to_string(defaults.userId);
    const std::string path = "apis/utils/upload?" + defaults.uploadText() + "&suffix=png&userId=" + userId;
    http::Request request(http::Method::Post, KivoraRequestController::serverUrl(path), RequestTimeouts::current().upload);
    const ui::Image::Bytes png = image.pngData();
    request.setBody(std::string(png.begin(), png.end()), "application/octet-stream");
    start(std::move(request), std::move(success), std::move(failure));
}
