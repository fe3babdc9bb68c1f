#pragma once
// Scrolls a table or a grid from its top to its end in steps, as a finger would, laying out its
// root at each stop, after a reload from the top: the walk every list benchmark times.
#include <algorithm>
#include <cstddef>

#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace bench {

// The walk itself: `visible` counts what `list` shows at a stop.
template <class List, class Visible, class OnStop>
std::size_t scrollList(ui::View& root, List& list, double step, Visible&& visible, OnStop&& onStop) {
    std::size_t mostVisible = 0;
    list.setContentOffset({0, 0});
    list.reloadData();
    root.layoutIfNeeded();
    const double end = list.maximumContentOffset().y;
    for (double y = 0; y <= end + step; y += step) {
        list.setContentOffset({0, std::min(y, end)});
        root.layoutIfNeeded();
        mostVisible = std::max(mostVisible, visible());
        onStop();
    }
    return mostVisible;
}

// The most rows visible at one stop; `onStop` runs after each stop's layout.
template <class OnStop>
std::size_t scrollTable(ui::View& root, ui::TableView& table, double step, OnStop&& onStop) {
    return scrollList(root, table, step, [&] { return table.indexPathsForVisibleRows().size(); }, onStop);
}

inline std::size_t scrollTable(ui::View& root, ui::TableView& table, double step) {
    return scrollTable(root, table, step, [] {});
}

// The same walk through a grid: the most items visible at one stop.
template <class OnStop>
std::size_t scrollGrid(ui::View& root, ui::CollectionView& grid, double step, OnStop&& onStop) {
    return scrollList(root, grid, step, [&] { return grid.indexPathsForVisibleItems().size(); }, onStop);
}

}  // namespace bench
