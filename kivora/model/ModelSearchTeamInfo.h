#pragma once
// A team search result: a team with its home pitch's name; and the list envelope of the search.
#include <memory>
#include <string>
#include <vector>

#include "kivora/model/DatasWrapper.h"
#include "kivora/model/ModelTeam.h"

class ModelSearchTeamInfo : public Mapped<ModelSearchTeamInfo, ModelTeam> {
public:
    std::string pitchName;

    static const ModelPropertyTable& properties();
};

class WrappersSearchTeamInfo : public Mapped<WrappersSearchTeamInfo, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> datas;

    static const ModelPropertyTable& properties();
};
