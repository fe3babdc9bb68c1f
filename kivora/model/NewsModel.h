#pragma once
// One post of a feed list, filled by key-value assignment from the post's dictionary.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/KeyValueRecord.h"

struct NewsModel {
    std::int64_t tId = 0;  // post id
    std::string content;
    std::string contentUrl;  // the post's detail page
    std::string createTime;
    std::string imgUrl;  // photo paths joined by ","; empty when the post has none
    std::int64_t userId = 0;
    std::string userName, userImage;
    std::string userMainTeamName, userAreaName;
    std::int64_t userAreaId = 0;
    std::int64_t teamId = 0;
    std::string teamName;
    std::int64_t matchId = 0;  // 0 or less for none
    std::int64_t teamAId = 0;
    std::string teamAName, teamAImage;
    std::int32_t teamAScore = 0;
    std::int64_t teamBId = 0;
    std::string teamBName, teamBImage;
    std::int32_t teamBScore = 0;
    std::int32_t isScoreEntered = 0;
    std::int32_t isTeamAState = 0, isTeamBState = 0;  // 1 when that team was dissolved
    std::int32_t praised = 0;
    std::int32_t praiseCount = 0, commentCount = 0;
    std::int32_t index = 0;
    std::int32_t status = 0;

    static const KeyValueTable<NewsModel>& keyValueTable();
    void setValuesForKeysWithDictionary(const nlohmann::json& d) { kv::fill(*this, keyValueTable(), d); }
};
