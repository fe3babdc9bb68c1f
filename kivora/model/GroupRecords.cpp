/*
 * Binds the fields of groups and their members to dictionary keys; KV_PROPERTY takes the field's
 * own name as the key, so renaming a field changes which key fills it.
 */
#include "kivora/model/GroupRecords.h"

const KeyValueTable<memberModel>& memberModel::keyValueTable() {
    static const KeyValueTable<memberModel> table{
        KV_PROPERTY(memberModel, groupItemId), KV_PROPERTY(memberModel, groupId),
        KV_PROPERTY(memberModel, usersId),     KV_PROPERTY(memberModel, userName),
        KV_PROPERTY(memberModel, userImage),   KV_PROPERTY(memberModel, index),
    };
    return table;
}

const KeyValueTable<groupModel>& groupModel::keyValueTable() {
    // groupItems goes through the list overload of kv::assign, which fills each member from
    // memberModel's table.
    static const KeyValueTable<groupModel> table{
        KV_PROPERTY(groupModel, groupId),    KV_PROPERTY(groupModel, teamId),
        KV_PROPERTY(groupModel, groupName),  KV_PROPERTY(groupModel, groupCount),
        KV_PROPERTY(groupModel, createTime), KV_PROPERTY(groupModel, groupItems),
        KV_PROPERTY(groupModel, index),
    };
    return table;
}
