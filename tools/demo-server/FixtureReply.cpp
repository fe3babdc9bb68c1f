#include "FixtureReply.h"

namespace reply {

nlohmann::json ok(nlohmann::json fields) {
    fields["status"] = 1;
    if (!fields.contains("msg")) fields["msg"] = "";
    return fields;
}

nlohmann::json listEnvelope(nlohmann::json datas) {
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
}

nlohmann::json refused(const std::string& msg) { return {{"status", -1}, {"msg", msg}}; }

std::int64_t idOf(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace reply
