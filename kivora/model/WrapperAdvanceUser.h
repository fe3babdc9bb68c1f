#pragma once
// The reply of the user-profile query: the user in `data` and, at the top level, the profile's
// figures, statistics and home pitch.
#include <cstdint>
#include <memory>

#include "kivora/model/WrapperUser.h"

class ModelPitch;
class ModelPlayerData;

class WrapperAdvanceUser : public Mapped<WrapperAdvanceUser, WrapperUser> {
public:
    std::int64_t followerCount = 0, followeeCount = 0;
    std::int32_t isFollow = 0;  // 1 when the current user follows this user
    std::int64_t mainTeamMatchCount = 0, mainTeamAttendCount = 0, mainTeamSignupCount = 0;
    std::shared_ptr<ModelPlayerData> playerData;
    std::shared_ptr<ModelPitch> pitch;  // the user's home pitch

    static const ModelPropertyTable& properties();
};
