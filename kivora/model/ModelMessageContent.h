#pragma once
// The details of a message, kept as a JSON object in its messageContent.
#include <cstdint>
#include <string>

#include "kivora/model/MappedModel.h"

class ModelMessageContent : public Mapped<ModelMessageContent> {
public:
    std::string msg;
    std::int64_t teamId = 0;
    std::int64_t matchId = 0;
    std::string fromUserName;
    std::string userImg;   // avatar path
    std::string addition;  // the sender's own words
    std::string redirectUrl;  // a server page path

    static const ModelPropertyTable& properties();
};
