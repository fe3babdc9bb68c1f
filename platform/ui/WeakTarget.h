#pragma once
// The owner of a target-action, reached through a weak pointer of its own type or of a base
// (a controller's weak_from_this() is a pointer to its base class).
#include <memory>
#include <type_traits>

namespace ui::detail {

template <class Owner, class P>
Owner* targetOf(const std::shared_ptr<P>& p) {
    if constexpr (std::is_base_of_v<Owner, P>)
        return p.get();
    else
        return dynamic_cast<Owner*>(p.get());
}

}  // namespace ui::detail
