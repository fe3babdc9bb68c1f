#pragma once
// One event of a match as the event list returns it (types: 1 yellow card, 2 red card, 3 goal,
// 4 assist, 5 save, 6 own goal).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/MappedModel.h"

class usersMatchEventUserInstanceModel;

class DressesPlayerScoreModel : public Mapped<DressesPlayerScoreModel> {
public:
    std::int32_t eventType = 0;
    std::int64_t matchEventUserId = 0;  // a user id: 64-bit like every other
    std::int32_t matchEventTime = 0;  // the minute
    std::shared_ptr<usersMatchEventUserInstanceModel> InstanceModel;
    std::string scoreDetialStr;
    std::int32_t scoreDetialCount = 0;

    // Further events of the same player and type, gathered by the match-day hub.
    std::vector<std::shared_ptr<DressesPlayerScoreModel>>& personMarr() { return personMarr_; }
    const std::vector<std::shared_ptr<DressesPlayerScoreModel>>& personMarr() const { return personMarr_; }

    // Whether an element of an event list is an event: an object with its type as a whole number
    // (or its text) and, when it names its user, a whole-number user id.
    static bool maps(const nlohmann::json& element);
    static std::shared_ptr<DressesPlayerScoreModel> initWithData(const nlohmann::json& data);
    static const ModelPropertyTable& properties();

private:
    std::vector<std::shared_ptr<DressesPlayerScoreModel>> personMarr_;
};
