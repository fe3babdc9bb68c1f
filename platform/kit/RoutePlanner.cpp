/*
 * Plans a route as one straight step between two points, timed at a fixed speed for the travel
 * mode, and splits a route's duration into hours and minutes.
 */
#include "kit/RoutePlanner.h"

#include <array>
#include <cmath>
#include <utility>

namespace kit {

namespace {

constexpr std::array<std::pair<TravelMode, double>, 3> kSpeedsKmPerHour{{
    {TravelMode::Walking, 5},
    {TravelMode::Transit, 20},
    {TravelMode::Driving, 40},
}};

}  // namespace

int Route::hours() const { return std::isfinite(duration) && duration > 0 ? static_cast<int>(duration / 3600) : 0; }

// The part beyond whole hours, cut down to minutes: 5430 seconds give 1 hour and 30 minutes. Zero,
// negative or non-finite durations give 0.
int Route::minutes() const {
    return std::isfinite(duration) && duration > 0 ? static_cast<int>(std::fmod(duration, 3600) / 60) : 0;
}

double straightLineSpeed(TravelMode mode) {
    for (const auto& [m, kmh] : kSpeedsKmPerHour)
        if (m == mode) return kmh / 3.6;
    // A mode outside the table travels at walking speed.
    return kSpeedsKmPerHour[0].second / 3.6;
}

RoutePlan planStraightLine(TravelMode mode, const Coordinate& from, const Coordinate& to) {
    if (!from.isValid() || !to.isValid()) return {RouteError::NotFound, {}};
    Route route;
    route.polyline = {from, to};
    route.distance = distance(from, to);
    route.duration = route.distance / straightLineSpeed(mode);
    route.steps.push_back({from, "", {from, to}, route.distance, route.duration});
    return {RouteError::None, {std::move(route)}};
}

}  // namespace kit
