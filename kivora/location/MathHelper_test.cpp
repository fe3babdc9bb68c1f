/*
 * Checks the distance with one degree along the equator, 6378.137 * pi / 180 = 111.31949, which
 * rounds to 111.3195 in both directions, and with equal points, which give 0.
 */
#include "kivora/location/MathHelper.h"

#include <gtest/gtest.h>

TEST(MathHelper, GreatCircleDistanceInKilometresToFourDecimals) {
    EXPECT_DOUBLE_EQ(MathHelper::GetDistanceWithlat1(0, 0, 0, 1), 111.3195);
    EXPECT_DOUBLE_EQ(MathHelper::GetDistanceWithlat1(31.23, 121.47, 31.23, 121.47), 0);
    EXPECT_DOUBLE_EQ(MathHelper::GetDistanceWithlat1(0, 1, 0, 0), 111.3195);
    EXPECT_DOUBLE_EQ(MathHelper::rad(180), 3.141592653589793);
}
