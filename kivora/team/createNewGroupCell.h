#pragma once
// A row of the member picker: the member's avatar and name with a tick that shows whether the
// member is marked (a negative usersId). Built in code, 50 points high. Main thread only.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class PlayerListModel;
namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class createNewGroupCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 50;
    static constexpr const char* kSelectedImage = "icon_select";
    static constexpr const char* kUnselectedImage = "icon_noselect";
    static constexpr const char* kPlaceholderImage = "icon_empty_team";

    // `type` is kept for the owner; it changes nothing visible.
    createNewGroupCell(ui::TableViewCellStyle style, std::string reuseIdentifier, int type);
    // A queued row of `reuseIdentifier`, else a new one of `type`.
    static std::shared_ptr<createNewGroupCell> cellWithTableView(ui::TableView& tableView,
                                                                const std::string& reuseIdentifier, int type);

    void config1(const std::shared_ptr<PlayerListModel>& member);

    int type() const { return type_; }
    const std::shared_ptr<PlayerListModel>& member() const { return member_; }
    ui::ImageView& avatarImageView() const { return *avatar_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::ImageView& tickImageView() const { return *tick_; }

    void layoutSubviews() override;

private:
    int type_ = 0;
    std::shared_ptr<PlayerListModel> member_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::ImageView> tick_;
};
