#pragma once
// The reply of the image upload.
#include <memory>

#include "kivora/model/DataWrapper.h"

class ModelUploadDTO;

class WrapperUploadDTO : public Mapped<WrapperUploadDTO, DataWrapper> {
public:
    std::shared_ptr<ModelUploadDTO> data;

    static const ModelPropertyTable& properties();
};
