#pragma once
// Scrolls a table from its top to its end in steps, as a finger would, laying out its root at each
// stop, after a reload from the top: the walk every list benchmark times.
#include <algorithm>
#include <cstddef>

#include "ui/TableView.h"
#include "ui/View.h"

namespace bench {

// The most rows visible at one stop; `onStop` runs after each stop's layout.
template <class OnStop>
std::size_t scrollTable(ui::View& root, ui::TableView& table, double step, OnStop&& onStop) {
    std::size_t mostVisible = 0;
    table.setContentOffset({0, 0});
    table.reloadData();
    root.layoutIfNeeded();
    const double end = table.maximumContentOffset().y;
    for (double y = 0; y <= end + step; y += step) {
        table.setContentOffset({0, std::min(y, end)});
        root.layoutIfNeeded();
        mostVisible = std::max(mostVisible, table.indexPathsForVisibleRows().size());
        onStop();
    }
    return mostVisible;
}

inline std::size_t scrollTable(ui::View& root, ui::TableView& table, double step) {
    return scrollTable(root, table, step, [] {});
}

}  // namespace bench
