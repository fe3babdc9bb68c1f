/*
 * Builds the property tables of a counted post and of its list envelope; each names only the
 * fields its own class adds and links to the base class's table for the rest.
 */
#include "kivora/model/ModelAdvanceTweet.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& ModelAdvanceTweet::properties() {
    using M = ModelAdvanceTweet;
    static const ModelPropertyTable table(&ModelTweet::properties(), {
        MODEL_PROPERTY(M, commentCount),
        MODEL_PROPERTY(M, likeCount),
    });
    return table;
}

const ModelPropertyTable& WrappersAdvanceTweet::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(),
                                          {MODEL_PROPERTY(WrappersAdvanceTweet, datas)});
    return table;
}
