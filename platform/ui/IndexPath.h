#pragma once
// A row (or item) within a section of a list; ordered section first, then row.
#include <compare>
#include <string>

namespace ui {

struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section_, int row_) : section(section_), row(row_) {}
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }

    // Collection views call the row an item.
    constexpr int item() const { return row; }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;

    // "[section, row]", for logs and test messages.
    std::string toString() const { return "[" + std::to_string(section) + ", " + std::to_string(row) + "]"; }
};

}  // namespace ui
