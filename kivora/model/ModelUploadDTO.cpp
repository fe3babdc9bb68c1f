/*
 * Maps the upload reply's single url field through a parentless property table that is built on
 * first use.
 */
#include "kivora/model/ModelUploadDTO.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelUploadDTO::properties() {
    static const ModelPropertyTable table(nullptr, {MODEL_PROPERTY(ModelUploadDTO, url)});
    return table;
}
