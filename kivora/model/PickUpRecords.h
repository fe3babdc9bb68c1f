#pragma once
// Pitch lists and pick-up games: time slots at a pitch, one player's sign-up, and the envelopes
// of the pitch list and of the user's pick-up page.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/Value.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/DatasWrapper.h"

class ModelPitch;
class ModelUser;

class WrappersPitch : public Mapped<WrappersPitch, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelPitch>> datas;

    static const ModelPropertyTable& properties();
};

// One time slot of pick-up games at a pitch.
class ModelHookUpCount : public Mapped<ModelHookUpCount> {
public:
    std::int64_t count = 0;  // sign-ups for the slot
    std::optional<base::Date> startTime;
    std::int64_t footballHookUpPitchId = 0;

    static const ModelPropertyTable& properties();
};

// One player's sign-up for a pick-up game.
class ModelFootballHookUp : public Mapped<ModelFootballHookUp> {
public:
    std::int64_t footballHookUpId = 0;
    std::optional<base::Date> startTime;
    std::int64_t footballHookUpPitchId = 0;
    std::int64_t footballHookUpUserId = 0;
    std::int64_t footballHookUpState = 0;
    std::optional<base::Date> footballHookUpCreateTime;
    std::shared_ptr<ModelPitch> pitchFootballHookUpPitchInstance;
    std::shared_ptr<ModelUser> usersFootballHookUpUserInstance;

    static const ModelPropertyTable& properties();
};

// The user's pick-up page; its lists stand at the top level of the reply.
class WrapperAdvanceFootballHookUp : public Mapped<WrapperAdvanceFootballHookUp, DataWrapper> {
public:
    std::vector<std::shared_ptr<ModelPitch>> pitches;  // the user's favourite pitches
    std::vector<std::shared_ptr<ModelHookUpCount>> counts;
    std::vector<std::shared_ptr<ModelFootballHookUp>> mines;
    std::vector<std::shared_ptr<ModelFootballHookUp>> friends;

    static const ModelPropertyTable& properties();
};
