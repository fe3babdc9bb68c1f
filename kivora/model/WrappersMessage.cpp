#include "kivora/model/WrappersMessage.h"

#include "kivora/model/ModelMessage.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& WrappersMessage::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersMessage, datas)});
    return table;
}
