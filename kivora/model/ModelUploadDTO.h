#pragma once
// The stored path of an uploaded image.
#include <string>

#include "kivora/model/MappedModel.h"

class ModelUploadDTO : public Mapped<ModelUploadDTO> {
public:
    std::string url;

    static const ModelPropertyTable& properties();
};
