#include "kivora/location/CLocationUtil.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/WallClock.h"
#include "kit/Services.h"
#include "ui/AlertView.h"
#include "ui/Make.h"

namespace {

constexpr double kMaxFixAgeSeconds = 3600;

// The holder may be created by a request on a background queue; views belong to the main thread.
void showServicesOffAlert() {
    base::dispatch::main([] {
        auto alert = ui::make<ui::AlertView>(CLocationUtil::kServicesOffTitle, CLocationUtil::kServicesOffMessage,
                                             std::weak_ptr<ui::AlertViewDelegate>(),
                                             std::string(CLocationUtil::kServicesOffButton));
        alert->show();
    });
}

}  // namespace

CLocationUtil::CLocationUtil() = default;

CLocationUtil& CLocationUtil::sharedInstance() {
    // Kept to the end of the process: request threads may still read it during exit.
    static base::OnceFlag flag;
    static std::shared_ptr<CLocationUtil>* holder = nullptr;
    base::once(flag, [] { holder = new std::shared_ptr<CLocationUtil>(create()); });
    return **holder;
}

std::shared_ptr<CLocationUtil> CLocationUtil::create() {
    auto holder = std::make_shared<CLocationUtil>();
    holder->init();
    return holder;
}

void CLocationUtil::init() {
    locationManager_ = kit::Services::makeLocationManager();
    if (!locationManager_->locationServicesEnabled()) {
        base::log::warning(kServicesOffMessage);
        showServicesOffAlert();
    }
    locationManager_->setDelegate(weak_from_this());
    locationManager_->setDesiredAccuracy(kit::LocationManager::kAccuracyNearestTenMeters);
    // A cached fix is taken only as a new one would be: a day-old position must not pass for the
    // device's current one (the hub checks members in from it).
    std::optional<kit::Location> known = locationManager_->location();
    setMyCurrentLoc(known && isAcceptable(*known) ? *known : kit::Location::at(0, 0));
    locationManager_->startUpdatingLocation();
}

bool CLocationUtil::isAcceptable(const kit::Location& fix) {
    if (fix.horizontalAccuracy < 0) return false;
    const double age = std::chrono::duration<double>(base::now() - fix.timestamp).count();
    return std::fabs(age) <= kMaxFixAgeSeconds;
}

void CLocationUtil::start() { locationManager_->startUpdatingLocation(); }
void CLocationUtil::stop() { locationManager_->stopUpdatingLocation(); }

void CLocationUtil::locationManagerDidUpdate(kit::LocationManager&, const kit::Location& fix,
                                             const std::optional<kit::Location>&) {
    if (!isAcceptable(fix)) return;
    setMyCurrentLoc(fix);
    if (auto d = delegate()) d->locationUpdate(fix);
}

void CLocationUtil::locationManagerDidFail(kit::LocationManager&, kit::LocationError error) {
    base::log::warning("location update failed: " +
                       std::string(error == kit::LocationError::Denied ? "denied" : "location unknown"));
}

std::string CLocationUtil::distanceString(double m) {
    char buf[64];
    if (m < 1000)
        std::snprintf(buf, sizeof buf, "%.0fm  ", m);
    else if (m < 100000)
        std::snprintf(buf, sizeof buf, "%.1fkm  ", m / 1000);
    else
        std::snprintf(buf, sizeof buf, "%.0fkm  ", m / 1000);
    return buf;
}

std::shared_ptr<const kit::Location> CLocationUtil::myCurrentLoc() const {
    std::lock_guard lock(locationMutex_);
    return myCurrentLoc_;
}

void CLocationUtil::setMyCurrentLoc(const kit::Location& location) {
    // A location is never changed once made; readers on other threads keep theirs.
    auto next = std::make_shared<const kit::Location>(location);
    std::lock_guard lock(locationMutex_);
    myCurrentLoc_ = std::move(next);
}

std::shared_ptr<CLocationUtilDelegate> CLocationUtil::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void CLocationUtil::setDelegate(std::weak_ptr<CLocationUtilDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

