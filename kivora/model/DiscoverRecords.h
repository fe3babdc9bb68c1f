#pragma once
// Rows of the discover lists and the rankings, each built from one dictionary by the key-value
// filling (only the keys the dictionary holds are set).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/KeyValueRecord.h"

struct FindTeamModel {
    std::int64_t teamId = 0;
    std::string teamName;
    std::string teamImage;
    std::int64_t teamAreaId = 0;
    std::int32_t memberCount = 0;
    std::int32_t isFollow = 0;
    std::string fromWhere;  // why it is recommended

    static const KeyValueTable<FindTeamModel>& keyValueTable();
    static FindTeamModel initWithData(const nlohmann::json& d);
};

struct FindPlayerModel {
    std::int64_t usersId = 0;
    std::string userName;
    std::string userImage;
    std::int32_t userGender = 0;
    std::string userBirthday;
    std::int32_t position = 0;
    std::int64_t userAreaId = 0;
    std::int32_t isCaptain = 0;
    std::int32_t isFollow = 0;
    std::string fromWhere;

    static const KeyValueTable<FindPlayerModel>& keyValueTable();
    static FindPlayerModel initWithData(const nlohmann::json& d);
};

// A discover reply: recommended and nearby rows, all teams or all players.
struct FindTeamListModel {
    using Row = std::variant<FindTeamModel, FindPlayerModel>;
    std::vector<Row> RecommendMarr;
    std::vector<Row> NearByMarr;
    std::int32_t recommendTotal = 0;
    std::int32_t nearByTotal = 0;
    std::int32_t status = 0;
    // Whether each list read; one that did not holds no rows and leaves the other to show.
    bool recommendRead = true;
    bool nearByRead = true;

    // From a parsed discover reply; nothing for nullptr, a non-dictionary or when neither list
    // reads. A list the reply leaves out, or null, is empty.
    static std::optional<FindTeamListModel> initWithData(const nlohmann::json* d);
    static std::optional<FindTeamListModel> initWithPlayerData(const nlohmann::json* d);
};

struct RankPlayerModel {
    std::int64_t usersId = 0;
    std::int32_t attendCount = 0, userGoal = 0, assistCount = 0;
    std::int64_t userAreaId = 0;
    std::string userName, userImage;

    static const KeyValueTable<RankPlayerModel>& keyValueTable();
    static RankPlayerModel initWithData(const nlohmann::json& d);
};

// A row of a team ranking; the measures are integers from numbers or decimal texts.
struct RankTeamModel {
    std::int32_t memberCount = 0;
    std::int64_t teamId = 0;
    std::int32_t matchCount = 0;
    std::int64_t teamAreaId = 0;
    std::int32_t goalCount = 0, clockScore = 0;
    std::string teamImage, teamName;

    static const KeyValueTable<RankTeamModel>& keyValueTable();
    static RankTeamModel initWithData(const nlohmann::json& d);
};

// The user's own entry of a ranking; position and value read "暂无" when the entry lacks them.
struct RankUserModel {
    std::string name, imageUrl, ranking, property;
    std::int64_t usersId = 0;
    std::int32_t index = 0;

    static const KeyValueTable<RankUserModel>& keyValueTable();
    static RankUserModel initWithData(const nlohmann::json& d);
};
