#pragma once
// The base of table rows laid out from a 320-point design.
#include <memory>
#include <vector>

#include "ui/TableViewCell.h"

class BaseTableViewCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;

    // The same design scaling as the base screen's.
    static void autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale);
    // Makes each view a circle: clipped, corner radius half its frame width.
    static void setcornerRadius(const std::vector<std::shared_ptr<ui::View>>& views);
};
