#pragma once
// A route search answered by the map kit stand-in's planner; the plan is made when the search is
// sent and its answer posted to the main queue.
#include "kit/RouteSearch.h"

namespace kit {

class StandInMapManager;

class StandInRouteSearch : public RouteSearch, public std::enable_shared_from_this<StandInRouteSearch> {
public:
    StandInRouteSearch(StandInMapManager& manager, TravelMode mode) : manager_(manager), mode_(mode) {}

    TravelMode mode() const override { return mode_; }
    void setDelegate(std::weak_ptr<RouteSearchDelegate> delegate) override { delegate_ = std::move(delegate); }
    bool search(const Coordinate& from, const Coordinate& to) override;

private:
    StandInMapManager& manager_;
    TravelMode mode_;
    std::weak_ptr<RouteSearchDelegate> delegate_;
};

}  // namespace kit
