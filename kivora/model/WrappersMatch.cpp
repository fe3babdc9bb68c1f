#include "kivora/model/WrappersMatch.h"

#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& WrappersMatch::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersMatch, datas)});
    return table;
}
