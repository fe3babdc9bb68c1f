/*
 * Makes the plan as soon as a search is sent, but tells the delegate later, through a closure that
 * goes to the main queue or stays with the manager while the mode is held.
 */
#include "kit/StandInRouteSearch.h"

#include <array>

#include "base/Dispatch.h"
#include "kit/CallLog.h"
#include "kit/Services.h"
#include "kit/StandInMapManager.h"

namespace kit {

namespace {

const char* modeName(TravelMode mode) {
    // Indexed by the enum's value, so the names must follow the order of TravelMode.
    static constexpr std::array<const char*, 3> names{"walking", "transit", "driving"};
    return names[static_cast<std::size_t>(mode)];
}

}  // namespace

bool StandInRouteSearch::search(const Coordinate& from, const Coordinate& to) {
    Services::calls().record("maps", "searchRoute",
                             {{"mode", modeName(mode_)},
                              {"from", base::List{from.latitude, from.longitude}},
                              {"to", base::List{to.latitude, to.longitude}}});
    if (!from.isValid() || !to.isValid()) return false;
    RoutePlan plan = manager_.plan(mode_, from, to);
    RouteResult result{mode_, from, to, std::move(plan.routes)};
    // Holds the search weakly: releasing the search cancels its answer, even one the manager
    // keeps.
    auto post = [weak = weak_from_this(), result = std::move(result), error = plan.error] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) d->routeSearchDidFinish(*self, result, error);
    };
    // Passed as a copy, since `post` is still needed when the mode is not held.
    if (!manager_.keepIfHeld(mode_, post)) base::dispatch::main(std::move(post));
    return true;
}

}  // namespace kit
