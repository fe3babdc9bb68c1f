/*
 * Builds the property tables for a comment or praise record and for its list envelope. The
 * record's table includes the nested post and writer, and the envelope's table continues that of
 * DatasWrapper. Both are lazily made statics that callers share by reference.
 */
#include "kivora/model/ModelTweetComment.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelUser.h"

// Comments and praise records share this one table; tweetCommentType and good are mapped as plain
// numbers, and telling the two kinds apart is left to the reader of the record.
const ModelPropertyTable& ModelTweetComment::properties() {
    using M = ModelTweetComment;
    // A table without a parent. The nested post and writer are mapped by their own classes'
    // tables.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(M, tweetCommentId),         MODEL_PROPERTY(M, tweetId),
        MODEL_PROPERTY(M, tweetCommentUserId),     MODEL_PROPERTY(M, tweetCommentContent),
        MODEL_PROPERTY(M, tweetCommentCreateTime), MODEL_PROPERTY(M, tweetCommentType),
        MODEL_PROPERTY(M, good),                   MODEL_PROPERTY(M, index),
        MODEL_PROPERTY(M, tweetsTweetInstance),    MODEL_PROPERTY(M, usersTweetCommentUserInstance),
    });
    return table;
}

// The total that callers read from this envelope is inherited, so it reaches the mapping through
// the parent table and has no entry here.
const ModelPropertyTable& WrappersTweetComment::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(),
                                          {MODEL_PROPERTY(WrappersTweetComment, datas)});
    return table;
}
