#pragma once
// The one holder of the device's position: the last fix it accepted (`myCurrentLoc`, which every
// request sends as "lat" and "lon"), and a second pair (`latitude`, `longtitude`) that map screens
// write from the map kit and pitch lists measure from. Positions are read from any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Value.h"
#include "kit/Coordinate.h"
#include "kit/LocationManager.h"

class CLocationUtilDelegate {
public:
    virtual ~CLocationUtilDelegate() = default;
    virtual void locationUpdate(const kit::Location& fix) = 0;
};

class CLocationUtil : public kit::LocationManagerDelegate, public std::enable_shared_from_this<CLocationUtil> {
public:
    // The holder of the process, created on the first call (from any thread) and kept to the end.
    static CLocationUtil& sharedInstance();
    // A holder of its own: creation as for the shared one (tests).
    static std::shared_ptr<CLocationUtil> create();

    // Continuous updates of the holder's location manager (running from creation on).
    void start();
    void stop();

    // The acceptance rule: a fix with a negative accuracy, or timestamped more than an hour away
    // from now (either way), is dropped; others become myCurrentLoc and reach the delegate.
    void locationManagerDidUpdate(kit::LocationManager& manager, const kit::Location& fix,
                                  const std::optional<kit::Location>& previous) override;
    // The rule above, also applied to the manager's cached fix at creation.
    static bool isAcceptable(const kit::Location& fix);
    void locationManagerDidFail(kit::LocationManager& manager, kit::LocationError error) override;

    // "%.0fm  " below 1 km, "%.1fkm  " below 100 km, else "%.0fkm  " (two blanks at the end).
    static std::string distanceString(double metres);

    // The holder's stand-in before any real fix: latitude 0, longitude 0. Nothing is measured from it.
    static bool isPlaceholder(const kit::Coordinate& position) { return position == kit::Coordinate{0, 0}; }

    // Never empty once the holder exists.
    std::shared_ptr<const kit::Location> myCurrentLoc() const;
    void setMyCurrentLoc(const kit::Location& location);
    double latitude() const { return latitude_.load(); }
    void setLatitude(double degrees) { latitude_.store(degrees); }
    double longtitude() const { return longtitude_.load(); }
    void setLongtitude(double degrees) { longtitude_.store(degrees); }

    std::shared_ptr<CLocationUtilDelegate> delegate() const;
    void setDelegate(std::weak_ptr<CLocationUtilDelegate> delegate);

    kit::LocationManager& locationManager() { return *locationManager_; }

    static constexpr const char* kServicesOffTitle = "警告";
    static constexpr const char* kServicesOffMessage = "没有GPS服务";
    static constexpr const char* kServicesOffButton = "取消";

    CLocationUtil();

private:
    void init();

    std::shared_ptr<kit::LocationManager> locationManager_;
    mutable std::mutex locationMutex_;
    std::shared_ptr<const kit::Location> myCurrentLoc_;
    std::atomic<double> latitude_{0};
    std::atomic<double> longtitude_{0};
    mutable std::mutex delegateMutex_;
    std::weak_ptr<CLocationUtilDelegate> delegate_;
};
