#pragma once
// A list of users (player search and follow lists).
#include <memory>
#include <vector>

#include "kivora/model/DatasWrapper.h"

class ModelUser;

class WrappersUser : public Mapped<WrappersUser, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelUser>> datas;

    static const ModelPropertyTable& properties();
};
