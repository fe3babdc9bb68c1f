#pragma once
// A team.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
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

    // The hand-written reading of a dictionary: only the keys it holds are set (integers by
    // their integer value, nested area and home pitch by their own readings).
    void initWithData(const nlohmann::json& d);
    void initWithData(const base::Dictionary& d);

    static const ModelPropertyTable& properties();
};
