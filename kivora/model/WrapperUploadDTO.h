#pragma once
// The reply of the image upload.
#include <memory>
#include <optional>
#include <string>

#include "kivora/model/DataWrapper.h"

class ModelUploadDTO;

class WrapperUploadDTO : public Mapped<WrapperUploadDTO, DataWrapper> {
public:
    std::shared_ptr<ModelUploadDTO> data;

    // The stored picture's path of a reply: its `data.url`, a text that is not empty; nothing for
    // a reply that is not JSON or lacks one.
    static std::optional<std::string> storedPath(const std::string& text);

    static const ModelPropertyTable& properties();
};
