#pragma once
// Great-circle distance between two coordinates, in kilometres (every other distance of the app
// is in metres).
class MathHelper {
public:
    static double rad(double degrees);
    // Rounded to four decimals, halves away from zero.
    static double GetDistanceWithlat1(double lat1, double lng1, double lat2, double lng2);
};
