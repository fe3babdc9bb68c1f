#include "kivora/account/AccountReply.h"

#include <nlohmann/json.hpp>

#include "kivora/model/DataWrapper.h"

std::shared_ptr<DataWrapper> AccountReply::fromJSON(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return nullptr;
    auto status = json.find("status");
    if (status == json.end() || !status->is_number_integer()) return nullptr;
    auto reply = std::make_shared<DataWrapper>();
    if (!reply->initWithDictionary(std::move(json))) return nullptr;
    return reply;
}
