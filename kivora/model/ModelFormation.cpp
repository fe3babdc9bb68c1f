/*
 * Maps and reads a formation from a single macro list of fields, so a name added there reaches
 * both the property table and the hand-written reading.
 */
#include "kivora/model/ModelFormation.h"

#include "kivora/model/ManualReading.h"
#include "kivora/model/ModelProperties.h"

#define FORMATION_FIELDS(X) X(formationId) X(p01) X(p02) X(p03) X(p04) X(p05) X(p06) X(p07) X(p08) X(p09) X(p10) X(p11) X(formationType)

const ModelPropertyTable& ModelFormation::properties() {
#define FORMATION_PROPERTY(f) MODEL_PROPERTY(ModelFormation, f),
    static const ModelPropertyTable table(nullptr, {FORMATION_FIELDS(FORMATION_PROPERTY)});
#undef FORMATION_PROPERTY
    return table;
}

std::shared_ptr<ModelFormation> ModelFormation::initWithData(const nlohmann::json& data) {
    auto f = std::make_shared<ModelFormation>();
// The member name doubles as the JSON key: X(p01) becomes a readInteger call with "p01" and
// f->p01.
#define FORMATION_READ(name) manual_reading::readInteger(&data, #name, f->name);
    FORMATION_FIELDS(FORMATION_READ)
#undef FORMATION_READ
    return f;
}
