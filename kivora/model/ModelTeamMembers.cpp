/*
 * Builds the property tables that map a membership record and its list envelope to and from
 * dictionaries. Each table is a function-local static, made on the first call and then shared by
 * later callers. The record's table stands alone, while the envelope's links to the DatasWrapper
 * table and adds the typed list.
 */
#include "kivora/model/ModelTeamMembers.h"

#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"

// A key takes part in the mapping through its entry here, so a field added to the class needs an
// entry as well.
const ModelPropertyTable& ModelTeamMembers::properties() {
    using M = ModelTeamMembers;
    // The null first argument marks a table with no parent: this record inherits no mapped fields.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(M, teamMembersId),     MODEL_PROPERTY(M, teamMembersTeamId),
        MODEL_PROPERTY(M, teamMembersUserId), MODEL_PROPERTY(M, teamMembersType),
        MODEL_PROPERTY(M, inTime),            MODEL_PROPERTY(M, outTime),
        MODEL_PROPERTY(M, teamMembersState),  MODEL_PROPERTY(M, isBaby),
        MODEL_PROPERTY(M, usersTeamMembersUserInstance),
        MODEL_PROPERTY(M, teamTeamMembersTeamInstance),
        MODEL_PROPERTY(M, memberCount),       MODEL_PROPERTY(M, pitchName),
    });
    return table;
}

const ModelPropertyTable& WrappersTeamMembers::properties() {
    // DatasWrapper::properties() runs while this table is being built, so the parent table exists
    // before its address is kept. Without that link the envelope's inherited keys would drop out
    // of the mapping.
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersTeamMembers, datas)});
    return table;
}
