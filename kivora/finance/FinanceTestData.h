#pragma once
// Reply builders of the finance tests: units, pages of units and the envelopes around them.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace finance_test {

inline nlohmann::json unit(std::int64_t id, const std::string& date = "2016-03-05 20:15:00", int type = 2,
                           nlohmann::json due = "0") {
    return {{"id", id}, {"description", "账目" + std::to_string(id)}, {"type", type}, {"amount", 100 + id},
            {"done", 3}, {"undone", 2}, {"due", due}, {"date", date}};
}

// `count` units from id `first` on.
inline nlohmann::json units(int count, std::int64_t first = 1) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) list.push_back(unit(first + i));
    return list;
}

inline std::string fundsReply(const nlohmann::json& datas, const std::string& balance = "250") {
    return nlohmann::json{{"status", 1}, {"msg", ""}, {"balance", balance}, {"income", "900"}, {"payout", "-650"},
                          {"mine_balance", "120"}, {"notReceived", "75"}, {"datas", datas}}
        .dump();
}

inline nlohmann::json myFee(std::int64_t id, int state, const std::string& amount = "50") {
    return {{"id", id}, {"fundDesc", "队费" + std::to_string(id)}, {"state", state}, {"amount", amount},
            {"date", "2016-03-05 20:15:00"}};
}

inline std::string listReply(const nlohmann::json& datas, const char* key = "datas") {
    return nlohmann::json{{"status", 1}, {"msg", ""}, {key, datas}}.dump();
}

}  // namespace finance_test
