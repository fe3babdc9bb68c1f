#pragma once
// Drives scroll, table and collection views as a finger would: drags through the touch
// dispatcher (so the scroll view's delegate hears will-begin-dragging, did-scroll, did-end-dragging
// and, after the deceleration time on the run-loop clock, did-end-decelerating), row taps through
// hit testing, the swipe that reveals a row's delete button and the tap on it, and look-ups of
// visible cells by the text they show.
#include <memory>
#include <string>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {
class CollectionView;
class CollectionViewCell;
class ScrollView;
class TableView;
class TableViewCell;
class View;
}  // namespace ui

namespace uitest {

class ListDriver {
public:
    // Sets the offset as code would.
    static void scrollTo(ui::ScrollView& view, ui::Point offset, bool animated = false);
    // A finger put down in the middle of the view, moved by `translation` (the view's own axes)
    // in `steps` even moves and lifted. With `fling` it lifts while moving, so the content glides
    // on; without, it stops first. True when the scroll view took the drag.
    static bool drag(ui::ScrollView& view, ui::Point translation, int steps = 10, bool fling = true);

    // Brings the row into view and taps it; true when the tap landed on the row's cell.
    static bool selectRow(ui::TableView& table, const ui::IndexPath& indexPath);
    // A left swipe across the row; true when it revealed the delete button.
    static bool swipeRow(ui::TableView& table, const ui::IndexPath& indexPath);
    // The swipe, then a tap on the delete button; true when the button was there and tapped.
    static bool swipeToDelete(ui::TableView& table, const ui::IndexPath& indexPath);
    // The first visible cell with a label or button inside showing exactly `text`.
    static std::shared_ptr<ui::TableViewCell> findCell(ui::TableView& table, const std::string& text);

    // Brings nothing into view: taps the item when it is visible; true when the tap landed on it.
    static bool selectItem(ui::CollectionView& view, const ui::IndexPath& indexPath);
    static std::shared_ptr<ui::CollectionViewCell> findCell(ui::CollectionView& view, const std::string& text);

private:
    // A tap at `inView` (the view's coordinates) through hit testing; the view that took it.
    static ui::View* tapAt(ui::View& view, ui::Point inView);
};

}  // namespace uitest
