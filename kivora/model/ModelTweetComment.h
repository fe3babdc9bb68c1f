#pragma once
// A comment on a photo post, or a praise record (type 1: `good` not 0 = praised), and its list
// envelope, whose `total` is the number of records on the server.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/model/DatasWrapper.h"

class ModelTweet;
class ModelUser;

class ModelTweetComment : public Mapped<ModelTweetComment> {
public:
    std::int64_t tweetCommentId = 0;
    std::int64_t tweetId = 0;
    std::int64_t tweetCommentUserId = 0;
    std::string tweetCommentContent;
    std::optional<base::Date> tweetCommentCreateTime;
    std::int64_t tweetCommentType = 0;
    std::int64_t good = 0;
    std::int64_t index = 0;
    std::shared_ptr<ModelTweet> tweetsTweetInstance;
    std::shared_ptr<ModelUser> usersTweetCommentUserInstance;

    static const ModelPropertyTable& properties();
};

class WrappersTweetComment : public Mapped<WrappersTweetComment, DatasWrapper> {
public:
    std::vector<std::shared_ptr<ModelTweetComment>> datas;

    static const ModelPropertyTable& properties();
};
