#pragma once
// The list of the user's messages.
#include <memory>
#include <vector>

#include "kivora/model/DatasWrapper.h"

class ModelMessage;

class WrappersMessage : public Mapped<WrappersMessage, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelMessage>> datas;

    static const ModelPropertyTable& properties();
};
