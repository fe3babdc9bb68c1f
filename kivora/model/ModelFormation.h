#pragma once
// A team's formation record for a match; the values are carried unchanged.
#include <array>
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/MappedModel.h"

class ModelFormation : public Mapped<ModelFormation> {
public:
    std::int64_t formationId = 0;
    std::int64_t p01 = 0, p02 = 0, p03 = 0, p04 = 0, p05 = 0, p06 = 0, p07 = 0, p08 = 0, p09 = 0, p10 = 0, p11 = 0;
    std::int64_t formationType = 0;

    static std::shared_ptr<ModelFormation> initWithData(const nlohmann::json& data);
    static const ModelPropertyTable& properties();
};
