#pragma once
// The map kit's stand-in: remembers its key, answers route searches from a pluggable planner
// (the straight line by default), and gives user-location services fed by the device's fixes.
#include <mutex>
#include <string>

#include "kit/MapManager.h"
#include "kit/RoutePlanner.h"

namespace kit {

class StandInMapManager : public MapManager {
public:
    bool start(const std::string& key) override;
    bool isStarted() const override;
    std::shared_ptr<RouteSearch> makeRouteSearch(TravelMode mode) override;
    std::shared_ptr<UserLocationService> makeUserLocationService() override;

    // The key given to start() (for tests; never write it to a log).
    std::string key() const;
    void setPlanner(RoutePlanner planner);
    RoutePlan plan(TravelMode mode, const Coordinate& from, const Coordinate& to) const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::string key_;
    bool started_ = false;
    RoutePlanner planner_;
};

}  // namespace kit
