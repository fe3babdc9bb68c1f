#pragma once
// A team.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/model/MappedModel.h"

class ModelLocation;
class ModelPitch;

class ModelTeam : public Mapped<ModelTeam> {
public:
    std::int64_t teamId = 0;
    std::string teamName;
    std::string teamDesc;
    std::string teamImage;  // logo: an image path on the image host
    std::int64_t score = 0;
    std::int64_t homeFieldId = 0;
    std::int64_t grade = 0;
    std::int32_t clockScore = 0;  // the team's coin balance
    std::int64_t teamAreaId = 0;
    std::int64_t teamState = 0;
    std::string signature;  // the team's motto
    std::shared_ptr<ModelLocation> locationTeamAreaInstance;
    std::shared_ptr<ModelPitch> pitchHomeFieldInstance;
    std::int64_t memberCount = 0;

    static const ModelPropertyTable& properties();
};
