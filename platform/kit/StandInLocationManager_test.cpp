#include "kit/StandInLocationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/RunLoop.h"
#include "kit/CallLog.h"
#include "kit/DeviceData.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

// Keeps the callbacks in the order they arrive, one list for each kind, and notes with an update
// whether it came on the main thread.
struct Recorder : LocationManagerDelegate {
    struct Update {
        Location fix;
        std::optional<Location> previous;
        bool onMain;
    };
    std::vector<Update> updates;
    std::vector<LocationError> failures;
    std::vector<Authorization> authorizations;

    void locationManagerDidUpdate(LocationManager&, const Location& fix, const std::optional<Location>& previous) override {
        updates.push_back({fix, previous, base::RunLoop::isMainThread()});
    }
    void locationManagerDidFail(LocationManager&, LocationError e) override { failures.push_back(e); }
    void locationManagerDidChangeAuthorization(LocationManager&, Authorization a) override {
        authorizations.push_back(a);
    }
};

// Starts from a device that has already granted access; a test that needs another answer sets it
// before it starts the manager. The manager takes the delegate weakly, so the shared_ptr held here
// is what keeps the recorder alive.
class LocationManagerTest : public KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        DeviceData::setLocationAuthorization(Authorization::AuthorizedWhenInUse);
        manager = Services::makeLocationManager();
        manager->setDelegate(delegate);
    }
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<LocationManager> manager;
};

TEST_F(LocationManagerTest, DeviceFixArrivesOnTheMainQueueAfterStart) {
    DeviceData::setLocationFix(Location::at(31.23, 121.47));
    manager->setDesiredAccuracy(LocationManager::kAccuracyNearestTenMeters);
    manager->startUpdatingLocation();
    EXPECT_TRUE(delegate->updates.empty()) << "answers later, never inside start";
    drain();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_TRUE(delegate->updates[0].onMain);
    EXPECT_EQ(delegate->updates[0].fix.coordinate, (Coordinate{31.23, 121.47}));
    // The first fix a manager reports has none before it, so `previous` is empty.
    EXPECT_FALSE(delegate->updates[0].previous);
    EXPECT_EQ(manager->desiredAccuracy(), 10);
    EXPECT_EQ(Services::calls().count("location", "startUpdatingLocation"), 1u);
}

TEST_F(LocationManagerTest, DeliveredFixesCarryThePreviousOne) {
    manager->startUpdatingLocation();
    drain();
    EXPECT_TRUE(delegate->updates.empty()) << "no fix known yet";
    // Both fixes are delivered before the loop runs and must still arrive as two updates, the
    // second naming the first as its previous one.
    StandInLocationManager::deliver(Location::at(30, 120));
    StandInLocationManager::deliver(Location::at(30.01, 120));
    drain();
    ASSERT_EQ(delegate->updates.size(), 2u);
    ASSERT_TRUE(delegate->updates[1].previous);
    EXPECT_EQ(delegate->updates[1].previous->coordinate, (Coordinate{30, 120}));
    EXPECT_EQ(manager->location()->coordinate, (Coordinate{30.01, 120}));
}

TEST_F(LocationManagerTest, FiltersSmallMoves) {
    // 0.001 degree of latitude is about 111 m.
    struct Case {
        const char* what;
        bool significantOnly;
        double filter, step;
        bool delivered;
    } cases[] = {
        {"no filter passes every move", false, LocationManager::kDistanceFilterNone, 0.0001, true},
        {"move inside the filter", false, 200, 0.001, false},
        {"move past the filter", false, 100, 0.001, true},
        {"significant change ignores a short move", true, 0, 0.001, false},
        {"significant change reports a long move", true, 0, 0.006, true},
    };
    for (const auto& c : cases) {
        // A new manager has reported nothing yet, so its first fix is not measured against the
        // case before.
        auto m = Services::makeLocationManager();
        auto d = std::make_shared<Recorder>();
        m->setDelegate(d);
        m->setDistanceFilter(c.filter);
        // Set again for each case, because the deliver() of the last one moved the device.
        DeviceData::setLocationFix(Location::at(30, 120));
        c.significantOnly ? m->startMonitoringSignificantLocationChanges() : m->startUpdatingLocation();
        drain();
        StandInLocationManager::deliver(Location::at(30 + c.step, 120));
        drain();
        EXPECT_EQ(d->updates.size(), c.delivered ? 2u : 1u) << c.what;
    }
}

// The stop comes before the loop first runs, so neither the start nor the later fix may reach the
// delegate.
TEST_F(LocationManagerTest, StoppedManagerHearsNothing) {
    manager->startUpdatingLocation();
    manager->stopUpdatingLocation();
    StandInLocationManager::deliver(Location::at(30, 120));
    drain();
    EXPECT_TRUE(delegate->updates.empty());
    EXPECT_FALSE(manager->isUpdating());
}

