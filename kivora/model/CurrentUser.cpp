#include "kivora/model/CurrentUser.h"

#include <atomic>

#include "kivora/model/ModelUser.h"

namespace {

std::atomic<std::shared_ptr<ModelUser>>& slot() {
    static std::atomic<std::shared_ptr<ModelUser>> user;
    return user;
}

}  // namespace

std::shared_ptr<ModelUser> CurrentUser::get() { return slot().load(); }
void CurrentUser::set(std::shared_ptr<ModelUser> user) { slot().store(std::move(user)); }
