#include "kivora/model/usersMatchEventUserInstanceModel.h"

#include "kivora/model/ManualReading.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& usersMatchEventUserInstanceModel::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(usersMatchEventUserInstanceModel, userImage),
        MODEL_PROPERTY(usersMatchEventUserInstanceModel, userName),
    });
    return table;
}

std::shared_ptr<usersMatchEventUserInstanceModel> usersMatchEventUserInstanceModel::initWithData(
    const nlohmann::json& data) {
    auto u = std::make_shared<usersMatchEventUserInstanceModel>();
    manual_reading::readText(&data, "userName", u->userName);
    manual_reading::readText(&data, "userImage", u->userImage);
    return u;
}
