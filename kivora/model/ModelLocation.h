#pragma once
// One node of the administrative-area tree.
#include <cstdint>
#include <string>

#include "kivora/model/MappedModel.h"

class ModelLocation : public Mapped<ModelLocation> {
public:
    std::int64_t locationId = 0;
    std::string area;         // the area's name
    std::int64_t belong = 0;  // the parent's locationId; 0 for a top-level area
    std::int64_t level = 0;   // the depth code the server sends

    static const ModelPropertyTable& properties();
};
