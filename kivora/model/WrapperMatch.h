#pragma once
// The reply of one match.
#include <memory>

#include "kivora/model/DataWrapper.h"

class ModelMatch;

class WrapperMatch : public Mapped<WrapperMatch, DataWrapper> {
public:
    std::shared_ptr<ModelMatch> data;

    static const ModelPropertyTable& properties();
};
