#pragma once
// Shorthand for shared ownership, which every view and layer uses.
#include <memory>
#include <utility>

namespace ui {

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace ui
