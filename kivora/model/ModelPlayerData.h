/*
 * Holds one player's counters and an optional user record, filled through the mapping.
 */
#pragma once
// A player's statistics.
#include <cstdint>
#include <memory>

#include "kivora/model/MappedModel.h"

class ModelUser;

class ModelPlayerData : public Mapped<ModelPlayerData> {
public:
    std::int64_t userId = 0;
    // The counters start at 0, so one missing from the data looks the same as a real zero.
    std::int64_t redCard = 0, yellowCard = 0;
    std::int64_t goalCount = 0, shootCount = 0, checkInCount = 0;
    std::int64_t hookUpJoinTimes = 0, hookUpAttendedTimes = 0;  // pick-up games joined, attended
    std::int64_t totalAttend = 0, totalSignup = 0;
    std::int64_t winCount = 0, tieCount = 0, loseCont = 0;
    std::int64_t assists = 0;
    // Null until a user record has been read.
    std::shared_ptr<ModelUser> userInstance;

    static const ModelPropertyTable& properties();
};
