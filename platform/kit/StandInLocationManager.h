#pragma once
// The location manager's stand-in: fixes come from the device data when updates start, and from
// deliver() afterwards (a test or the simulator moving the device). As a device does, a start
// that brings no fix within the device data's search time (on the main loop's clock) reports
// LocationUnknown and keeps running, so a later fix still arrives. Use it on the main thread; deliver() and fail() may be
// called from any thread.
#include <memory>

#include "kit/LocationManager.h"

namespace kit {

class StandInLocationManager : public LocationManager,
                               public std::enable_shared_from_this<StandInLocationManager> {
public:
    // Distance a fix must move for significant-change monitoring to report it.
    static constexpr double kSignificantChange = 500;

    static std::shared_ptr<StandInLocationManager> create();

    // Moves the device: stores the fix in the device data and offers it to every running manager.
    static void deliver(const Location& fix);
    // Makes every running manager fail with `error`.
    static void fail(LocationError error);

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) override;
    void setDesiredAccuracy(double metres) override;
    double desiredAccuracy() const override { return accuracy_; }
    void setDistanceFilter(double metres) override;
    double distanceFilter() const override { return filter_; }
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    void startMonitoringSignificantLocationChanges() override;
    void stopMonitoringSignificantLocationChanges() override;
    bool isUpdating() const override { return updating_; }
    bool isMonitoringSignificantChanges() const override { return significant_; }
    std::optional<Location> location() const override;
    Authorization authorizationStatus() const override;
    void requestWhenInUseAuthorization() override;
    bool locationServicesEnabled() const override;

private:
    StandInLocationManager() = default;
    bool running() const { return updating_ || significant_; }
    // Asks when not yet determined; returns whether fixes may be delivered, posting a failure if not.
    bool begin();
    // Runs the start's fix search: the known fix at once, else a failure once the time-out passes.
    void search();
    void ask();
    void offer(const Location& fix);
    void postFailure(LocationError error);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    double accuracy_ = kAccuracyBest;
    double filter_ = kDistanceFilterNone;
    bool updating_ = false, significant_ = false, fresh_ = false;
    // Counts the starts, so the time-out of an earlier one does not fail a later one.
    unsigned starts_ = 0;
    std::optional<Location> lastDelivered_;
};

}  // namespace kit
