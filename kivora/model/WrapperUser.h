#pragma once
// One user record; the base of WrapperAdvanceUser.
#include <memory>
#include <string>

#include "kivora/model/DataWrapper.h"

class ModelUser;

class WrapperUser : public Mapped<WrapperUser, DataWrapper> {
public:
    std::shared_ptr<ModelUser> data;

    // A copy of `stored` with the reply's user record read over it: a key that is missing or null
    // keeps the stored value. Nothing when the reply is not a readable envelope whose `key` is
    // a user record, so a broken reply never rewrites the stored user.
    static std::shared_ptr<ModelUser> storedUserUpdatedBy(const std::string& text, const ModelUser& stored,
                                                          const char* key = "data");

    static const ModelPropertyTable& properties();
};
