/*
 * Lists the fields of the two followed-record types that key-value assignment can reach. Each
 * table is built at its first use and then shared by all later fills.
 */
#include "kivora/model/AttentionRecords.h"

const KeyValueTable<MyAttentionTeamModel>& MyAttentionTeamModel::keyValueTable() {
    using M = MyAttentionTeamModel;
    // A function's static lives until the program ends, so the returned reference stays valid for
    // callers that keep it.
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, teamId),     KV_PROPERTY(M, captainId),  KV_PROPERTY(M, memberCount),
        KV_PROPERTY(M, score),      KV_PROPERTY(M, homeFieldId), KV_PROPERTY(M, grade),
        KV_PROPERTY(M, teamAreaId), KV_PROPERTY(M, teamFormationId), KV_PROPERTY(M, teamState),
        KV_PROPERTY(M, clockScore), KV_PROPERTY(M, index),      KV_PROPERTY(M, teamName),
        KV_PROPERTY(M, teamDesc),   KV_PROPERTY(M, captainName), KV_PROPERTY(M, teamImage),
    };
    return table;
}

const KeyValueTable<MyAttentionPlayerModel>& MyAttentionPlayerModel::keyValueTable() {
    using M = MyAttentionPlayerModel;
    // All 17 fields of the struct are listed. KV_PROPERTY is given only the type and the field,
    // with no separate key, so a new or renamed field must be changed here too.
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, usersId),        KV_PROPERTY(M, userGender),   KV_PROPERTY(M, position),
        KV_PROPERTY(M, userAreaId),     KV_PROPERTY(M, userName),     KV_PROPERTY(M, userImage),
        KV_PROPERTY(M, userBirthday),   KV_PROPERTY(M, userNickName), KV_PROPERTY(M, userCreateTime),
        KV_PROPERTY(M, userSignature),  KV_PROPERTY(M, userState),    KV_PROPERTY(M, userBelongToMainTeam),
        KV_PROPERTY(M, userHeight),     KV_PROPERTY(M, userWeight),   KV_PROPERTY(M, userSkillScore),
        KV_PROPERTY(M, userCharactorScore), KV_PROPERTY(M, isAward),
    };
    return table;
}
