/*
 * Extends two inherited property tables by one field each.
 */
#include "kivora/model/ModelSearchTeamInfo.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelSearchTeamInfo::properties() {
    // Passing the parent's table keeps the team's keys readable; with nullptr only pitchName would
    // be mapped.
    static const ModelPropertyTable table(&ModelTeam::properties(), {MODEL_PROPERTY(ModelSearchTeamInfo, pitchName)});
    return table;
}

const ModelPropertyTable& WrappersSearchTeamInfo::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersSearchTeamInfo, datas)});
    return table;
}
