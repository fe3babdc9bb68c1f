#pragma once
// One membership of the user, and the list the own-teams reply carries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/model/DatasWrapper.h"

class ModelTeam;
class ModelUser;

class ModelTeamMembers : public Mapped<ModelTeamMembers> {
public:
    std::int64_t teamMembersId = 0;
    std::int64_t teamMembersTeamId = 0;
    std::int64_t teamMembersUserId = 0;
    std::int64_t teamMembersType = 0;  // 0 member, 1 captain
    std::optional<base::Date> inTime, outTime;
    std::int64_t teamMembersState = 0;
    std::int64_t isBaby = 0;  // 1 for a supporter
    std::shared_ptr<ModelUser> usersTeamMembersUserInstance;
    std::shared_ptr<ModelTeam> teamTeamMembersTeamInstance;
    std::int64_t memberCount = 0;
    std::string pitchName;  // the team's home pitch

    static const ModelPropertyTable& properties();
};

class WrappersTeamMembers : public Mapped<WrappersTeamMembers, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelTeamMembers>> datas;

    static const ModelPropertyTable& properties();
};
