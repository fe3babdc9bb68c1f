#pragma once
// One player's row of the score sheet: the events collected before they are sent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/model/scoreOrCardOrAssModel.h"

class PlayerBoxScoreModel {
public:
    using Entries = std::vector<std::shared_ptr<scoreOrCardOrAssModel>>;

    std::string playName;
    std::string playerId;  // usersId in decimal; empty until set
    std::string iconImageView;
    Entries scoreArr, assistsArr, saveArr, yellowCardArr, redCardArr, ownGoalArr;
    std::int32_t teamScore = 0;
};
