/*
 * Buckets annotations by map point in square cells, so a rectangle query visits only the cells it
 * overlaps. The placed_ map owns each entry, and cells_ holds raw pointers into it, so the two
 * have to change together. No cells exist until the first query picks a cell size; inserts before
 * that only fill placed_. Later queries rebuild the cells when their size differs too much from
 * the rectangle's.
 */
#include "kit/AnnotationGrid.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
// Cells this many times smaller or larger than the rectangles asked about are laid out again.
constexpr double kResizeFactor = 2;
// Keeps the cell size above zero for a rectangle without extent, since cellIndex divides by it.
constexpr double kMinCellSize = 1;

// Coordinates outside the world are clamped to the edge cells. Stored points and query rectangles
// pass through the same clamp, so they still meet there.
std::int64_t cellIndex(double coordinate, double cellSize) {
    const double cells = std::ceil(kMapWorldSize / cellSize);
    return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / cellSize), 0.0, cells));
}

// The x index fills the upper 32 bits and y the lower; the unsigned cast of y keeps its sign from
// spilling into x.
std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) | static_cast<std::uint32_t>(y);
}
}  // namespace

std::uint64_t AnnotationGrid::cellOf(const MapPoint& point) const {
    return key(cellIndex(point.x, cellSize_), cellIndex(point.y, cellSize_));
}

bool AnnotationGrid::insert(std::shared_ptr<Annotation> annotation) {
    if (!annotation || contains(annotation.get())) return false;
    const Annotation* raw = annotation.get();
    const MapPoint point = mapPointForCoordinate(annotation->coordinate());
    // The address of this element goes into cells_. References to unordered_map elements survive
    // rehashing, so it holds until the entry is erased.
    Placed& placed = placed_[raw] = {std::move(annotation), point, nextOrder_++};
    if (cellSize_ > 0) cells_[cellOf(point)].push_back(&placed);
    return true;
}

void AnnotationGrid::erase(const Annotation* annotation) {
    auto it = placed_.find(annotation);
    if (it == placed_.end()) return;
    if (cellSize_ > 0) {
        auto cell = cells_.find(cellOf(it->second.point));
        if (cell != cells_.end()) {
            // The pointer has to leave its cell before placed_.erase destroys what it points to.
            std::erase(cell->second, &it->second);
            if (cell->second.empty()) cells_.erase(cell);
        }
    }
    placed_.erase(it);
}

std::optional<MapPoint> AnnotationGrid::pointOf(const Annotation* annotation) const {
    auto it = placed_.find(annotation);
    if (it == placed_.end()) return std::nullopt;
    return it->second.point;
}

void AnnotationGrid::rebuild(double cellSize) {
    cellSize_ = cellSize;
    cells_.clear();
    for (auto& [raw, placed] : placed_) cells_[cellOf(placed.point)].push_back(&placed);
}

std::vector<std::shared_ptr<Annotation>> AnnotationGrid::annotationsIn(const MapRect& rect) {
    // Written as negated comparisons so that NaN sizes are rejected along with negative ones.
    if (placed_.empty() || !(rect.size.width >= 0) || !(rect.size.height >= 0)) return {};
    const double wanted = std::max({rect.size.width, rect.size.height, kMinCellSize});
    // With cells of 100, rectangles whose longer side is 50 to 200 keep the layout; 201 or 49
    // rebuilds it. A query therefore spans at most three cells along each axis.
    if (cellSize_ <= 0 || wanted > cellSize_ * kResizeFactor || wanted < cellSize_ / kResizeFactor) rebuild(wanted);

    std::vector<const Placed*> found;
    const std::int64_t x0 = cellIndex(rect.origin.x, cellSize_), x1 = cellIndex(rect.maxX(), cellSize_);
    const std::int64_t y0 = cellIndex(rect.origin.y, cellSize_), y1 = cellIndex(rect.maxY(), cellSize_);
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            auto cell = cells_.find(key(x, y));
            if (cell == cells_.end()) continue;
            for (const Placed* placed : cell->second)
                if (rect.contains(placed->point)) found.push_back(placed);
        }
    }
    // Cells are visited column by column and rebuilt in hash order, so only the order number
    // restores the insertion order.
    std::sort(found.begin(), found.end(), [](const Placed* a, const Placed* b) { return a->order < b->order; });
    std::vector<std::shared_ptr<Annotation>> out;
    out.reserve(found.size());
    for (const Placed* placed : found) out.push_back(placed->annotation);
    return out;
}

}  // namespace kit
