/*
 * Builds the property tables for a post and for the list envelope around it. The post's table also
 * covers its nested pitch and author, which are mapped records themselves. The tables are created
 * on first use and shared from then on.
 */
#include "kivora/model/ModelTweet.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

// The two nested records are entries like the plain fields, so one pass over a post's dictionary
// can fill the whole tree.
const ModelPropertyTable& ModelTweet::properties() {
    using M = ModelTweet;
    // No parent table, since the post derives from no other mapped record. C++ guarantees that a
    // local static is initialised once, even when several threads make the first call together.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(M, tweetsId),         MODEL_PROPERTY(M, tweetsContent),
        MODEL_PROPERTY(M, tweetsImgUrl),     MODEL_PROPERTY(M, mediaUrl),
        MODEL_PROPERTY(M, tweetsCreateTime), MODEL_PROPERTY(M, createUserId),
        MODEL_PROPERTY(M, tweetsPitchId),    MODEL_PROPERTY(M, tweetsType),
        MODEL_PROPERTY(M, pitchTweetsPitchInstance),
        MODEL_PROPERTY(M, usersCreateUserInstance),
    });
    return table;
}

// Joins the typed post list to the envelope's inherited keys, such as the reply's status fields,
// through the parent link.
const ModelPropertyTable& WrappersTweet::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(), {MODEL_PROPERTY(WrappersTweet, datas)});
    return table;
}
