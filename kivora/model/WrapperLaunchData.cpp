#include "kivora/model/WrapperLaunchData.h"

#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& WrapperLaunchData::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {
        MODEL_PROPERTY(WrapperLaunchData, user),
        MODEL_PROPERTY(WrapperLaunchData, locations),
    });
    return table;
}
