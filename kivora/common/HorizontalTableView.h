#pragma once
// A table turned on its side: given the frame it is to cover on screen, it swaps width and height
// about the same centre and turns a quarter counter-clockwise, so its rows follow one another from
// left to right and a row's height is an item's width. It pages by its own length. Rows turn their
// own content a quarter clockwise to stand upright.
#include "ui/TableView.h"

class HorizontalTableView : public ui::TableView {
public:
    HorizontalTableView(const ui::Rect& frame, ui::TableViewStyle style);

    // Turns `content` to stand upright over the whole of a row whose bounds are `rowBounds`.
    static void placeUpright(ui::View& content, const ui::Rect& rowBounds);
};
