#pragma once
// Roster entries: a user with the roster's flags, the statistics row built on it, and the list
// envelope of the liveness and statistics replies.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/model/DatasWrapper.h"
#include "kivora/model/ModelUser.h"

class ModelTeamPlayer : public Mapped<ModelTeamPlayer, ModelUser> {
public:
    bool isBaby = false;  // a supporter
    bool isCaptain = false;
    bool isMembers = false;
    bool isAdmin = false;

    static const ModelPropertyTable& properties();
};

class PlayerListModel : public Mapped<PlayerListModel, ModelTeamPlayer> {
public:
    std::int64_t attend = 0, index = 0, signUp = 0, goalCount = 0, assists = 0, yellowCards = 0, redCards = 0,
                 activityCount = 0;

    static const ModelPropertyTable& properties();
};

class WrappersPlayerList : public Mapped<WrappersPlayerList, DatasWrapper> {
public:
    std::vector<std::shared_ptr<PlayerListModel>> datas;
    std::int32_t matchCount = 0;  // the team's matches in all

    static const ModelPropertyTable& properties();
};
