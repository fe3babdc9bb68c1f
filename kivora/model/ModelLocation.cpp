#include "kivora/model/ModelLocation.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelLocation::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelLocation, locationId),
        MODEL_PROPERTY(ModelLocation, area),
        MODEL_PROPERTY(ModelLocation, belong),
        MODEL_PROPERTY(ModelLocation, level),
    });
    return table;
}
