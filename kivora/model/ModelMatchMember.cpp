/*
 * Binds this record's fields to the keys they are read from and written under, through one table
 * shared by all instances.
 */
#include "kivora/model/ModelMatchMember.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& ModelMatchMember::properties() {
    // Built once, on the first call. ModelUser.h is included because reading
    // usersMatchMemberUserInstance creates a ModelUser, and the header's forward declaration is
    // not enough for that.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelMatchMember, matchMemberId),
        MODEL_PROPERTY(ModelMatchMember, matchMemberMatchId),
        MODEL_PROPERTY(ModelMatchMember, matchMemberUserId),
        MODEL_PROPERTY(ModelMatchMember, matchMemberState),
        MODEL_PROPERTY(ModelMatchMember, matchMemberCreateTime),
        MODEL_PROPERTY(ModelMatchMember, matchMemberTeamId),
        MODEL_PROPERTY(ModelMatchMember, leaveReason),
        MODEL_PROPERTY(ModelMatchMember, matchState),
        MODEL_PROPERTY(ModelMatchMember, matchStateTime),
        MODEL_PROPERTY(ModelMatchMember, attendState),
        MODEL_PROPERTY(ModelMatchMember, usersMatchMemberUserInstance),
    });
    return table;
}
