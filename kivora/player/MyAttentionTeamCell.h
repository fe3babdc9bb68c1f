#pragma once
// A followed team on the follows page: round logo, name, member count, area and the button that
// opens a chat with the captain. Built in code, 80 points high, reused under "TEAM".
#include <memory>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/model/AttentionRecords.h"
#include "ui/Color.h"

class AttentionTeamCellDelegate;
namespace ui {
class Button;
class ImageView;
class TableView;
class Label;
}  // namespace ui

class MyAttentionTeamCell : public BaseTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TEAM";
    static constexpr const char* kPlaceholder = "icon_team_nil";
    static constexpr const char* kContact = "联系队长";
    static constexpr double kHeight = 80;
    static constexpr ui::Color kRowColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kLineColor = ui::Color::rgb(90, 90, 90);
    static constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);

    MyAttentionTeamCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    // A queued row of the table, else a new one.
    static std::shared_ptr<MyAttentionTeamCell> cellWithTableView(ui::TableView& tableView);

    void configModel(const MyAttentionTeamModel& team);
    // The bare area name of an id of the local area tree; empty when unknown.
    static std::string areaName(std::int64_t areaId);

    std::weak_ptr<AttentionTeamCellDelegate> delegate;
    const MyAttentionTeamModel& model() const { return model_; }
    ui::ImageView& iconImageView() const { return *icon_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::Label& numberLabel() const { return *number_; }
    ui::Label& locationLabel() const { return *location_; }
    ui::Button& contactButton() const { return *contact_; }

private:
    MyAttentionTeamModel model_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> name_, number_, location_;
    std::shared_ptr<ui::Button> contact_;
};
