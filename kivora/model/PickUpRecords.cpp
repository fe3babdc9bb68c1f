#include "kivora/model/PickUpRecords.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& WrappersPitch::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersPitch, datas)});
    return table;
}

const ModelPropertyTable& ModelHookUpCount::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelHookUpCount, count),
        MODEL_PROPERTY(ModelHookUpCount, startTime),
        MODEL_PROPERTY(ModelHookUpCount, footballHookUpPitchId),
    });
    return table;
}

const ModelPropertyTable& ModelFootballHookUp::properties() {
    using M = ModelFootballHookUp;
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(M, footballHookUpId),     MODEL_PROPERTY(M, startTime),
        MODEL_PROPERTY(M, footballHookUpPitchId), MODEL_PROPERTY(M, footballHookUpUserId),
        MODEL_PROPERTY(M, footballHookUpState),  MODEL_PROPERTY(M, footballHookUpCreateTime),
        MODEL_PROPERTY(M, pitchFootballHookUpPitchInstance),
        MODEL_PROPERTY(M, usersFootballHookUpUserInstance),
    });
    return table;
}

const ModelPropertyTable& WrapperAdvanceFootballHookUp::properties() {
    using W = WrapperAdvanceFootballHookUp;
    static const ModelPropertyTable table(&DataWrapper::properties(), {
        MODEL_PROPERTY(W, pitches), MODEL_PROPERTY(W, counts),
        MODEL_PROPERTY(W, mines),   MODEL_PROPERTY(W, friends),
    });
    return table;
}
