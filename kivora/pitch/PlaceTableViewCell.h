#pragma once
// An item of the pick-up page's pitch strip: the pitch's name, upright and centred, over the
// item's width. Tapping it asks whether to remove the pitch (the page handles the tap).
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class HorizontalTableView;
namespace ui {
class Label;
class TableView;
}  // namespace ui

class PlaceTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFile = "PlaceTableViewCell";
    static constexpr const char* kReuseIdentifier = "PlaceCellID";
    static constexpr double kFontSize = 15;

    PlaceTableViewCell();

    // A queued item of `table`, else one from the interface file.
    static std::shared_ptr<PlaceTableViewCell> cellWithTableView(ui::TableView& table);

    void updateUI(const std::string& name);
    const ui::Label& nameLabel() const { return *name_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> name_;
};
