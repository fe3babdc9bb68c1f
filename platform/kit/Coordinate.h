#pragma once
// Positions on the earth and the distance between them.
#include <chrono>

namespace kit {

struct Coordinate {
    double latitude = 0;   // degrees, -90 ... 90
    double longitude = 0;  // degrees, -180 ... 180

    bool isValid() const;
    bool operator==(const Coordinate&) const = default;
};

// One fix of the device's position.
struct Location {
    Coordinate coordinate;
    double altitude = 0;              // metres
    double horizontalAccuracy = 10;   // metres; negative means the fix is not valid
    std::chrono::system_clock::time_point timestamp{};

    static Location at(double latitude, double longitude);
    // Metres along the great circle to `other`.
    double distanceFrom(const Location& other) const;
};

// The sphere of the WGS-84 ellipsoid's mean radius, (2a + b) / 3.
inline constexpr double kEarthMeanRadius = 6371008.8;

// Great-circle distance in metres on the mean-radius sphere; NaN when either
// coordinate is not a valid position.
double distance(const Coordinate& a, const Coordinate& b);

}  // namespace kit
