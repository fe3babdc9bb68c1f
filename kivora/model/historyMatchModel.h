#pragma once
// One past game of the history picker.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

class historyMatchModel {
public:
    std::int32_t matchId = 0;
    std::string teamAname;
    std::string teamBname;
    std::int32_t teamAScore = 0;
    std::int32_t teamBScore = 0;
    std::string pitchName;
    std::string matchTime;  // as the server writes it

    // Every key that names a field sets it; other keys and null values are skipped.
    void setValuesForKeys(const nlohmann::json& row);
};
