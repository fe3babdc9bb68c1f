#include "kit/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kit {

bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
}

Location Location::at(double latitude, double longitude) {
    Location l;
    l.coordinate = {latitude, longitude};
    l.timestamp = std::chrono::system_clock::now();
    return l;
}

double Location::distanceFrom(const Location& other) const { return distance(coordinate, other.coordinate); }

double distance(const Coordinate& a, const Coordinate& b) {
    if (!a.isValid() || !b.isValid()) return std::numeric_limits<double>::quiet_NaN();
    constexpr double rad = std::numbers::pi / 180;
    double dLat = (b.latitude - a.latitude) * rad, dLon = (b.longitude - a.longitude) * rad;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push h a hair past 1 for antipodal points.
    return 2 * kEarthMeanRadius * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

}  // namespace kit
