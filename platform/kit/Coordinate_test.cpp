/*
 * Checks distance() both ways against arc lengths derived from kEarthMeanRadius, its NaN answer
 * for invalid positions, and its agreement with Location::distanceFrom.
 */
#include "kit/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kit {
namespace {

TEST(Distance, KnownDistancesOnTheMeanSphere) {
    // An arc is the radius times the angle in radians, so one degree is R * pi / 180 and the pole
    // lies a quarter circle, R * pi / 2, from the equator.
    constexpr double R = kEarthMeanRadius, pi = std::numbers::pi;
    struct Case {
        const char* what;
        Coordinate a, b;
        double metres, tolerance;
    } cases[] = {
        {"same point", {31.2, 121.4}, {31.2, 121.4}, 0, 1e-6},
        {"one degree along a meridian", {30, 120}, {31, 120}, R * pi / 180, 1e-3},
        {"equator to pole", {0, 0}, {90, 0}, R * pi / 2, 1e-3},
        {"antipodes", {10, 20}, {-10, -160}, R * pi, 1e-3},
        {"across the date line", {0, 179.5}, {0, -179.5}, R * pi / 180, 1e-3},
        {"Beijing to Shanghai", {39.9042, 116.4074}, {31.2304, 121.4737}, 1'067'000, 3'000},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(distance(c.a, c.b), c.metres, c.tolerance) << c.what;
        EXPECT_NEAR(distance(c.b, c.a), c.metres, c.tolerance) << c.what << " (reversed)";
    }
}

TEST(Distance, InvalidPositionGivesNotANumber) {
    // Two values just past the limits of 90 and 180, then NaN and infinity; NaN fails ordered
    // comparisons, so a careless range check could let it through.
    for (Coordinate bad : {Coordinate{91, 0}, Coordinate{0, 181}, Coordinate{NAN, 0}, Coordinate{0, INFINITY}})
        EXPECT_TRUE(std::isnan(distance(bad, {0, 0})));
}

TEST(Distance, LocationsMeasureBetweenTheirCoordinates) {
    EXPECT_DOUBLE_EQ(Location::at(30, 120).distanceFrom(Location::at(31, 120)), distance({30, 120}, {31, 120}));
}

}  // namespace
}  // namespace kit
