#pragma once
// A message of the message centre.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

class ModelMessageContent;

class ModelMessage : public Mapped<ModelMessage> {
public:
    std::int64_t messageId = 0;
    std::int64_t messageType = 0;
    std::string messageTitle;
    std::string messageContent;  // a JSON object, read through content()
    std::string messageImgUrl;
    std::optional<base::Date> messageTime;
    std::int64_t fromId = 0, fromType = 0, toId = 0, toType = 0;
    std::int64_t messageState = 0;  // 1: read
    std::int64_t handleState = 0;
    std::optional<base::Date> readTime;

    // Decoded from messageContent on first read and kept; nothing (tried again next time) when
    // that text is not a JSON object.
    std::shared_ptr<ModelMessageContent> content();

    static const ModelPropertyTable& properties();

private:
    std::shared_ptr<ModelMessageContent> content_;
};
