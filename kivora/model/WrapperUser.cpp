#include "kivora/model/WrapperUser.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& WrapperUser::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {MODEL_PROPERTY(WrapperUser, data)});
    return table;
}
