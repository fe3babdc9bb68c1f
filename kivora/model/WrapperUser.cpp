#include "kivora/model/WrapperUser.h"

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelUser.h"

const ModelPropertyTable& WrapperUser::properties() {
    static const ModelPropertyTable table(&DataWrapper::properties(), {MODEL_PROPERTY(WrapperUser, data)});
    return table;
}

std::shared_ptr<ModelUser> WrapperUser::storedUserUpdatedBy(const std::string& text, const ModelUser& stored,
                                                            const char* key) {
    auto json = base::parseJson(text);
    if (!json || !json->is_object()) return nullptr;
    auto record = json->find(key);
    if (record == json->end() || !record->is_object()) return nullptr;
    auto user = std::make_shared<ModelUser>(stored);
    if (!user->initWithDictionary(std::move(*record))) return nullptr;
    return user;
}
