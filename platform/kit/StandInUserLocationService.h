/*
 * Adapts a location manager to the map's user-location interface: it owns the manager, is its
 * delegate, and forwards what it hears to a delegate of its own.
 */
#pragma once
// The map kit's user-location service on top of a stand-in location manager.
#include "kit/StandInLocationManager.h"
#include "kit/UserLocationService.h"

namespace kit {

class StandInUserLocationService : public UserLocationService,
                                   public LocationManagerDelegate,
                                   public std::enable_shared_from_this<StandInUserLocationService> {
public:
    // The one way to build the service, as the constructor is private; it also connects the
    // manager's callbacks.
    static std::shared_ptr<StandInUserLocationService> create();

    void setDelegate(std::weak_ptr<UserLocationDelegate> delegate) override { delegate_ = std::move(delegate); }
    void start() override;
    void stop() override;
    bool isRunning() const override { return manager_->isUpdating(); }
    // Empty until the first fix; stop() does not clear it, so an old position can remain.
    std::optional<Location> userLocation() const override { return last_; }

    void locationManagerDidUpdate(LocationManager&, const Location& fix, const std::optional<Location>&) override;
    void locationManagerDidFail(LocationManager&, LocationError error) override;

private:
    StandInUserLocationService() : manager_(StandInLocationManager::create()) {}
    std::shared_ptr<StandInLocationManager> manager_;
    // Weak, so the service does not keep its listener alive.
    std::weak_ptr<UserLocationDelegate> delegate_;
    std::optional<Location> last_;
};

}  // namespace kit
