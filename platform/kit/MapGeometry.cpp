#include "kit/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

bool MapRect::contains(const MapPoint& p) const {
    return p.x >= origin.x && p.x <= maxX() && p.y >= origin.y && p.y <= maxY();
}

bool MapRect::intersects(const MapRect& o) const {
    return origin.x <= o.maxX() && o.origin.x <= maxX() && origin.y <= o.maxY() && o.origin.y <= maxY();
}

MapRect MapRect::unionWith(const MapRect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    const double x = std::min(origin.x, o.origin.x), y = std::min(origin.y, o.origin.y);
    return {{x, y}, {std::max(maxX(), o.maxX()) - x, std::max(maxY(), o.maxY()) - y}};
}

MapPoint mapPointForCoordinate(const Coordinate& c) {
    const double latitude = std::clamp(c.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double phi = latitude * std::numbers::pi / 180;
    const double x = (c.longitude + 180) / 360 * kMapWorldSize;
    const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * kMapWorldSize;
    return {x, y};
}

Coordinate coordinateForMapPoint(const MapPoint& p) {
    const double longitude = p.x / kMapWorldSize * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * p.y / kMapWorldSize);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

MapRect boundingMapRect(const MapPoint* points, std::size_t count) {
    if (count == 0) return {};
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace kit
