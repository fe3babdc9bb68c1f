/*
 * Checks the position holder from creation on: its starting position, the fixes it takes or
 * refuses, the alert when location services are off, the shared instance, the distance text and
 * reads from several threads. The fixture sets the clock to a fixed moment, so fixes can be aged
 * to the second against the one-hour rule. The cached fix and the services switch go into
 * kit::DeviceData before a holder is made, because creation is when they count. An alert posted by
 * creation comes up in drain(), so a test drains before it looks for one.
 */
#include "kivora/location/CLocationUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/WallClock.h"
#include "kit/DeviceData.h"
#include "kit/KitTestFixture.h"
#include "testing/InputDriver.h"
#include "ui/AlertPresenter.h"

using namespace std::chrono;

namespace {

// Keeps a copy of each fix in the order told. The holder has only a weak reference to it, so a
// test must hold the shared pointer for as long as it expects calls.
struct RecordingDelegate : CLocationUtilDelegate {
    std::vector<kit::Location> fixes;
    void locationUpdate(const kit::Location& fix) override { fixes.push_back(fix); }
};

// Overrides the time and accuracy that Location::at gave. The default accuracy of 10 passes the
// rule, which leaves the timestamp to decide; an accuracy of -1 is refused however fresh the fix
// is.
kit::Location fixAt(double lat, double lon, base::Date when, double accuracy = 10) {
    kit::Location l = kit::Location::at(lat, lon);
    l.timestamp = when;
    l.horizontalAccuracy = accuracy;
    return l;
}

}  // namespace

class CLocationUtilTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        // The age rule compares a fix with this clock, so it has to be set before a holder is
        // created; the cached fix is judged during creation.
        base::setNow(now_);
        // The presenter is shared by the whole process, and an alert left by an earlier test would
        // be found by visibleAlert().
        ui::AlertPresenter::shared().reset();
    }
    void TearDown() override {
        ui::AlertPresenter::shared().reset();
        KitTestFixture::TearDown();
    }
    base::Date now_ = sys_days{year{2016} / 5 / 1} + hours{10};
};

TEST_F(CLocationUtilTest, StartsAtTheKnownFixOrAtZeroAndKeepsUpdating) {
    auto holder = CLocationUtil::create();
    ASSERT_TRUE(holder->myCurrentLoc());
    EXPECT_EQ(holder->myCurrentLoc()->coordinate, (kit::Coordinate{0, 0}));
    EXPECT_TRUE(holder->locationManager().isUpdating());
    EXPECT_EQ(holder->locationManager().desiredAccuracy(), kit::LocationManager::kAccuracyNearestTenMeters);
    EXPECT_EQ(holder->latitude(), 0);
    EXPECT_EQ(holder->longtitude(), 0);

    // Set after the first holder exists, so it takes a second holder to see a cached fix picked up
    // at creation.
    kit::DeviceData::setLocationFix(kit::Location::at(31.23, 121.47));
    auto second = CLocationUtil::create();
    EXPECT_EQ(second->myCurrentLoc()->coordinate, (kit::Coordinate{31.23, 121.47}));
    // Gives an alert posted by creation its chance to appear; without this the check for none
    // would pass too early to mean anything.
    drain();
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
}

