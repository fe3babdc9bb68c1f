#pragma once
// The envelope of an account-server answer whose status decides what a registration step does:
// without an integer "status" the answer means nothing, where the plain mapping would read 0.
#include <memory>
#include <string>

class DataWrapper;

struct AccountReply {
    // The envelope, or nothing when the text is not a JSON object with an integer "status".
    static std::shared_ptr<DataWrapper> fromJSON(const std::string& text);
};
