#pragma once
// A row of the visibility chooser: who may see the post, a line saying what that means, and a
// select button showing the row's tick. The button passes its row to the delegate.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class ReleaseRootTableViewCellDelegate {
public:
    virtual ~ReleaseRootTableViewCellDelegate() = default;
    virtual void reloadRootStatues(int row) = 0;
};

class ReleaseRootTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RootTableViewCell_id";
    static constexpr const char* kInterfaceFile = "ReleaseRootTableViewCell";
    static constexpr double kHeight = 52;

    ReleaseRootTableViewCell();
    static std::shared_ptr<ReleaseRootTableViewCell> cellWithTableView(ui::TableView& tableView);

    // `flag` 1: ticked.
    void setUpCell(const std::string& title, int row, int flag);
    void setDelegate(std::weak_ptr<ReleaseRootTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    void selectBtnClick();

    ui::Label& nameLabel() const { return *nameLabel_; }
    ui::Label& detailLabel() const { return *detailLabel_; }
    ui::Button& selectButton() const { return *selectButton_; }
    bool ticked() const { return flag_ == 1; }

    void layoutSubviews() override;

private:
    int row_ = 0;
    int flag_ = 0;
    std::weak_ptr<ReleaseRootTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::View> rule_;
    std::shared_ptr<ui::Button> selectButton_;
};
