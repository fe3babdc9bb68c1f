#include "ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace ui {

namespace {

double sane(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// The layout in the scroll direction's own terms: "along" runs across a line, "down" from line
// to line; a vertical layout's along is x, a horizontal one's is y.
struct Axis {
    bool vertical;
    double along(Size s) const { return vertical ? s.width : s.height; }
    double down(Size s) const { return vertical ? s.height : s.width; }
    Rect rect(double along, double down, double alongSize, double downSize) const {
        return vertical ? Rect{along, down, alongSize, downSize} : Rect{down, along, downSize, alongSize};
    }
};

}  // namespace

void CollectionViewFlowLayout::prepare(CollectionView& view, const std::vector<int>& counts) {
    auto dg = view.delegate();
    const Axis axis{direction_ == CollectionViewScrollDirection::Vertical};
    const Size bounds = view.bounds().size;
    const double extent = axis.along(bounds);
    frames_.assign(counts.size(), {});
    lines_.assign(counts.size(), {});
    double cursor = 0;  // in the down direction
    for (std::size_t si = 0; si < counts.size(); ++si) {
        const int s = static_cast<int>(si);
        const EdgeInsets in = (dg ? dg->insetForSection(view, *this, s) : std::nullopt).value_or(sectionInset_);
        const double lineGap = sane((dg ? dg->minimumLineSpacingForSection(view, *this, s) : std::nullopt).value_or(lineSpacing_));
        const double itemGap =
            sane((dg ? dg->minimumInteritemSpacingForSection(view, *this, s) : std::nullopt).value_or(interitemSpacing_));
        const double startAlong = axis.vertical ? in.left : in.top;
        const double endAlong = extent - (axis.vertical ? in.right : in.bottom);
        const double room = std::max(0.0, endAlong - startAlong);
        cursor += axis.vertical ? in.top : in.left;

        std::vector<Size> sizes(static_cast<std::size_t>(counts[si]));
        for (int i = 0; i < counts[si]; ++i) {
            Size sz = (dg ? dg->sizeForItem(view, *this, {s, i}) : std::nullopt).value_or(itemSize_);
            sizes[static_cast<std::size_t>(i)] = {sane(sz.width), sane(sz.height)};
        }
        auto& frames = frames_[si];
        frames.resize(sizes.size());
        std::size_t i = 0;
        bool firstLine = true;
        double spreadGap = itemGap;  // the spacing the full line before took
        while (i < sizes.size()) {
            // Gather a line: at least one item, then as many more as fit.
            std::size_t end = i + 1;
            double used = axis.along(sizes[i]);
            while (end < sizes.size() && used + itemGap + axis.along(sizes[end]) <= room + 1e-9) {
                used += itemGap + axis.along(sizes[end]);
                ++end;
            }
            if (!firstLine) cursor += lineGap;
            firstLine = false;
            double thickness = 0;
            for (std::size_t k = i; k < end; ++k) thickness = std::max(thickness, axis.down(sizes[k]));
            const std::size_t n = end - i;
            const bool lastLine = end == sizes.size();
            // A full line spreads its items to both insets; the last one keeps the spacing of the
            // line before it, so that a grid's short last row stays on the grid's columns.
            double gap = spreadGap;
            if (!lastLine && n > 1) gap = spreadGap = itemGap + (room - used) / static_cast<double>(n - 1);
            if (lastLine && used + (gap - itemGap) * static_cast<double>(n - 1) > room + 1e-9) gap = itemGap;
            double along = startAlong;
            for (std::size_t k = i; k < end; ++k) {
                const double a = axis.along(sizes[k]), d = axis.down(sizes[k]);
                frames[k] = axis.rect(along, cursor + (thickness - d) / 2, a, d);
                along += a + gap;
            }
            lines_[si].push_back({i, end, cursor, cursor + thickness});
            cursor += thickness;
            i = end;
        }
        cursor += axis.vertical ? in.bottom : in.right;
    }
    contentSize_ = axis.vertical ? Size{bounds.width, cursor} : Size{cursor, bounds.height};
}

Rect CollectionViewFlowLayout::frameForItem(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(frames_.size())) return {};
    const auto& frames = frames_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<int>(frames.size())) return {};
    return frames[static_cast<std::size_t>(ip.row)];
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const Rect& rect) const {
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    const double from = vertical ? rect.minY() : rect.minX();
    const double to = vertical ? rect.maxY() : rect.maxX();
    std::vector<IndexPath> out;
    for (std::size_t s = 0; s < frames_.size(); ++s) {
        const auto& lines = lines_[s];
        auto line = std::partition_point(lines.begin(), lines.end(), [&](const Line& l) { return l.to <= from; });
        for (; line != lines.end() && line->from < to; ++line)
            for (std::size_t i = line->first; i < line->end; ++i)
                if (frames_[s][i].intersects(rect)) out.push_back({static_cast<int>(s), static_cast<int>(i)});
    }
    return out;
}

}  // namespace ui
