#pragma once
// Cells waiting for reuse, newest last, under their reuse identifiers. The queue is bounded:
// lists whose rows make a new cell every time (or a new identifier every time) would otherwise
// keep every cell that ever scrolled away; past the limit the oldest waiting cell is let go.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace ui {

template <class Cell>
class ReuseQueue {
public:
    static constexpr std::size_t kLimit = 64;

    void push(const std::string& identifier, std::shared_ptr<Cell> cell) {
        entries_.push_back({identifier, std::move(cell)});
        if (entries_.size() > kLimit) entries_.pop_front();
    }
    // The newest waiting cell of the identifier, or nullptr.
    std::shared_ptr<Cell> take(const std::string& identifier) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->identifier != identifier) continue;
            auto cell = std::move(it->cell);
            entries_.erase(std::next(it).base());
            return cell;
        }
        return nullptr;
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string identifier;
        std::shared_ptr<Cell> cell;
    };
    std::deque<Entry> entries_;
};

}  // namespace ui
