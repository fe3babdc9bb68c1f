// ModelUser::modelUserUpdate lives with the server facade it calls.
#include <memory>

#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/net/API.h"

void ModelUser::modelUserUpdate() {
    auto live = CurrentUser::get();
    const std::int64_t requested = live ? live->usersId : 0;
    API::getPath(
        "apis/user/getById", {{"userId", std::to_string(requested)}},
        [requested](const APIRequestOperation& operation) {
            auto reply = WrapperAdvanceUser::objectFromJSON(operation.responseString());
            if (!reply || !reply->data) return;
            auto current = CurrentUser::get();
            // A reply for a user who is no longer current (a logout meanwhile) is dropped.
            if (!current || current->usersId != requested) return;
            auto fresh = WrapperUser::storedUserUpdatedBy(operation.responseString(), *current);
            if (!fresh) return;
            fresh->usersId = current->usersId;
            fresh->userToken = current->userToken;
            fresh->userRCToken = current->userRCToken;
            CurrentUser::set(fresh);
            fresh->save();
        },
        nullptr);
}
