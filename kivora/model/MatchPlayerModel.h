#pragma once
// One player listed in a match's details.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/MappedModel.h"

class MatchPlayerModel : public Mapped<MatchPlayerModel> {
public:
    std::string userName;
    std::string userImage;  // image path
    std::int64_t usersId = 0;
    std::int32_t userBelongToMainTeam = 0;  // the player's main team

    static std::shared_ptr<MatchPlayerModel> initWithData(const nlohmann::json& data);
    static const ModelPropertyTable& properties();
};
