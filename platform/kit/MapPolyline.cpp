#include "kit/MapPolyline.h"

namespace kit {

Polyline::Polyline(std::vector<MapPoint> points)
    : points_(std::move(points)), bounds_(kit::boundingMapRect(points_.data(), points_.size())) {}

std::shared_ptr<Polyline> Polyline::withCoordinates(const std::vector<Coordinate>& coordinates) {
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const auto& c : coordinates) points.push_back(mapPointForCoordinate(c));
    return std::make_shared<Polyline>(std::move(points));
}

std::shared_ptr<Polyline> Polyline::withPoints(std::vector<MapPoint> points) {
    return std::make_shared<Polyline>(std::move(points));
}

std::shared_ptr<Polyline> Polyline::withPoints(const MapPoint* points, std::size_t count) {
    if (!points) count = 0;
    return std::make_shared<Polyline>(std::vector<MapPoint>(points, points + count));
}

std::vector<Coordinate> Polyline::coordinates() const {
    std::vector<Coordinate> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(coordinateForMapPoint(p));
    return out;
}

}  // namespace kit
