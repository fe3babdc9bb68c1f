/*
 * Plays the location service from DeviceData, with deliver() and fail() to drive the managers from
 * outside. A start sets its flag, settles permission in begin(), and then search() either offers
 * the stored fix or arms a timeout. Fixes pass through offer(), which checks state and distance
 * before it tells the delegate. Posted blocks hold weak references, so a manager may go away
 * before they run. Permission and the current fix are shared through DeviceData, while the flags,
 * filter and last delivered fix belong to each manager.
 */
#include "kit/StandInLocationManager.h"

#include <mutex>
#include <vector>

#include "base/Dispatch.h"
#include "kit/DeviceData.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<StandInLocationManager>> managers;
};

Registry& registry() {
    // Never freed, so it can still be used while other statics are being destroyed.
    static Registry* r = new Registry;
    return *r;
}

// Drops dead entries and returns strong references, so callers can go through the managers without
// holding the lock.
std::vector<std::shared_ptr<StandInLocationManager>> liveManagers() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<StandInLocationManager>> out;
    std::erase_if(r.managers, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : r.managers)
        if (auto strong = weak.lock()) out.push_back(std::move(strong));
    return out;
}

void recordLocation(const char* operation, base::Dictionary args = {}) {
    Services::calls().record("location", operation, std::move(args));
}

}  // namespace

std::shared_ptr<StandInLocationManager> StandInLocationManager::create() {
    std::shared_ptr<StandInLocationManager> m(new StandInLocationManager);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.managers.push_back(m);
    return m;
}

void StandInLocationManager::deliver(const Location& fix) {
    // Stored first, so location() and later starts see the fix even if no manager is listening
    // now.
    DeviceData::setLocationFix(fix);
    for (auto& m : liveManagers())
        base::dispatch::main([weak = std::weak_ptr(m), fix] {
            if (auto self = weak.lock()) self->offer(fix);
        });
}

void StandInLocationManager::fail(LocationError error) {
    for (auto& m : liveManagers()) m->postFailure(error);
}

void StandInLocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void StandInLocationManager::setDesiredAccuracy(double metres) {
    accuracy_ = metres;
    recordLocation("setDesiredAccuracy", {{"metres", metres}});
}

void StandInLocationManager::setDistanceFilter(double metres) {
    filter_ = metres;
    recordLocation("setDistanceFilter", {{"metres", metres}});
}

// Settles permission for a start. ask() stores the answer before it returns, so the check below
// already sees it: NotDetermined with a prepared Authorized goes on in the same call, while the
// delegate hears of the change later.
bool StandInLocationManager::begin() {
    // Starting without having asked asks, as on the device.
    if (authorizationStatus() == Authorization::NotDetermined) ask();
    if (!locationServicesEnabled() || !isGranted(authorizationStatus())) {
        postFailure(LocationError::Denied);
        return false;
    }
    return true;
}

void StandInLocationManager::startUpdatingLocation() {
    recordLocation("startUpdatingLocation");
    updating_ = true;
    // The first fix after a start goes through whatever the distance filter says.
    fresh_ = true;
    // Counted before search(), which copies the number for its timeout.
    ++starts_;
    if (begin()) search();
}

void StandInLocationManager::search() {
    const unsigned start = starts_;
    if (auto fix = DeviceData::locationFix()) {
        base::dispatch::main([weak = weak_from_this(), fix = *fix] {
            if (auto self = weak.lock()) self->offer(fix);
        });
        return;
    }
    // With no fix stored and no search time set, the start stays silent until deliver() or fail().
    const auto search = DeviceData::locationSearchSeconds();
    if (!search) return;
    // If start 1 arms this and a restart makes the count 2, the first timer finds the mismatch and
    // ends, and only the second can report.
    base::dispatch::after(*search, [weak = weak_from_this(), start] {
        auto self = weak.lock();
        // A fix delivered since the start, or a new start, ends this search.
        if (!self || self->starts_ != start || !self->fresh_ || !self->running()) return;
        if (auto d = self->delegate_.lock()) d->locationManagerDidFail(*self, LocationError::LocationUnknown);
    });
}

void StandInLocationManager::stopUpdatingLocation() {
    recordLocation("stopUpdatingLocation");
    updating_ = false;
}

void StandInLocationManager::startMonitoringSignificantLocationChanges() {
    recordLocation("startMonitoringSignificantLocationChanges");
    significant_ = true;
    fresh_ = true;
    ++starts_;
    if (begin()) search();
}

void StandInLocationManager::stopMonitoringSignificantLocationChanges() {
    recordLocation("stopMonitoringSignificantLocationChanges");
    significant_ = false;
}

std::optional<Location> StandInLocationManager::location() const { return DeviceData::locationFix(); }

Authorization StandInLocationManager::authorizationStatus() const { return DeviceData::locationAuthorization(); }

void StandInLocationManager::requestWhenInUseAuthorization() {
    recordLocation("requestWhenInUseAuthorization");
    ask();
}

void StandInLocationManager::ask() {
    // The question is answered once; while that answer stands, later requests change nothing and
    // bring no callback.
    if (DeviceData::locationAuthorization() != Authorization::NotDetermined) return;
    Authorization answer = DeviceData::locationAnswer();
    DeviceData::setLocationAuthorization(answer);
    base::dispatch::main([weak = weak_from_this(), answer] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) d->locationManagerDidChangeAuthorization(*self, answer);
    });
}

bool StandInLocationManager::locationServicesEnabled() const { return DeviceData::locationServicesEnabled(); }

void StandInLocationManager::offer(const Location& fix) {
    if (!running() || !locationServicesEnabled() || !isGranted(authorizationStatus())) return;
    // With both modes on, the distance filter decides. Distance counts from the last fix
    // delivered, not the last offered, so small steps add up: with a filter of 100, a fix 60 m
    // away is dropped and the next, 120 m away, goes through. Exactly 100 passes, and a filter of
    // 0 or less turns the distance test off.
    double threshold = updating_ ? filter_ : kSignificantChange;
    if (!fresh_ && lastDelivered_ && threshold > 0 && lastDelivered_->distanceFrom(fix) < threshold) return;
    fresh_ = false;
    // Kept aside and replaced before the delegate runs, so a call back into this manager sees the
    // new state.
    std::optional<Location> previous = lastDelivered_;
    lastDelivered_ = fix;
    if (auto d = delegate_.lock()) d->locationManagerDidUpdate(*this, fix, previous);
}

void StandInLocationManager::postFailure(LocationError error) {
    base::dispatch::main([weak = weak_from_this(), error] {
        auto self = weak.lock();
        // running() is asked when the block runs and not when it is posted, so a stop in between
        // counts.
        if (!self || !self->running()) return;
        if (auto d = self->delegate_.lock()) d->locationManagerDidFail(*self, error);
    });
}

}  // namespace kit
