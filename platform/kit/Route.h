#pragma once
// A route between two points as the route search answers it.
#include <string>
#include <vector>

#include "kit/Coordinate.h"

namespace kit {

enum class TravelMode { Walking, Transit, Driving };

// 0 is success; the others are why no route came back.
enum class RouteError {
    None = 0,
    AmbiguousKeyword = 1,
    CityNotSupported = 2,
    CrossCityNotSupported = 3,
    NotFound = 4,
    TooClose = 5,
    KeyError = 6,
    NetworkError = 7,
    NetworkTimeout = 8,
    NotAuthorized = 9,
};

struct RouteStep {
    Coordinate entrance;
    std::string instruction;
    std::vector<Coordinate> points;
    double distance = 0;  // metres
    double duration = 0;  // seconds
};

struct WayPoint {
    Coordinate coordinate;
    std::string name;
};

struct Route {
    std::vector<Coordinate> polyline;
    double distance = 0;  // metres
    double duration = 0;  // seconds
    std::vector<RouteStep> steps;
    std::vector<WayPoint> wayPoints;

    // The duration as whole hours and the minutes left over.
    int hours() const;
    int minutes() const;
};

// What a planner finds: routes (best first), or an error and none.
struct RoutePlan {
    RouteError error = RouteError::None;
    std::vector<Route> routes;
};

}  // namespace kit
