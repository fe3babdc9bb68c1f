#pragma once
// The map kit's own view of the user's position: fixes to a weak delegate on the main queue.
#include <memory>
#include <optional>

#include "kit/Coordinate.h"
#include "kit/LocationManager.h"

namespace kit {

class UserLocationDelegate {
public:
    virtual ~UserLocationDelegate() = default;
    // The service has begun looking for the position.
    virtual void userLocationDidStart() {}
    virtual void userLocationDidUpdate(const Location&) {}
    virtual void userLocationDidFail(LocationError) {}
};

class UserLocationService {
public:
    virtual ~UserLocationService() = default;
    virtual void setDelegate(std::weak_ptr<UserLocationDelegate> delegate) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual std::optional<Location> userLocation() const = 0;
};

}  // namespace kit
