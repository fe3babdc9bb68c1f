#include "kivora/model/MatchPlayerModel.h"

#include "kivora/model/ManualReading.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& MatchPlayerModel::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(MatchPlayerModel, userName),
        MODEL_PROPERTY(MatchPlayerModel, userImage),
        MODEL_PROPERTY(MatchPlayerModel, usersId),
        MODEL_PROPERTY(MatchPlayerModel, userBelongToMainTeam),
    });
    return table;
}

std::shared_ptr<MatchPlayerModel> MatchPlayerModel::initWithData(const nlohmann::json& data) {
    using namespace manual_reading;
    auto p = std::make_shared<MatchPlayerModel>();
    readText(&data, "userName", p->userName);
    readText(&data, "userImage", p->userImage);
    readInteger(&data, "usersId", p->usersId);
    readInteger(&data, "userBelongToMainTeam", p->userBelongToMainTeam);
    return p;
}
