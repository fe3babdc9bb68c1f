#pragma once
// A pitch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kivora/model/MappedModel.h"

class ModelLocation;

class ModelPitch : public Mapped<ModelPitch> {
public:
    std::string contactTel;
    std::int64_t pitchId = 0;
    std::string pitchName;
    std::string pitchDesc;
    std::int64_t pitchAreaId = 0;
    std::string location;  // address
    std::string openTime;
    std::int64_t fieldCount = 0;
    std::string pitchImage;  // a server image path
    std::int64_t fieldType = 0;
    std::string contacts;
    std::optional<double> longtitude;  // degrees; may be missing
    std::optional<double> latitude;
    std::string priceInfo;
    std::int64_t pitchState = 0;
    std::int64_t index = 0;
    bool isFavorite = false;
    std::shared_ptr<ModelLocation> locationPitchAreaInstance;

    static const ModelPropertyTable& properties();
};
