#include "kivora/model/WrapperTeamAllInfo.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"

const ModelPropertyTable& WrapperTeamAllInfo::properties() {
    using W = WrapperTeamAllInfo;
    static const ModelPropertyTable table(&DataWrapper::properties(), {
        MODEL_PROPERTY(W, leader),        MODEL_PROPERTY(W, babies),
        MODEL_PROPERTY(W, members),       MODEL_PROPERTY(W, admins),
        MODEL_PROPERTY(W, teamInfo),      MODEL_PROPERTY(W, matchNumber),
        MODEL_PROPERTY(W, goal),          MODEL_PROPERTY(W, atendance),
        MODEL_PROPERTY(W, redCard),       MODEL_PROPERTY(W, yellowCard),
        MODEL_PROPERTY(W, lianSheng),     MODEL_PROPERTY(W, scoreWin),
        MODEL_PROPERTY(W, scoreTie),      MODEL_PROPERTY(W, scoreLoss),
        MODEL_PROPERTY(W, totalGoalsFor), MODEL_PROPERTY(W, totalGoalsAgainst),
        MODEL_PROPERTY(W, totalSignup),   MODEL_PROPERTY(W, totalAttend),
        MODEL_PROPERTY(W, maxAttendRate), MODEL_PROPERTY(W, minAttendRate),
        MODEL_PROPERTY(W, myState),       MODEL_PROPERTY(W, isFollow),
    });
    return table;
}
