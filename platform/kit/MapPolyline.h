#pragma once
// Shapes laid over the map: an overlay covers a rectangle of map points; a polyline is the line
// through its points, given as coordinates or as map points.
#include <memory>
#include <optional>
#include <vector>

#include "kit/MapGeometry.h"
#include "ui/Color.h"

namespace kit {

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual MapRect boundingMapRect() const = 0;
};

class Polyline : public Overlay {
public:
    static std::shared_ptr<Polyline> withCoordinates(const std::vector<Coordinate>& coordinates);
    static std::shared_ptr<Polyline> withPoints(std::vector<MapPoint> points);
    // `count` points read from `points` (nothing for a null pointer).
    static std::shared_ptr<Polyline> withPoints(const MapPoint* points, std::size_t count);

    const std::vector<MapPoint>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }
    std::vector<Coordinate> coordinates() const;
    MapRect boundingMapRect() const override { return bounds_; }

    explicit Polyline(std::vector<MapPoint> points);

private:
    std::vector<MapPoint> points_;
    MapRect bounds_;
};

// How the map draws an overlay; the delegate hands one out per overlay.
struct OverlayStyle {
    std::optional<ui::Color> strokeColor = ui::Color::blue();
    std::optional<ui::Color> fillColor;
    double lineWidth = 1;
};

}  // namespace kit
