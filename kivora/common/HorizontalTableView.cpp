/*
 * Sets a table up lying on its side, and offers rows the opposite turn that stands their content
 * upright again.
 */
#include "kivora/common/HorizontalTableView.h"

#include <numbers>

HorizontalTableView::HorizontalTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    // Swaps the sides about the same centre, before the turn: {10, 50, 320, 100} becomes {120,
    // -60, 100, 320}, centred on (170, 100) both times.
    setFrame({x + (w - h) / 2, y + (h - w) / 2, h, w});
    setTransform(ui::AffineTransform::rotation(-std::numbers::pi / 2));
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
}

void HorizontalTableView::placeUpright(ui::View& content, const ui::Rect& rowBounds) {
    const double across = rowBounds.width(), along = rowBounds.height();
    content.setTransform(ui::AffineTransform::identity());
    // Sides swapped here too, so the quarter turn below makes the content fill the row exactly.
    content.setBounds({0, 0, along, across});
    content.setCenter({across / 2, along / 2});
    content.setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
}
