#include "kivora/model/WrappersUser.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& WrappersUser::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersUser, datas)});
    return table;
}
