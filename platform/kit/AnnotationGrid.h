#pragma once
// The map's annotations bucketed by their map point in square cells, so the ones in sight are
// found by looking at a few cells, not at every annotation. The cells are about as large as the
// rectangles asked about and are laid out again when that size changes much (a zoom).
// An annotation's point is read when it is inserted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kit/MapAnnotation.h"
#include "kit/MapGeometry.h"

namespace kit {

class AnnotationGrid {
public:
    // False when it is already there.
    bool insert(std::shared_ptr<Annotation> annotation);
    void erase(const Annotation* annotation);
    bool contains(const Annotation* annotation) const { return placed_.count(annotation) != 0; }
    std::optional<MapPoint> pointOf(const Annotation* annotation) const;
    std::size_t size() const { return placed_.size(); }

    // The annotations whose point lies in `rect`, in the order they were inserted.
    std::vector<std::shared_ptr<Annotation>> annotationsIn(const MapRect& rect);

private:
    struct Placed {
        std::shared_ptr<Annotation> annotation;
        MapPoint point;
        std::uint64_t order = 0;
    };
    std::uint64_t cellOf(const MapPoint& point) const;
    void rebuild(double cellSize);

    std::unordered_map<const Annotation*, Placed> placed_;
    std::unordered_map<std::uint64_t, std::vector<const Placed*>> cells_;
    double cellSize_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace kit
