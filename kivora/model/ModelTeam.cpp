#include "kivora/model/ModelTeam.h"

#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelTeam::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelTeam, teamId),
        MODEL_PROPERTY(ModelTeam, teamName),
        MODEL_PROPERTY(ModelTeam, teamDesc),
        MODEL_PROPERTY(ModelTeam, teamImage),
        MODEL_PROPERTY(ModelTeam, score),
        MODEL_PROPERTY(ModelTeam, homeFieldId),
        MODEL_PROPERTY(ModelTeam, grade),
        MODEL_PROPERTY(ModelTeam, clockScore),
        MODEL_PROPERTY(ModelTeam, teamAreaId),
        MODEL_PROPERTY(ModelTeam, teamState),
        MODEL_PROPERTY(ModelTeam, signature),
        MODEL_PROPERTY(ModelTeam, locationTeamAreaInstance),
        MODEL_PROPERTY(ModelTeam, pitchHomeFieldInstance),
        MODEL_PROPERTY(ModelTeam, memberCount),
    });
    return table;
}
