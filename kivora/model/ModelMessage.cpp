/*
 * Maps a message's own fields and decodes the JSON text nested in one of them on demand. The
 * mapping delivers messageContent as plain text; content() parses it into a second model when
 * asked.
 */
#include "kivora/model/ModelMessage.h"

#include "kivora/model/ModelMessageContent.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelMessage::properties() {
    // content_ is not listed, so the decoded object is neither read from a reply nor written out;
    // messageContent alone carries the details.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelMessage, messageId),
        MODEL_PROPERTY(ModelMessage, messageType),
        MODEL_PROPERTY(ModelMessage, messageTitle),
        MODEL_PROPERTY(ModelMessage, messageContent),
        MODEL_PROPERTY(ModelMessage, messageImgUrl),
        MODEL_PROPERTY(ModelMessage, messageTime),
        MODEL_PROPERTY(ModelMessage, fromId),
        MODEL_PROPERTY(ModelMessage, fromType),
        MODEL_PROPERTY(ModelMessage, toId),
        MODEL_PROPERTY(ModelMessage, toType),
        MODEL_PROPERTY(ModelMessage, messageState),
        MODEL_PROPERTY(ModelMessage, handleState),
        MODEL_PROPERTY(ModelMessage, readTime),
    });
    return table;
}

std::shared_ptr<ModelMessageContent> ModelMessage::content() {
    // Once decoding has succeeded, a later change to messageContent has no effect on what is
    // returned.
    if (!content_) content_ = ModelMessageContent::objectFromJSON(messageContent);
    return content_;
}