// The limit is inclusive: 3600 seconds old is taken, 3601 is not. The invalid fix carries the
// current time, so its accuracy alone refuses it, and a refused fix leaves the holder at 0, 0.
TEST_F(CLocationUtilTest, TakesTheCachedFixAtCreationOnlyWhenANewOneWouldPass) {
    const struct {
        const char* name;
        kit::Location cached;
        bool taken;
    } cases[] = {
        {"an hour old", fixAt(31.23, 121.47, now_ - seconds(3600)), true},
        {"over an hour old", fixAt(31.23, 121.47, now_ - seconds(3601)), false},
        {"a day old", fixAt(31.23, 121.47, now_ - hours(24)), false},
        {"invalid", fixAt(31.23, 121.47, now_, -1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::DeviceData::setLocationFix(c.cached);
        auto holder = CLocationUtil::create();
        const kit::Coordinate expected = c.taken ? kit::Coordinate{31.23, 121.47} : kit::Coordinate{0, 0};
        EXPECT_EQ(holder->myCurrentLoc()->coordinate, expected);
    }
}

TEST_F(CLocationUtilTest, AcceptsValidFixesOfTheLastHourEitherWay) {
    auto holder = CLocationUtil::create();
    auto delegate = std::make_shared<RecordingDelegate>();
    holder->setDelegate(delegate);
    struct Case {
        double accuracy;
        seconds offset;  // of the fix's timestamp from now
        bool accepted;
    } cases[] = {
        {10, seconds{0}, true},     {10, seconds{-3600}, true}, {10, seconds{3600}, true},
        {10, seconds{-3601}, false}, {10, seconds{3601}, false}, {-1, seconds{0}, false},
        {0, seconds{-10}, true},
    };
    // Moves by 0.01 per case, so the first fix is at 30.01 and the second at 30.02. A position
    // left over from the case before can then not pass for the new one.
    double lat = 30;
    for (const auto& c : cases) {
        lat += 0.01;
        auto before = holder->myCurrentLoc();
        std::size_t told = delegate->fixes.size();
        holder->locationManagerDidUpdate(holder->locationManager(), fixAt(lat, 120, now_ + c.offset, c.accuracy), std::nullopt);
        if (c.accepted) {
            EXPECT_EQ(holder->myCurrentLoc()->coordinate.latitude, lat) << c.offset.count();
            // Stops the test here on a mismatch, since back() on an empty vector is undefined.
            ASSERT_EQ(delegate->fixes.size(), told + 1);
            EXPECT_EQ(delegate->fixes.back().coordinate.latitude, lat);
        } else {
            // Compares the pointers, not the coordinates: a refused fix must leave the very same
            // object in place.
            EXPECT_EQ(holder->myCurrentLoc(), before) << c.offset.count() << " " << c.accuracy;
            EXPECT_EQ(delegate->fixes.size(), told);
        }
    }
    // The screens' pair is written only by screens.
    EXPECT_EQ(holder->latitude(), 0);
    holder->setLatitude(31.1);
    holder->setLongtitude(121.2);
    holder->setMyCurrentLoc(kit::Location::at(31.1, 121.2));
    // Differs from the screens' pair in both coordinates, so a fix that leaked into latitude or
    // longtitude would show in the next two checks.
    holder->locationManagerDidUpdate(holder->locationManager(), fixAt(29, 119, now_), std::nullopt);
    EXPECT_EQ(holder->latitude(), 31.1);
    EXPECT_EQ(holder->longtitude(), 121.2);
    EXPECT_EQ(holder->myCurrentLoc()->coordinate.latitude, 29);

    // A delegate that went away is simply not told.
    delegate.reset();
    holder->locationManagerDidUpdate(holder->locationManager(), fixAt(28, 119, now_), std::nullopt);
    EXPECT_EQ(holder->myCurrentLoc()->coordinate.latitude, 28);
}

TEST_F(CLocationUtilTest, ServicesOffShowsTheAlertOnceOnTheMainQueue) {
    kit::DeviceData::setLocationServicesEnabled(false);
    std::shared_ptr<CLocationUtil> holder;
    std::thread background([&] { holder = CLocationUtil::create(); });
    // The join also makes the background thread's write to holder visible here, so holder needs no
    // lock.
    background.join();
    EXPECT_EQ(uitest::visibleAlert(), nullptr);  // not shown off the main thread
    drain();
    ASSERT_NE(uitest::visibleAlert(), nullptr);
    EXPECT_EQ(uitest::visibleAlertTitle(), "警告");
    EXPECT_EQ(uitest::visibleAlertMessage(), "没有GPS服务");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"取消"});
    // With one alert on screen, an empty queue shows that no second one waits behind it.
    EXPECT_EQ(ui::AlertPresenter::shared().queuedCount(), 0u);
    // The button only closes it.
    EXPECT_TRUE(uitest::pressAlertButton("取消"));
    // Lets the dismissal finish before the screen is checked again.
    advance(1);
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    EXPECT_EQ(holder->myCurrentLoc()->coordinate, (kit::Coordinate{0, 0}));
    EXPECT_TRUE(holder->locationManager().isUpdating());
}

TEST_F(CLocationUtilTest, SharedInstanceIsOneHolderForConcurrentFirstCallers) {
    // Sized before the threads start, so each thread writes its own slot and nothing reallocates
    // under them; the slots are read after the joins.
    std::vector<CLocationUtil*> seen(4);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing i while the threads run.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = &CLocationUtil::sharedInstance(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(&CLocationUtil::sharedInstance(), seen[0]);
    // Runs what creation may have left on the main queue, so that it does not reach the next test.
    drain();
}

// The unit is chosen from the unrounded distance, and rounding comes after. So 999.6 is still
// below 1 km and prints as "1000m", and 99999 is 99.999 km, below 100 km, and prints as "100.0km"
// with its decimal.
TEST_F(CLocationUtilTest, DistanceStringByMagnitude) {
    struct Case {
        double metres;
        const char* text;
    } cases[] = {
        {0, "0m  "},          {999.4, "999m  "},       {999.6, "1000m  "},   {1000, "1.0km  "},
        {99999, "100.0km  "}, {100000, "100km  "},     {123456, "123km  "},  {1549, "1.5km  "},
    };
    for (const auto& c : cases) EXPECT_EQ(CLocationUtil::distanceString(c.metres), c.text) << c.metres;
}

TEST_F(CLocationUtilTest, PositionIsReadWholeFromOtherThreadsWhileReplaced) {
    auto holder = CLocationUtil::create();
    std::atomic<bool> stop{false};
    // Readers count failures here, and the main thread makes the one assertion after they have
    // ended.
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                auto loc = holder->myCurrentLoc();
                // The writer keeps longitude at minus latitude, so a pair mixed from two fixes
                // breaks the equality. The starting position 0, 0 satisfies it too, as 0 equals
                // -0.
                if (!loc || loc->coordinate.latitude != -loc->coordinate.longitude) ++torn;
                (void)holder->latitude();
                (void)holder->longtitude();
            }
        });
    }
    for (int i = 1; i < 3000; ++i) {
        holder->setMyCurrentLoc(kit::Location::at(i * 0.01, -i * 0.01));
        // Runs up to 2999, far outside real degrees; the setters store whatever double they are
        // given.
        holder->setLatitude(i);
        holder->setLongtitude(-i);
    }
    // Must come before the joins, because the readers loop until they see it.
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn, 0);
}
