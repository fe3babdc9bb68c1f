#pragma once
// Everything about one team as the team page shows it; the fields stand at the top level of the
// reply beside status and msg.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/model/DataWrapper.h"

class ModelTeam;
class ModelTeamPlayer;

class WrapperTeamAllInfo : public Mapped<WrapperTeamAllInfo, DataWrapper> {
public:
    std::shared_ptr<ModelTeamPlayer> leader;
    std::vector<std::shared_ptr<ModelTeamPlayer>> babies;  // supporters
    std::vector<std::shared_ptr<ModelTeamPlayer>> members;
    std::vector<std::shared_ptr<ModelTeamPlayer>> admins;
    std::shared_ptr<ModelTeam> teamInfo;
    std::int64_t matchNumber = 0;
    std::int64_t goal = 0, atendance = 0, redCard = 0, yellowCard = 0, lianSheng = 0;
    std::int64_t scoreWin = 0, scoreTie = 0, scoreLoss = 0;
    std::int64_t totalGoalsFor = 0, totalGoalsAgainst = 0;
    std::int64_t totalSignup = 0, totalAttend = 0;
    float maxAttendRate = 0, minAttendRate = 0;
    // 1 member; 2 join request pending; -1, 0 or 3 not a member.
    std::int64_t myState = 0;
    std::int32_t isFollow = 0;

    static const ModelPropertyTable& properties();
};
