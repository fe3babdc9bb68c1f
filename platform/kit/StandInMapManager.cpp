/*
 * Keeps the map kit's key, planner and held answers behind one mutex. A search gets its result
 * from plan() when it is sent and then offers its answer to keepIfHeld(); a kept answer waits for
 * releaseAnswers(), which posts it to the main queue. The planner and the posting run outside the
 * lock, so a planner may call back into this class without deadlock.
 */
#include "kit/StandInMapManager.h"

#include "base/Dispatch.h"
#include "kit/CallLog.h"
#include "kit/Services.h"
#include "kit/StandInRouteSearch.h"
#include "kit/StandInUserLocationService.h"

namespace kit {

bool StandInMapManager::start(const std::string& key) {
    Services::calls().record("maps", "start", {{"key", key}});
    std::lock_guard lock(mutex_);
    key_ = key;
    // An empty key is stored too, and it ends an earlier start.
    started_ = !key.empty();
    return started_;
}

bool StandInMapManager::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::shared_ptr<RouteSearch> StandInMapManager::makeRouteSearch(TravelMode mode) {
    // The search keeps a reference to this manager, which therefore has to outlive it.
    return std::make_shared<StandInRouteSearch>(*this, mode);
}

std::shared_ptr<UserLocationService> StandInMapManager::makeUserLocationService() {
    return StandInUserLocationService::create();
}

std::string StandInMapManager::key() const {
    std::lock_guard lock(mutex_);
    return key_;
}

void StandInMapManager::setPlanner(RoutePlanner planner) {
    std::lock_guard lock(mutex_);
    planner_ = std::move(planner);
}

RoutePlan StandInMapManager::plan(TravelMode mode, const Coordinate& from, const Coordinate& to) const {
    RoutePlanner planner;
    {
        std::lock_guard lock(mutex_);
        if (!started_) return {RouteError::NotAuthorized, {}};
        planner = planner_;
    }
    if (!planner) return planStraightLine(mode, from, to);
    try {
        RoutePlan plan = planner(mode, from, to);
        // Routes given along with an error are dropped, so a caller gets one or the other.
        if (plan.error != RouteError::None) plan.routes.clear();
        return plan;
    } catch (const std::exception&) {
        return {RouteError::NotFound, {}};
    }
}

void StandInMapManager::holdAnswers(TravelMode mode) {
    std::lock_guard lock(mutex_);
    // An existing entry is left alone, so holding a mode twice keeps the answers already waiting.
    held_.try_emplace(mode);
}

void StandInMapManager::releaseAnswers(TravelMode mode) {
    std::vector<std::function<void()>> posts;
    {
        std::lock_guard lock(mutex_);
        const auto it = held_.find(mode);
        if (it == held_.end()) return;
        posts = std::move(it->second);
        held_.erase(it);
    }
    for (auto& post : posts) base::dispatch::main(std::move(post));
}

bool StandInMapManager::keepIfHeld(TravelMode mode, std::function<void()> post) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(mode);
    if (it == held_.end()) return false;
    it->second.push_back(std::move(post));
    return true;
}

// Answers still held are discarded here, not posted.
void StandInMapManager::reset() {
    std::lock_guard lock(mutex_);
    held_.clear();
    key_.clear();
    started_ = false;
    planner_ = nullptr;
}

}  // namespace kit
