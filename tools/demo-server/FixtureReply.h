// The envelope every reply of the demo data set shares, and the id read from its records.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace reply {

// The fields with "status": 1, and an empty "msg" unless they hold one.
nlohmann::json ok(nlohmann::json fields = nlohmann::json::object());
// A whole list: "datas" with its "count", "start" 0 and "total".
nlohmann::json listEnvelope(nlohmann::json datas);
// A refusal the app shows as it is: "status": -1 and the message.
nlohmann::json refused(const std::string& msg);
// The whole number under key, or 0 when the record has none there.
std::int64_t idOf(const nlohmann::json& record, const char* key);

}  // namespace reply
