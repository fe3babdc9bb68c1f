/*
 * Binds a player's counters and the user they belong to for the general mapping, which reads and
 * writes them by name.
 */
#include "kivora/model/ModelPlayerData.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& ModelPlayerData::properties() {
    // MODEL_PROPERTY turns the field's own spelling into the key, so renaming a field, loseCont
    // for example, also changes the key it is read from and written under.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelPlayerData, userId),
        MODEL_PROPERTY(ModelPlayerData, redCard),
        MODEL_PROPERTY(ModelPlayerData, yellowCard),
        MODEL_PROPERTY(ModelPlayerData, goalCount),
        MODEL_PROPERTY(ModelPlayerData, shootCount),
        MODEL_PROPERTY(ModelPlayerData, checkInCount),
        MODEL_PROPERTY(ModelPlayerData, hookUpJoinTimes),
        MODEL_PROPERTY(ModelPlayerData, hookUpAttendedTimes),
        MODEL_PROPERTY(ModelPlayerData, totalAttend),
        MODEL_PROPERTY(ModelPlayerData, totalSignup),
        MODEL_PROPERTY(ModelPlayerData, winCount),
        MODEL_PROPERTY(ModelPlayerData, tieCount),
        MODEL_PROPERTY(ModelPlayerData, loseCont),
        MODEL_PROPERTY(ModelPlayerData, assists),
        MODEL_PROPERTY(ModelPlayerData, userInstance),
    });
    return table;
}
