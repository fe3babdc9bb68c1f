#pragma once
// The player of a match event: name and picture.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/MappedModel.h"

class usersMatchEventUserInstanceModel : public Mapped<usersMatchEventUserInstanceModel> {
public:
    std::string userImage;  // image path
    std::string userName;

    static std::shared_ptr<usersMatchEventUserInstanceModel> initWithData(const nlohmann::json& data);
    static const ModelPropertyTable& properties();
};