// With access undetermined, the start itself puts the question and the prepared answer settles it.
// The refusal brings both an authorization change and a failure, and the known fix is held back.
TEST_F(LocationManagerTest, AsksOnceAndFailsWhenRefused) {
    DeviceData::setLocationAuthorization(Authorization::NotDetermined);
    DeviceData::setLocationAnswer(Authorization::Denied);
    DeviceData::setLocationFix(Location::at(30, 120));
    manager->startUpdatingLocation();
    drain();
    EXPECT_EQ(delegate->authorizations, std::vector{Authorization::Denied});
    EXPECT_EQ(delegate->failures, std::vector{LocationError::Denied});
    EXPECT_TRUE(delegate->updates.empty());
    // Access is now Denied instead of NotDetermined, so asking again brings no second callback.
    manager->requestWhenInUseAuthorization();
    drain();
    EXPECT_EQ(delegate->authorizations.size(), 1u) << "the answer stands";
}

// SetUp granted access, so the failure here comes from the services switch alone; it is reported
// as Denied too.
TEST_F(LocationManagerTest, ServicesOffFailsTheStart) {
    DeviceData::setLocationServicesEnabled(false);
    DeviceData::setLocationFix(Location::at(30, 120));
    EXPECT_FALSE(manager->locationServicesEnabled());
    manager->startUpdatingLocation();
    drain();
    EXPECT_EQ(delegate->failures, std::vector{LocationError::Denied});
    EXPECT_TRUE(delegate->updates.empty());
}

// No fix is set, so the start has to search. Stopping half a second short of the wait and then
// covering the rest pins the failure to the time-out itself.
TEST_F(LocationManagerTest, AStartWithoutAFixFailsAfterTheTimeOutAndKeepsLooking) {
    constexpr double kWait = DeviceData::kLocationSearch;
    manager->startUpdatingLocation();
    advance(kWait - 0.5);
    EXPECT_TRUE(delegate->failures.empty()) << "not before the time-out";
    advance(0.5);
    EXPECT_EQ(delegate->failures, std::vector{LocationError::LocationUnknown});
    EXPECT_TRUE(manager->isUpdating());
    StandInLocationManager::deliver(Location::at(30, 120));
    drain();
    EXPECT_EQ(delegate->updates.size(), 1u) << "a fix after the failure still arrives";
    // The manager is still running while twice the wait goes by, which shows that one start fails
    // at most once.
    advance(kWait * 2);
    EXPECT_EQ(delegate->failures.size(), 1u);

    struct Case {
        const char* what;
        std::function<void(LocationManager&)> during;
        std::size_t failures;
    } cases[] = {
        {"a fix in time", [](LocationManager&) { StandInLocationManager::deliver(Location::at(31, 121)); }, 0},
        {"stopped in time", [](LocationManager& m) { m.stopUpdatingLocation(); }, 0},
        // A new start gets a whole wait of its own.
        {"started again", [](LocationManager& m) { m.stopUpdatingLocation(), m.startUpdatingLocation(); }, 0},
    };
    // Each case acts at half the wait and is checked 0.1 s after the whole. By then the restarted
    // manager has used only half its new wait plus 0.1 s, so a failure could only come from the
    // first start's time-out.
    for (const auto& c : cases) {
        // A fix left by an earlier deliver() would answer the start at once and there would be no
        // wait to test.
        DeviceData::setLocationFix(std::nullopt);
        auto m = Services::makeLocationManager();
        auto d = std::make_shared<Recorder>();
        m->setDelegate(d);
        m->startUpdatingLocation();
        advance(kWait / 2);
        c.during(*m);
        advance(kWait / 2 + 0.1);
        EXPECT_EQ(d->failures.size(), c.failures) << c.what;
    }
    // The last case delivered nothing, so the device still has no fix and this start must wait as
    // well.
    auto significant = Services::makeLocationManager();
    auto d = std::make_shared<Recorder>();
    significant->setDelegate(d);
    significant->startMonitoringSignificantLocationChanges();
    advance(kWait);
    EXPECT_EQ(d->failures, std::vector{LocationError::LocationUnknown}) << "significant changes";

    // Without a search time there is no time-out, so even ten of the usual waits bring no failure.
    DeviceData::setLocationSearchSeconds(std::nullopt);
    auto silent = Services::makeLocationManager();
    auto quiet = std::make_shared<Recorder>();
    silent->setDelegate(quiet);
    silent->startUpdatingLocation();
    advance(kWait * 10);
    EXPECT_TRUE(quiet->failures.empty()) << "a device that never answers";
}

// One manager loses its delegate and another is itself released, both after starting. There is
// nothing to compare: the test passes when the loop drains without reaching either.
TEST_F(LocationManagerTest, GoneDelegateOrManagerIsSafe) {
    DeviceData::setLocationFix(Location::at(30, 120));
    manager->startUpdatingLocation();
    delegate.reset();
    auto other = Services::makeLocationManager();
    other->startUpdatingLocation();
    other.reset();
    StandInLocationManager::deliver(Location::at(31, 120));
    StandInLocationManager::fail(LocationError::LocationUnknown);
    drain();
}

}  // namespace
}  // namespace kit
