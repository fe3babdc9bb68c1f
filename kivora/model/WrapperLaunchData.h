#pragma once
// The reply of the launch request: the user record and the area records, at the top level.
#include <memory>
#include <vector>

#include "kivora/model/DataWrapper.h"

class ModelLocation;
class ModelUser;

class WrapperLaunchData : public Mapped<WrapperLaunchData, DataWrapper> {
public:
    std::shared_ptr<ModelUser> user;
    std::vector<std::shared_ptr<ModelLocation>> locations;

    static const ModelPropertyTable& properties();
};
