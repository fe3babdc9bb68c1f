#pragma once
// One user record; the base of WrapperAdvanceUser.
#include <memory>

#include "kivora/model/DataWrapper.h"

class ModelUser;

class WrapperUser : public Mapped<WrapperUser, DataWrapper> {
public:
    std::shared_ptr<ModelUser> data;

    static const ModelPropertyTable& properties();
};
