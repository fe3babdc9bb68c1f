#pragma once
// A championship.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kivora/model/DatasWrapper.h"
#include "kivora/model/MappedModel.h"

class ModelChampionship : public Mapped<ModelChampionship> {
public:
    std::int64_t championshipId = 0;
    std::string championshipName;
    std::int64_t championshipAreaId = 0;  // an area of the local area tree
    std::optional<base::Date> timeStart, timeEnd;
    std::int64_t championshipType = 0;
    std::int64_t championshipState = 0;
    std::string organizer;
    std::string organizerTel;
    std::string championshipImage;
    std::int64_t teamCount = 0;
    std::int64_t isFollow = 0;  // 1 when the current user follows it
    std::int64_t status = 0;

    // The hand-written reading of a match's nested championship ("status" is not read).
    static std::shared_ptr<ModelChampionship> initWithData(const nlohmann::json& data);
    static const ModelPropertyTable& properties();
};

// The championship lists' envelope.
class WrappersChampionship : public Mapped<WrappersChampionship, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelChampionship>> datas;

    static const ModelPropertyTable& properties();
};
