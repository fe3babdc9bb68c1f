#pragma once
// The map kit's stand-in: remembers its key, answers route searches from a pluggable planner
// (the straight line by default), and gives user-location services fed by the device's fixes.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    // Answers of a held mode wait, in the order sent, until released (tests that need the answers
    // in an order of their own); releasing posts them to the main queue and ends the hold.
    void holdAnswers(TravelMode mode);
    void releaseAnswers(TravelMode mode);
    // Keeps `post` when its mode is held; false (nothing kept) otherwise.
    bool keepIfHeld(TravelMode mode, std::function<void()> post);
    void reset();

private:
    mutable std::mutex mutex_;
    std::string key_;
    bool started_ = false;
    RoutePlanner planner_;
    std::map<TravelMode, std::vector<std::function<void()>>> held_;
};

}  // namespace kit
