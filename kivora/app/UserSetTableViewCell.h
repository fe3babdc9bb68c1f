#pragma once
// A row of the settings list: an icon from the application's images and a name.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class UserSetTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UserSetTableViewCell_id";
    static constexpr const char* kInterfaceFile = "UserSetTableViewCell";
    static constexpr double kHeight = 44;

    UserSetTableViewCell();
    // A queued row, else one loaded from the interface file.
    static std::shared_ptr<UserSetTableViewCell> cellWithTableView(ui::TableView& tableView);

    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& cellNameLabel() const { return *cellNameLabel_; }

    const std::string& iconImageStr() const { return iconImageStr_; }
    void setIconImageStr(const std::string& name);
    const std::string& cellNameStr() const { return cellNameStr_; }
    void setCellNameStr(const std::string& name);

    void layoutSubviews() override;

private:
    std::string iconImageStr_;
    std::string cellNameStr_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> cellNameLabel_;
};
