#pragma once
// A route search for one travel mode; the answer reaches a weak delegate on the main queue.
#include <memory>

#include "kit/Route.h"

namespace kit {

class RouteSearch;

struct RouteResult {
    TravelMode mode = TravelMode::Walking;
    Coordinate from, to;
    std::vector<Route> routes;  // empty unless the error is None
};

class RouteSearchDelegate {
public:
    virtual ~RouteSearchDelegate() = default;
    virtual void routeSearchDidFinish(RouteSearch&, const RouteResult&, RouteError) {}
};

class RouteSearch {
public:
    virtual ~RouteSearch() = default;
    virtual TravelMode mode() const = 0;
    virtual void setDelegate(std::weak_ptr<RouteSearchDelegate> delegate) = 0;
    // False when the request cannot be sent (a position that is not one); the answer comes later.
    virtual bool search(const Coordinate& from, const Coordinate& to) = 0;
};

}  // namespace kit
