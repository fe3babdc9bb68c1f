#pragma once
// What bar items share: the one bar showing an item hears of its changes. `owner` tells that
// bar's handler apart, so a bar letting the item go does not silence another bar that took it
// up since.
#include <functional>
#include <utility>

namespace ui {

class BarItemChanges {
public:
    void setChangeHandler(const void* owner, std::function<void()> handler) {
        changeOwner_ = owner;
        changed_ = std::move(handler);
    }
    void clearChangeHandler(const void* owner) {
        if (changeOwner_ != owner) return;
        changeOwner_ = nullptr;
        changed_ = nullptr;
    }

protected:
    void changed() {
        if (changed_) changed_();
    }

private:
    const void* changeOwner_ = nullptr;
    std::function<void()> changed_;
};

}  // namespace ui
