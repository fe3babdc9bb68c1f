/*
 * Validates positions and measures great-circle distances between them on a sphere.
 */
#include "kit/Coordinate.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "base/WallClock.h"

namespace kit {

bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
}

Location Location::at(double latitude, double longitude) {
    Location l;
    l.coordinate = {latitude, longitude};
    // Altitude and accuracy keep their defaults; only the position and the current time are filled
    // in.
    l.timestamp = base::now();
    return l;
}

double Location::distanceFrom(const Location& other) const { return distance(coordinate, other.coordinate); }

double distance(const Coordinate& a, const Coordinate& b) {
    // NaN compares false with every limit, so callers testing for nearness with "<" treat an
    // invalid position as not near.
    if (!a.isValid() || !b.isValid()) return std::numeric_limits<double>::quiet_NaN();
    constexpr double rad = std::numbers::pi / 180;
    // The longitude difference needs no wrapping: from 179 to -179 it is -358 degrees, whose sine
    // and cosine equal those of 2.
    double p1 = a.latitude * rad, p2 = b.latitude * rad, dLon = (b.longitude - a.longitude) * rad;
    // The central angle by the atan2 form, well conditioned from coincident to antipodal points
    // (haversine's asin loses decimetres near the antipodes).
    double y = std::hypot(std::cos(p2) * std::sin(dLon),
                          std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon));
    double x = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dLon);
    // From (0, 0) to (0, 90), y is 1 and x is 0, so the angle is a quarter turn and the distance
    // about 10,007.6 km.
    return kEarthMeanRadius * std::atan2(y, x);
}

}  // namespace kit
