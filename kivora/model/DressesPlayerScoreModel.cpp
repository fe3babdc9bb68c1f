/*
 * Checks and builds match events from JSON: maps says whether an element qualifies, while
 * initWithData builds an object without asking it, so a caller that must keep out malformed
 * elements calls maps first.
 */
#include "kivora/model/DressesPlayerScoreModel.h"

#include <nlohmann/json.hpp>

#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ManualReading.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"

const ModelPropertyTable& DressesPlayerScoreModel::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(DressesPlayerScoreModel, eventType),
        MODEL_PROPERTY(DressesPlayerScoreModel, matchEventUserId),
        MODEL_PROPERTY(DressesPlayerScoreModel, matchEventTime),
        MODEL_PROPERTY(DressesPlayerScoreModel, InstanceModel),
        MODEL_PROPERTY(DressesPlayerScoreModel, scoreDetialStr),
        MODEL_PROPERTY(DressesPlayerScoreModel, scoreDetialCount),
    });
    return table;
}

bool DressesPlayerScoreModel::maps(const nlohmann::json& element) {
    // Has to come first: it is false for a non-object, so the lookup below runs on an object only.
    if (!kv::wholeNumberAt(element, "eventType")) return false;
    // The player, when named, by a number: an event of nobody in particular still counts.
    const auto user = element.find("matchEventUserId");
    // Type 3 with no user, or a null one, passes; a user of "abc" rejects the element.
    return user == element.end() || user->is_null() || kv::wholeNumberAt(element, "matchEventUserId");
}

std::shared_ptr<DressesPlayerScoreModel> DressesPlayerScoreModel::initWithData(const nlohmann::json& data) {
    using namespace manual_reading;
    auto e = std::make_shared<DressesPlayerScoreModel>();
    readInteger(&data, "eventType", e->eventType);
    readInteger(&data, "matchEventTime", e->matchEventTime);
    readInteger(&data, "matchEventUserId", e->matchEventUserId);
    // Anything but an object leaves InstanceModel null, so code that uses the player has to test
    // the pointer.
    if (const auto* u = member(&data, "usersMatchEventUserInstance"); u && u->is_object())
        e->InstanceModel = usersMatchEventUserInstanceModel::initWithData(*u);
    return e;
}
