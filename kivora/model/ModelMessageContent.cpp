/*
 * Lists the keys that ModelMessage::content() can pick out of a message's inner JSON text.
 */
#include "kivora/model/ModelMessageContent.h"

#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelMessageContent::properties() {
    // Function-local, so it is built on first use and does not depend on the start-up order of
    // other sources.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelMessageContent, msg),
        MODEL_PROPERTY(ModelMessageContent, teamId),
        MODEL_PROPERTY(ModelMessageContent, matchId),
        MODEL_PROPERTY(ModelMessageContent, fromUserName),
        MODEL_PROPERTY(ModelMessageContent, userImg),
        MODEL_PROPERTY(ModelMessageContent, addition),
        MODEL_PROPERTY(ModelMessageContent, redirectUrl),
    });
    return table;
}
