#pragma once
// The device's location service: fixes of the position to a weak delegate on the main queue.
#include <memory>
#include <optional>

#include "kit/Authorization.h"
#include "kit/Coordinate.h"

namespace kit {

class LocationManager;

// Error codes of a failed location request.
enum class LocationError { LocationUnknown = 0, Denied = 1 };

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // `previous` is the fix delivered before this one (none for the first).
    virtual void locationManagerDidUpdate(LocationManager&, const Location& /*fix*/,
                                          const std::optional<Location>& /*previous*/) {}
    virtual void locationManagerDidFail(LocationManager&, LocationError) {}
    virtual void locationManagerDidChangeAuthorization(LocationManager&, Authorization) {}
};

class LocationManager {
public:
    // A distance filter that lets every fix through.
    static constexpr double kDistanceFilterNone = -1;
    // Accuracies in metres.
    static constexpr double kAccuracyBest = -1;
    static constexpr double kAccuracyNearestTenMeters = 10;
    static constexpr double kAccuracyHundredMeters = 100;
    static constexpr double kAccuracyKilometer = 1000;

    virtual ~LocationManager() = default;

    virtual void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) = 0;
    virtual void setDesiredAccuracy(double metres) = 0;
    virtual double desiredAccuracy() const = 0;
    // Fixes closer than this to the last delivered one are not delivered.
    virtual void setDistanceFilter(double metres) = 0;
    virtual double distanceFilter() const = 0;

    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    // Fixes only after a move of about half a kilometre.
    virtual void startMonitoringSignificantLocationChanges() = 0;
    virtual void stopMonitoringSignificantLocationChanges() = 0;
    virtual bool isUpdating() const = 0;
    virtual bool isMonitoringSignificantChanges() const = 0;

    // The last fix the device knows, delivered or not.
    virtual std::optional<Location> location() const = 0;

    virtual Authorization authorizationStatus() const = 0;
    // Asks the user once; the answer reaches the delegate on the main queue.
    virtual void requestWhenInUseAuthorization() = 0;
    virtual bool locationServicesEnabled() const = 0;
};

}  // namespace kit
