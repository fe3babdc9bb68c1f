#pragma once
// One game (match type 7) or team activity (128). Two readings: the mapping (dates in GMT+0800,
// fills playerList, memberList and otherTeamMembers) and `initWithData`, which renames keys,
// gives defaults, turns the attendance rate into a whole percentage and reads dates in the
// device's zone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

class MatchPlayerModel;
class ModelChampionship;
class ModelFormation;
class ModelPitch;
class ModelTeam;
class ModelUser;

class ModelMatch : public Mapped<ModelMatch> {
public:
    std::int64_t matchId = 0;
    std::int64_t teamA = 0;
    std::int64_t teamB = 0;  // 0 when none
    std::optional<base::Date> matchTime;
    std::int64_t matchPitchId = 0;
    std::int64_t matchState = 0;
    std::string resultMsg;
    std::int64_t teamAScore = 0, teamBScore = 0;
    std::int64_t teamAStatus = 0, teamBStatus = 0;
    std::int64_t teamAFormationId = 0, teamBFormationId = 0;
    std::int64_t matchChampionshipId = 0;
    std::int64_t teamAPenaltyKicks = 0, teamBPenaltyKicks = 0;
    std::string matchDescription;
    std::shared_ptr<ModelChampionship> championshipMatchChampionshipInstance;
    std::shared_ptr<ModelPitch> pitchMatchPitchInstance;
    std::shared_ptr<ModelFormation> formationTeamAFormationInstance;
    std::shared_ptr<ModelTeam> teamTeamAInstance;
    std::shared_ptr<ModelFormation> formationTeamBFormationInstance;
    std::shared_ptr<ModelTeam> teamTeamBInstance;
    std::int64_t matchType = 0;
    std::int64_t index = 0;
    std::string matchAdditional;
    std::int64_t playerCount = 0;
    std::int64_t ismemberSignin = 0;
    std::string attendRate;  // a whole percentage after the hand-written reading
    std::int64_t teamACaptainId = 0;
    std::int64_t hasSignUp = 0;
    std::vector<std::shared_ptr<ModelUser>> playerList, memberList, otherTeamMembers;
    bool isTeamACaptainOrAdmin = false;
    std::string teamAColor;
    std::int64_t userState = 0;  // 0 signed up, 1 undecided, 2 leave, 3 withdrew, 4 queued, 404 no answer
    std::int64_t lineBefore = 0;
    std::int64_t attendCount = 0, signUpCount = 0, leaveCount = 0, pendingCount = 0;
    std::int64_t newsRelativeCount = 0;
    std::int64_t matchCommentCount = 0;
    std::int64_t upperLimitOfMember = 0;  // 0: no limit
    std::string title;
    std::optional<base::Date> deadline;
    std::int64_t matchRunState = 0;
    std::string teamAname, teamBname;
    std::string teamAimage, teamBimage;
    std::string pitchName;

    // The players of the hand-written reading; empty until it fills them.
    std::vector<std::shared_ptr<MatchPlayerModel>>& playerMarr() { return playerMarr_; }

    // The hand-written reading; nullptr or a value that is not an object gives only the defaults.
    static std::shared_ptr<ModelMatch> initWithData(const nlohmann::json* data);
    // The attendance rate as a whole percentage text, computed in single precision.
    static std::string attendPercentage(const nlohmann::json& rate);

    static const ModelPropertyTable& properties();

private:
    std::vector<std::shared_ptr<MatchPlayerModel>> playerMarr_;
};
