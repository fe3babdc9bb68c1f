/*
 * Declares a post as plain data with optional links to its pitch and author, and an envelope that
 * holds a list of such posts. Both classes publish a property table, which the Mapped base uses to
 * read and write them as dictionaries. Posts and nested records are held by shared pointers, so a
 * page can keep one after the envelope is gone.
 */
#pragma once
// The mapped form of a post, and the list envelope the team and pitch pages receive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/model/DatasWrapper.h"

// Forward declarations suffice for the shared pointers below; code that looks inside a pitch or an
// author must include that model's header.
class ModelPitch;
class ModelUser;

// The member names double as dictionary keys through MODEL_PROPERTY, so renaming one changes the
// mapped form.
class ModelTweet : public Mapped<ModelTweet> {
public:
    // Numbers start at 0, so a key missing from the reply cannot be told from a sent 0.
    std::int64_t tweetsId = 0;
    std::string tweetsContent;
    std::string tweetsImgUrl;
    std::string mediaUrl;
    // Optional, so that a post without a time is not given a false one.
    std::optional<base::Date> tweetsCreateTime;
    std::int64_t createUserId = 0;
    std::int64_t tweetsPitchId = 0;
    std::int64_t tweetsType = 0;
    // Null until a nested record is set: test this pointer and the author's before use.
    std::shared_ptr<ModelPitch> pitchTweetsPitchInstance;
    std::shared_ptr<ModelUser> usersCreateUserInstance;

    static const ModelPropertyTable& properties();
};

// The second template argument names the base class, so this envelope is a DatasWrapper with a
// typed list.
class WrappersTweet : public Mapped<WrappersTweet, DatasWrapper> {
public:
    // Empty by default; a caller must check the size before taking the first post.
    std::vector<std::shared_ptr<ModelTweet>> datas;

    static const ModelPropertyTable& properties();
};
