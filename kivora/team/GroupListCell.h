#pragma once
// A row of the group screen: the group's name with the member count the server states, in
// full-width brackets, and a disclosure arrow. Built in code, 47 points high. Main thread only.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

struct groupModel;
namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class GroupListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupListCell";
    static constexpr const char* kArrowImage = "icon_found_right";
    static constexpr double kHeight = 47;

    GroupListCell();
    static std::shared_ptr<GroupListCell> cellWithTableView(ui::TableView& tableView);
    // "name（count）".
    static std::string titleOf(const groupModel& group);

    void setGroup(const groupModel* group);
    ui::Label& titleLabel() const { return *title_; }
    ui::ImageView& arrowImageView() const { return *arrow_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> arrow_;
};
