#include "kivora/model/CurrentUser.h"

#include <mutex>
#include <utility>

#include "kivora/model/ModelUser.h"

namespace {

// A mutex rather than an atomic shared pointer: it is read once per request, and its correctness
// is plain to the thread checker.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<ModelUser>& slot() {
    static std::shared_ptr<ModelUser> user;
    return user;
}

}  // namespace

std::shared_ptr<ModelUser> CurrentUser::get() {
    std::lock_guard lock(mutex());
    return slot();
}

void CurrentUser::set(std::shared_ptr<ModelUser> user) {
    std::shared_ptr<ModelUser> previous;
    {
        std::lock_guard lock(mutex());
        previous = std::exchange(slot(), std::move(user));
    }
    // The old record, when this was its last holder, goes away outside the lock.
}
