/*
 * Haversine distance on a sphere of the equatorial radius: degrees become radians, the half-angle
 * sines give the central angle, and the angle times the radius gives kilometres.
 */
#include "kivora/location/MathHelper.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEarthRadiusKm = 6378.137;

}  // namespace

double MathHelper::rad(double degrees) { return degrees * kPi / 180.0; }

double MathHelper::GetDistanceWithlat1(double lat1, double lng1, double lat2, double lng2) {
    double a = rad(lat1) - rad(lat2);
    double b = rad(lng1) - rad(lng2);
    double s = 2 * std::asin(std::sqrt(std::pow(std::sin(a / 2), 2) +
                                       std::cos(rad(lat1)) * std::cos(rad(lat2)) * std::pow(std::sin(b / 2), 2)));
    s *= kEarthRadiusKm;
    // Four decimals of a kilometre are steps of 10 cm.
    return std::round(s * 10000) / 10000;
}
