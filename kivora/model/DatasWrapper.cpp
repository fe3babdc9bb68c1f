/*
 * Builds one shared table that maps a list reply's result code, message and three paging figures
 * to their fields.
 */
#include "kivora/model/DatasWrapper.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& DatasWrapper::properties() {
    static const ModelPropertyTable table(nullptr, {
        statusProperty<&DatasWrapper::status>(),
        MODEL_PROPERTY(DatasWrapper, msg),
        MODEL_PROPERTY(DatasWrapper, count),
        MODEL_PROPERTY(DatasWrapper, start),
        MODEL_PROPERTY(DatasWrapper, total),
    });
    return table;
}
