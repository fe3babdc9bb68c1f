/*
 * Declares the observer registry and its move-only Token, which ties a registration to a lifetime.
 * The Token holds a plain pointer to the center, so the center must outlive its tokens. An id of 0
 * marks a Token that observes nothing, and ids start at 1 to keep that value free.
 */
#pragma once
// Named notifications with an object and a user-info dictionary, delivered synchronously on the
// posting thread to every observer of that name.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"

namespace base {

struct Notification {
    std::string name;
    std::any object;
    Dictionary userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // Removes its observation when reset or destroyed.
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept : center_(other.center_), id_(other.id_) {
            other.center_ = nullptr;
            other.id_ = 0;
        }
        Token& operator=(Token&& other) noexcept;
        ~Token();
        void reset();
        explicit operator bool() const { return id_ != 0; }

    private:
        friend class NotificationCenter;
        Token(NotificationCenter* center, std::uint64_t id) : center_(center), id_(id) {}
        NotificationCenter* center_ = nullptr;
        std::uint64_t id_ = 0;
    };

    static NotificationCenter& defaultCenter();

    // Dropping the result would destroy the Token at once and end the observation, hence
    // nodiscard.
    [[nodiscard]] Token addObserver(const std::string& name, Handler handler);
    void post(const std::string& name, std::any object = {}, Dictionary userInfo = {});
    void post(const Notification& notification);
    std::size_t observerCount(const std::string& name) const;

private:
    void remove(std::uint64_t id);
    struct Entry {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    // Guards entries_ and nextId_; it is not recursive, so no handler may be called while it is
    // held.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace base
