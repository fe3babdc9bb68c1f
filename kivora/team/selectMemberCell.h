#pragma once
// A row of a group notice's member panel: the group member's avatar and name with a tick that
// shows whether the member is picked (a negative usersId). The row only reads the sign; its owner
// flips it. Built in code, 50 points high. Main thread only.
#include <memory>
#include <string>

#include "kivora/model/GroupRecords.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class selectMemberCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 50;
    static constexpr const char* kReuseIdentifier = "MemberID";
    static constexpr const char* kSelectedImage = "icon_select";
    static constexpr const char* kUnselectedImage = "icon_noselect";
    static constexpr const char* kPlaceholderImage = "icon_empty_team";

    selectMemberCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    // A queued row of `reuseIdentifier`, else a new one.
    static std::shared_ptr<selectMemberCell> cellWithTableView(ui::TableView& tableView,
                                                              const std::string& reuseIdentifier = kReuseIdentifier);

    // Keeps a copy of the member as shown.
    void config(const memberModel& member);

    const memberModel& member() const { return member_; }
    ui::ImageView& headImageView() const { return *avatar_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::ImageView& selectImage() const { return *tick_; }

    void layoutSubviews() override;

private:
    memberModel member_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::ImageView> tick_;
};
