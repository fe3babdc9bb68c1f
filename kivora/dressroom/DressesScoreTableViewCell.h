#pragma once
// One player's row in a section of the hub's score tab: avatar, name and the score text, the
// count with the section's unit and, in brackets, the minutes of his events. The record shown is
// the player's first event; its personMarr holds his further ones. Set the section first.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui
class DressesPlayerScoreModel;

class DressesScoreTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DresseScoreCell_Id";
    static constexpr const char* kInterfaceFile = "DressesScoreTableViewCell";
    static constexpr const char* kAvatarPlaceholder = "icon_team_nil";
    static constexpr double kHeight = 50;

    DressesScoreTableViewCell();
    ~DressesScoreTableViewCell() override;

    static std::shared_ptr<DressesScoreTableViewCell> cellWithTabelView(ui::TableView& tableView);

    int section() const { return section_; }
    void setSection(int section);
    const std::shared_ptr<DressesPlayerScoreModel>& dressesPlayerModel() const { return dressesPlayerModel_; }
    void setDressesPlayerModel(std::shared_ptr<DressesPlayerScoreModel> model);

    // The score text of `model` in section `section`: "(minutes) countunit", or "countunit" without minutes.
    static std::string scoreText(const DressesPlayerScoreModel& model, int section);
    // The unit of a section; empty beyond the six.
    static std::string unitOfSection(int section);

    ui::ImageView* iconImageView() const { return iconImageView_.get(); }
    ui::Label* playerNameLabel() const { return playerNameLabel_.get(); }
    ui::Label* scoreBoxLabel() const { return scoreBoxLabel_.get(); }

private:
    void buildInterfaceFileViews();
    void changeUI();
    void setData();

    int section_ = 0;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> playerNameLabel_;
    std::shared_ptr<ui::Label> scoreBoxLabel_;
    std::shared_ptr<DressesPlayerScoreModel> dressesPlayerModel_;
};
