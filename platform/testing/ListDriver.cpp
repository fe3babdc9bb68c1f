/*
 * Turns list gestures into touches for the shared touch dispatcher and then reads the views to
 * learn what came of them. Points start out in a view's own coordinates and are converted to those
 * of the root view, where each touch begins. The row methods refuse a row outside its section,
 * scroll without animation so that a cell exists, then tap or swipe that cell. Collection items
 * and text look-ups work only with cells that are already there. Nothing here moves the clock, so
 * a glide or an animation is left for the caller to run out.
 */
#include "testing/ListDriver.h"

#include <functional>

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"

namespace uitest {

namespace {

using ui::Point;

// Gives an owning pointer, so the root stays alive while a touch is under way. It is null when no
// shared_ptr owns the root, which the callers check first.
std::shared_ptr<ui::View> rootOf(ui::View& view) {
    return std::static_pointer_cast<ui::View>(view.rootView()->weak_from_this().lock());
}

// Searches depth first and compares whole texts, so "row" does not match "row 3". A hidden child
// is skipped with all that is under it.
bool showsText(ui::View& view, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->isHidden() && label->text() == text) return true;
    if (auto* button = dynamic_cast<ui::Button*>(&view); button && !button->isHidden() && button->currentTitle() == text)
        return true;
    for (const auto& child : view.subviews())
        if (!child->isHidden() && showsText(*child, text)) return true;
    return false;
}

// A straight finger move from `from` to `to` (root coordinates), with a still finger at the end
// unless it lifts while moving.
// `afterMove` runs after each move.
void stroke(ui::View& root, Point from, Point to, int steps, bool liftMoving,
            const std::function<void()>& afterMove = {}) {
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(root, from);
    // Zero or negative counts become one move, which also keeps the division below valid.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps k is 0.25, 0.5, 0.75 and 1, so the last move lands on `to`.
        const double k = static_cast<double>(i) / steps;
        dispatcher.touchMoved(touch, from + (to - from) * k);
        if (afterMove) afterMove();
    }
    if (!liftMoving) dispatcher.touchMoved(touch, to);
    dispatcher.touchEnded(touch);
}

}  // namespace

ui::View* ListDriver::tapAt(ui::View& view, Point inView) {
    auto root = rootOf(view);
    if (!root) return nullptr;
    const Point p = view.convertPointTo(inView, nullptr);
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(*root, p);
    // Read before the touch ends, since the lift can run an action that changes the views.
    ui::View* hit = touch->view();
    dispatcher.touchEnded(touch);
    return hit;
}

void ListDriver::scrollTo(ui::ScrollView& view, Point offset, bool animated) { view.setContentOffset(offset, animated); }

bool ListDriver::drag(ui::ScrollView& view, Point translation, int steps, bool fling) {
    auto root = rootOf(view);
    if (!root) return false;
    root->layoutIfNeeded();
    const Point centre = view.bounds().center();
    const Point from = view.convertPointTo(centre, nullptr);
    // Both ends are converted, so the path turns with the view: in a view turned a quarter to the
    // left, (0, -100) becomes 100 to the left on screen.
    const Point to = view.convertPointTo(centre + translation, nullptr);
    bool dragged = false;
    // Sampled while the finger is still down and kept once true, so it does not matter at which
    // move the drag was taken up.
    stroke(*root, from, to, steps, fling, [&] { dragged = dragged || view.isDragging(); });
    return dragged;
}

bool ListDriver::selectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (table.numberOfRowsInSection(indexPath.section) <= indexPath.row || indexPath.row < 0) return false;
    // Without animation the offset is final at once, and the next line can ask for the cell.
    table.scrollToRow(indexPath, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(indexPath);
    if (!cell) return false;
    ui::View* hit = tapAt(*cell, cell->bounds().center());
    return hit && hit->isDescendantOf(cell.get());
}

bool ListDriver::swipeRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (table.numberOfRowsInSection(indexPath.section) <= indexPath.row || indexPath.row < 0) return false;
    table.scrollToRow(indexPath, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(indexPath);
    auto root = rootOf(table);
    if (!cell || !root) return false;
    const ui::Rect b = cell->bounds();
    const Point from = cell->convertPointTo({b.width() * 0.8, b.midY()}, nullptr);
    // In a cell 320 wide the finger goes from x = 256 to 136, in six moves of 20, and lifts while
    // moving.
    const Point to = cell->convertPointTo({b.width() * 0.8 - 120, b.midY()}, nullptr);
    stroke(*root, from, to, 6, true);
    // The row is left open with its button showing, which is what swipeToDelete goes on from.
    return cell->deleteConfirmationButton() != nullptr;
}

bool ListDriver::swipeToDelete(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!swipeRow(table, indexPath)) return false;
    auto cell = table.cellForRowAtIndexPath(indexPath);
    ui::Button* button = cell ? cell->deleteConfirmationButton() : nullptr;
    if (!button) return false;
    // The button needs its final frame before its centre is worked out.
    cell->layoutIfNeeded();
    ui::View* hit = tapAt(*button, button->bounds().center());
    // Only the addresses are compared. True means that the tap landed on the button itself, not
    // that the data source dropped the row.
    return hit == button;
}

std::shared_ptr<ui::TableViewCell> ListDriver::findCell(ui::TableView& table, const std::string& text) {
    for (auto& cell : table.visibleCells())
        if (showsText(*cell, text)) return cell;
    return nullptr;
}

bool ListDriver::selectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // There is no scroll first, so an item without a cell gives false.
    auto cell = view.cellForItemAtIndexPath(indexPath);
    if (!cell) return false;
    ui::View* hit = tapAt(*cell, cell->bounds().center());
    return hit && hit->isDescendantOf(cell.get());
}

std::shared_ptr<ui::CollectionViewCell> ListDriver::findCell(ui::CollectionView& view, const std::string& text) {
    for (auto& cell : view.visibleCells())
        if (showsText(*cell, text)) return cell;
    return nullptr;
}

}  // namespace uitest
