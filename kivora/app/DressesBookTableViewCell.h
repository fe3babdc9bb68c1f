#pragma once
// A row of the contacts book: the player's picture, name and a separator line.
#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

class DressesBookTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "dressesBook_id";
    static constexpr const char* kInterfaceFile = "DressesBookTableViewCell";
    static constexpr double kHeight = 60;

    DressesBookTableViewCell();
    // A queued row, else one loaded from the interface file.
    static std::shared_ptr<DressesBookTableViewCell> cellWithTableView(ui::TableView& tableView);

    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& nameLabel() const { return *nameLabel_; }
    ui::View& cellLine() const { return *cellLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> cellLine_;
};
