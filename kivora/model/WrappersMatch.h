#pragma once
// A list of matches (the championship schedule).
#include <memory>
#include <vector>

#include "kivora/model/DatasWrapper.h"

class ModelMatch;

class WrappersMatch : public Mapped<WrappersMatch, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelMatch>> datas;

    static const ModelPropertyTable& properties();
};
