#pragma once
// The flat world the map draws: the Web-Mercator projection of the earth onto a square of
// kMapWorldSize map points, x growing east from longitude -180 and y growing south from the
// projection's northern edge (about 85.05°).
#include "kit/Coordinate.h"

namespace kit {

inline constexpr double kMapWorldSize = 268435456.0;  // 256 × 2^20
inline constexpr double kMaxMercatorLatitude = 85.0511287798066;

struct MapPoint {
    double x = 0, y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0, height = 0;
    bool operator==(const MapSize&) const = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;
    bool operator==(const MapRect&) const = default;

    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    bool contains(const MapPoint& p) const;
    bool intersects(const MapRect& other) const;
    // The smallest rectangle holding both (an empty one does not count).
    MapRect unionWith(const MapRect& other) const;
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
};

// Degrees of latitude and longitude a region spans.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
};

// Latitudes beyond the projection's edge are clamped to it.
MapPoint mapPointForCoordinate(const Coordinate& coordinate);
Coordinate coordinateForMapPoint(const MapPoint& point);
// The smallest rectangle of map points holding every point; empty for none.
MapRect boundingMapRect(const MapPoint* points, std::size_t count);

}  // namespace kit
