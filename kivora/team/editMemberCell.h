#pragma once
// A row of the group editor's member list: avatar, name and a "删除" button that reports the row's
// member to the delegate, as a current member (config) or as one of a new group (newConfig).
// Built in code, 50 points high. Main thread only.
#include <memory>
#include <string>

#include "kivora/team/deleteCellDelegate.h"
#include "ui/TableViewCell.h"

class PlayerListModel;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class editMemberCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 50;
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kPlaceholderImage = "icon_empty_team";
    // memberType after config and after newConfig.
    static constexpr int kGroupMember = 1;
    static constexpr int kNewMember = 2;

    editMemberCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<editMemberCell> cellWithTableView(ui::TableView& tableView,
                                                            const std::string& reuseIdentifier);

    void config(const std::shared_ptr<PlayerListModel>& member);
    void newConfig(const std::shared_ptr<PlayerListModel>& member);

    std::shared_ptr<deleteCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<deleteCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<PlayerListModel>& member() const { return member_; }
    int memberType() const { return memberType_; }
    ui::ImageView& avatarImageView() const { return *avatar_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::Button& deleteButton() const { return *delete_; }

    void layoutSubviews() override;

private:
    void show(const std::shared_ptr<PlayerListModel>& member, bool isNew);
    void deleteClicked();

    int memberType_ = 0;
    std::shared_ptr<PlayerListModel> member_;
    std::weak_ptr<deleteCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Button> delete_;
};
