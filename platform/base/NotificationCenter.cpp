/*
 * Registers handlers by name under a mutex and calls them without it. addObserver stores an entry
 * and returns a Token with its id; resetting, overwriting or destroying the Token removes the
 * entry again. post copies the matching handlers first, then looks each id up once more before the
 * call, so a removal made by an earlier handler in the same round takes effect.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace base {

NotificationCenter::Token& NotificationCenter::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // Ends the observation held so far; without this its entry would stay with no token to
        // remove it.
        reset();
        center_ = other.center_;
        id_ = other.id_;
        other.center_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

NotificationCenter::Token::~Token() { reset(); }

void NotificationCenter::Token::reset() {
    if (center_ && id_) center_->remove(id_);
    center_ = nullptr;
    id_ = 0;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // Created once and not destroyed, so a token with static lifetime can still remove itself at
    // exit.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Handler handler) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    entries_.push_back({id, name, std::make_shared<Handler>(std::move(handler))});
    return Token(this, id);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::post(const std::string& name, std::any object, Dictionary userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Handlers run outside the lock: they may add or remove observers.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e.name == notification.name) targets.emplace_back(e.id, e.handler);
    }
    for (auto& [id, handler] : targets) {
        bool stillObserving;
        {
            std::lock_guard lock(mutex_);
            stillObserving = std::any_of(entries_.begin(), entries_.end(),
                                         [id = id](const Entry& e) { return e.id == id; });
        }
        // The shared pointer in targets keeps the handler alive even if it removes its own entry
        // while running.
        if (stillObserving) (*handler)(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

}  // namespace base
