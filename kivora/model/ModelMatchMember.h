#pragma once
// One member's state in a match, as the match-day hub shows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

class ModelUser;

class ModelMatchMember : public Mapped<ModelMatchMember> {
public:
    std::int64_t matchMemberId = 0;  // the member's usersId
    std::int64_t matchMemberMatchId = 0;
    std::int64_t matchMemberUserId = 0;
    std::int64_t matchMemberState = 0;  // 1 checked in
    std::optional<base::Date> matchMemberCreateTime;
    std::int64_t matchMemberTeamId = 0;
    std::string leaveReason;
    std::int64_t matchState = 0;  // 0 signed up, 1 undecided, 2 on leave, 3 withdrew, 4 queued
    std::optional<base::Date> matchStateTime;
    std::int64_t attendState = 0;  // non-zero: marked late
    std::shared_ptr<ModelUser> usersMatchMemberUserInstance;

    static const ModelPropertyTable& properties();
};
