#pragma once
// The head of one section of the hub's score tab: the section's picture and title, the title in
// the section's colour. Sections 0 to 5: goals, assists, saves, yellow cards, red cards, own goals.
#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class DressesScoreSectionTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DresseScoreSectionCell_id";
    static constexpr const char* kInterfaceFile = "DressesScoreSectionTableViewCell";
    static constexpr double kHeight = 30;

    DressesScoreSectionTableViewCell();
    ~DressesScoreSectionTableViewCell() override;

    // A queued head of the table, else the last object of the interface file.
    static std::shared_ptr<DressesScoreSectionTableViewCell> cellWithTabelView(ui::TableView& tableView);

    int section() const { return section_; }
    void setSection(int section);

    ui::ImageView* iconImageView() const { return iconImageView_.get(); }
    ui::Label* sectionNameLable() const { return sectionNameLable_.get(); }

private:
    void buildInterfaceFileViews();
    void changeUI();

    int section_ = 0;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> sectionNameLable_;
};
