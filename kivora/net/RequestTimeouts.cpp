/*
 * Keeps one process-wide set of timeouts behind a mutex; reads return a copy, so later set() calls
 * leave it unchanged.
 */
#include "kivora/net/RequestTimeouts.h"

#include <mutex>

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

RequestTimeouts& slot() {
    static RequestTimeouts t;
    return t;
}

}  // namespace

RequestTimeouts RequestTimeouts::current() {
    std::lock_guard lock(mutex());
    return slot();
}

void RequestTimeouts::set(const RequestTimeouts& timeouts) {
    std::lock_guard lock(mutex());
    slot() = timeouts;
}
