#pragma once
// Where the route search's answers come from. The default planner draws the straight line between
// the two points and travels it at a fixed speed per mode; tests and the simulator plug in others.
#include <functional>

#include "kit/Route.h"

namespace kit {

// Called on the thread that sends the search; must not need the main queue.
using RoutePlanner = std::function<RoutePlan(TravelMode, const Coordinate& from, const Coordinate& to)>;

// Metres per second: walking 5 km/h, transit 20 km/h, driving 40 km/h (city traffic).
double straightLineSpeed(TravelMode mode);
RoutePlan planStraightLine(TravelMode mode, const Coordinate& from, const Coordinate& to);

}  // namespace kit
