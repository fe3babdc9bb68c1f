#include "kivora/model/WrapperAdvanceUser.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelPlayerData.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& WrapperAdvanceUser::properties() {
    static const ModelPropertyTable table(&WrapperUser::properties(), {
        MODEL_PROPERTY(WrapperAdvanceUser, followerCount),
        MODEL_PROPERTY(WrapperAdvanceUser, followeeCount),
        MODEL_PROPERTY(WrapperAdvanceUser, isFollow),
        MODEL_PROPERTY(WrapperAdvanceUser, mainTeamMatchCount),
        MODEL_PROPERTY(WrapperAdvanceUser, mainTeamAttendCount),
        MODEL_PROPERTY(WrapperAdvanceUser, mainTeamSignupCount),
        MODEL_PROPERTY(WrapperAdvanceUser, playerData),
        MODEL_PROPERTY(WrapperAdvanceUser, pitch),
    });
    return table;
}
