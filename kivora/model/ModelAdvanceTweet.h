#pragma once
// A photo post with its praise and comment counts, and the list envelope the photo circle pages.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/model/DatasWrapper.h"
#include "kivora/model/ModelTweet.h"

class ModelAdvanceTweet : public Mapped<ModelAdvanceTweet, ModelTweet> {
public:
    std::int64_t commentCount = 0;
    std::int64_t likeCount = 0;

    static const ModelPropertyTable& properties();
};

class WrappersAdvanceTweet : public Mapped<WrappersAdvanceTweet, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelAdvanceTweet>> datas;

    static const ModelPropertyTable& properties();
};
