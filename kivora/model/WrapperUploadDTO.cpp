#include "kivora/model/WrapperUploadDTO.h"

#include <nlohmann/json.hpp>

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUploadDTO.h"

const ModelPropertyTable& WrapperUploadDTO::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {MODEL_PROPERTY(WrapperUploadDTO, data)});
    return table;
}

std::optional<std::string> WrapperUploadDTO::storedPath(const std::string& text) {
    auto reply = objectFromJSON(text);
    if (!reply || !reply->data || reply->data->url.empty()) return std::nullopt;
    // The mapping reads a number as its text; a path is only ever a text.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    const auto data = json.is_object() ? json.find("data") : json.end();
    if (data == json.end() || !data->is_object() || !data->contains("url") || !(*data)["url"].is_string())
        return std::nullopt;
    return reply->data->url;
}
