/*
 * Passes start and stop on to a location manager and relays its fixes and failures to the map's
 * delegate, logging each start and stop.
 */
#include "kit/StandInUserLocationService.h"

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

std::shared_ptr<StandInUserLocationService> StandInUserLocationService::create() {
    std::shared_ptr<StandInUserLocationService> s(new StandInUserLocationService);
    // Done here because a constructor cannot yet hand out a shared pointer to its own object.
    s->manager_->setDelegate(s);
    return s;
}

void StandInUserLocationService::start() {
    Services::calls().record("maps", "startUserLocation");
    // Before the manager runs, so the start is told before any fix it may deliver at once.
    if (auto d = delegate_.lock()) d->userLocationDidStart();
    manager_->startUpdatingLocation();
}

void StandInUserLocationService::stop() {
    Services::calls().record("maps", "stopUserLocation");
    manager_->stopUpdatingLocation();
}

void StandInUserLocationService::locationManagerDidUpdate(LocationManager&, const Location& fix,
                                                          const std::optional<Location>&) {
    // Stored first, so a delegate that asks userLocation() during the callback gets this fix.
    last_ = fix;
    if (auto d = delegate_.lock()) d->userLocationDidUpdate(fix);
}

// The last fix is kept after a failure.
void StandInUserLocationService::locationManagerDidFail(LocationManager&, LocationError error) {
    if (auto d = delegate_.lock()) d->userLocationDidFail(error);
}

}  // namespace kit
