#pragma once
// Shorthand for shared ownership, which every view and layer uses. The objects come from blocks
// kept per thread (ui/BlockPool.h): rows of views are made and dropped by the thousand.
#include <memory>
#include <utility>

#include "ui/BlockPool.h"

namespace ui {

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::allocate_shared<T>(detail::PoolAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace ui
