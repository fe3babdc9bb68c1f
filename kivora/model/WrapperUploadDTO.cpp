#include "kivora/model/WrapperUploadDTO.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUploadDTO.h"

const ModelPropertyTable& WrapperUploadDTO::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {MODEL_PROPERTY(WrapperUploadDTO, data)});
    return table;
}
