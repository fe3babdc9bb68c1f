/*
 * Builds the table of the single-record envelope's two fields once and shares it afterwards.
 */
#include "kivora/model/DataWrapper.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& DataWrapper::properties() {
    static const ModelPropertyTable table(nullptr, {
        statusProperty<&DataWrapper::status>(),
        MODEL_PROPERTY(DataWrapper, msg),
    });
    return table;
}
