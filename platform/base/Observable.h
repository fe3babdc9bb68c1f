/*
 * Holds a value with a list of handlers and calls them with the old and the new value when a set
 * changes it. Observers register through observe and keep the Token, whose end removes the
 * handler. The list is shared: the value owns it and tokens refer to it weakly, so either may be
 * destroyed first. Nothing locks, so calls from several threads need a lock outside.
 */
#pragma once
// One named value of one object that others can observe (old and new value on each change).
// Setting an equal value changes nothing and notifies nobody.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace base {

template <class T>
class Observable {
public:
    using Handler = std::function<void(const T& oldValue, const T& newValue)>;

    class Token {
    public:
        Token() = default;
        Token(Token&&) noexcept = default;
        // Written out because a default move would drop the old list without erasing the handler
        // from it.
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                reset();
                list_ = std::move(other.list_);
                id_ = other.id_;
                other.list_.reset();
            }
            return *this;
        }
        ~Token() { reset(); }
        void reset() {
            // A lock that fails means the Observable is gone and there is nothing left to erase.
            if (auto list = list_.lock()) std::erase_if(*list, [this](const Entry& e) { return e.id == id_; });
            list_.reset();
        }

    private:
        friend class Observable;
        Token(std::weak_ptr<std::vector<typename Observable::Entry>> list, std::uint64_t id)
            : list_(std::move(list)), id_(id) {}
        std::weak_ptr<std::vector<typename Observable::Entry>> list_;
        std::uint64_t id_ = 0;
    };

    explicit Observable(std::string name, T initial = T{}) : name_(std::move(name)), value_(std::move(initial)) {}

    const std::string& name() const { return name_; }
    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value == value_) return;
        // The new value is in place before the handlers run, so get() inside one returns it.
        T old = std::exchange(value_, std::move(value));
        auto snapshot = *observers_;  // handlers may remove themselves
        for (auto& e : snapshot) e.handler(old, value_);
    }
    Observable& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    [[nodiscard]] Token observe(Handler handler) {
        std::uint64_t id = nextId_++;
        observers_->push_back(Entry{id, std::move(handler)});
        return Token(observers_, id);
    }
    std::size_t observerCount() const { return observers_->size(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    std::string name_;
    T value_;
    std::shared_ptr<std::vector<Entry>> observers_ = std::make_shared<std::vector<Entry>>();
    std::uint64_t nextId_ = 1;
};

}  // namespace base
