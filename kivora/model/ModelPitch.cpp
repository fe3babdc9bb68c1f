#include "kivora/model/ModelPitch.h"

#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelPitch::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelPitch, contactTel),
        MODEL_PROPERTY(ModelPitch, pitchId),
        MODEL_PROPERTY(ModelPitch, pitchName),
        MODEL_PROPERTY(ModelPitch, pitchDesc),
        MODEL_PROPERTY(ModelPitch, pitchAreaId),
        MODEL_PROPERTY(ModelPitch, location),
        MODEL_PROPERTY(ModelPitch, openTime),
        MODEL_PROPERTY(ModelPitch, fieldCount),
        MODEL_PROPERTY(ModelPitch, pitchImage),
        MODEL_PROPERTY(ModelPitch, fieldType),
        MODEL_PROPERTY(ModelPitch, contacts),
        MODEL_PROPERTY(ModelPitch, longtitude),
        MODEL_PROPERTY(ModelPitch, latitude),
        MODEL_PROPERTY(ModelPitch, priceInfo),
        MODEL_PROPERTY(ModelPitch, pitchState),
        MODEL_PROPERTY(ModelPitch, index),
        MODEL_PROPERTY(ModelPitch, isFavorite),
        MODEL_PROPERTY(ModelPitch, locationPitchAreaInstance),
    });
    return table;
}
