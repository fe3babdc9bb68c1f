#pragma once
// Lays the items of a collection view out in lines: across the view for vertical scrolling
// (rows, one under the other), down it for horizontal scrolling (columns, one after the other).
// A line holds as many items as fit between the section's insets at the minimum spacing; full
// lines spread their items to both insets, the section's last line keeps the spacing of the full
// line before it (the minimum when there is none), so a grid's short last row stays on its
// columns, and items are centred across their line. Sizes, insets and spacings come from the collection's
// delegate where it answers, else from the layout's own values.
#include <vector>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout {
public:
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    // Between lines / between items of a line.
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing) { lineSpacing_ = spacing; }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { interitemSpacing_ = spacing; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& insets) { sectionInset_ = insets; }
    CollectionViewScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(CollectionViewScrollDirection direction) { direction_ = direction; }

    // Computes every item's frame for `view`'s current counts and bounds.
    void prepare(CollectionView& view, const std::vector<int>& itemCounts);
    Size contentSize() const { return contentSize_; }
    // Empty for an item that does not exist.
    Rect frameForItem(const IndexPath& indexPath) const;
    // The items whose frames meet `rect`, in index order.
    std::vector<IndexPath> itemsInRect(const Rect& rect) const;

private:
    Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;

    // One line of items: [first, end) of its section, and its extent in the scroll direction.
    struct Line {
        std::size_t first, end;
        double from, to;
    };
    std::vector<std::vector<Rect>> frames_;
    // Lines follow one another in the scroll direction, so a rect finds its own by bisection.
    std::vector<std::vector<Line>> lines_;
    Size contentSize_;
};

}  // namespace ui
