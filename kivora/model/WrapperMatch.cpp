#include "kivora/model/WrapperMatch.h"

#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& WrapperMatch::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {MODEL_PROPERTY(WrapperMatch, data)});
    return table;
}
