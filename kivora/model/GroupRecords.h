#pragma once
// A team's member groups as the group screens hold them, filled by key-value assignment.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/KeyValueRecord.h"

// A member of a group. A negative usersId marks a member picked in the group editor; the
// member's id is its absolute value.
struct memberModel {
    std::int64_t groupItemId = 0;
    std::int64_t groupId = 0;
    std::int64_t usersId = 0;
    std::string userName;
    std::string userImage;  // a path on the image host
    std::int32_t index = 0;

    static const KeyValueTable<memberModel>& keyValueTable();
    void setValuesForKeysWithDictionary(const nlohmann::json& d) { kv::fill(*this, keyValueTable(), d); }
};

struct groupModel {
    std::int64_t groupId = 0;
    std::int64_t teamId = 0;
    std::string groupName;
    std::int32_t groupCount = 0;
    std::string createTime;  // as the server sends it
    std::vector<memberModel> groupItems;  // built from the dictionaries of the reply's list
    std::int32_t index = 0;

    static const KeyValueTable<groupModel>& keyValueTable();
    void setValuesForKeysWithDictionary(const nlohmann::json& d) { kv::fill(*this, keyValueTable(), d); }
};
