/*
 * Defines two plain records whose numbers start at 0 and whose texts start empty, and fills them
 * from JSON by passing each type's own table to the shared kv::fill. A field added here also needs
 * a line in that table, or assignment cannot reach it.
 */
#pragma once
// The teams and players the user follows, filled by key-value assignment from the followed lists.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/KeyValueRecord.h"

struct MyAttentionTeamModel {
    std::int64_t teamId = 0;
    std::int64_t captainId = 0;
    std::int32_t memberCount = 0;
    std::int32_t score = 0;
    std::int64_t homeFieldId = 0;
    std::int32_t grade = 0;
    std::int64_t teamAreaId = 0;
    std::int64_t teamFormationId = 0;
    std::int32_t teamState = 0;
    std::int32_t clockScore = 0;
    std::int32_t index = 0;
    std::string teamName, teamDesc, captainName, teamImage;

    static const KeyValueTable<MyAttentionTeamModel>& keyValueTable();
    // Writes into this record instead of returning a new one, so a caller that wants nothing but
    // defaults underneath starts with a fresh record.
    void setValuesForKeysWithDictionary(const nlohmann::json& d) { kv::fill(*this, keyValueTable(), d); }
};

struct MyAttentionPlayerModel {
    std::int64_t usersId = 0;
    std::int32_t userGender = 0;
    std::int32_t position = 0;
    std::int64_t userAreaId = 0;
    std::string userName, userImage, userBirthday;
    // The rest of the server's user entry.
    std::string userNickName, userCreateTime, userSignature;
    std::int32_t userState = 0;
    std::int64_t userBelongToMainTeam = 0;
    std::int32_t userHeight = 0, userWeight = 0, userSkillScore = 0, userCharactorScore = 0, isAward = 0;

    static const KeyValueTable<MyAttentionPlayerModel>& keyValueTable();
    void setValuesForKeysWithDictionary(const nlohmann::json& d) { kv::fill(*this, keyValueTable(), d); }
};
