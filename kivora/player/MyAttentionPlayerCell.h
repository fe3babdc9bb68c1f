#pragma once
// A followed player on the follows page: picture, name, gender badge with the age on it, position
// badge and area. Built in code, 80 points high, reused under "PLAYER". The age is taken from the
// wall clock when the row is filled.
#include <memory>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/model/AttentionRecords.h"

namespace ui {
class ImageView;
class TableView;
class Label;
}  // namespace ui

class MyAttentionPlayerCell : public BaseTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PLAYER";
    static constexpr const char* kPlaceholder = "icon_empty_team";
    static constexpr const char* kMaleImage = "bg_sex_nan.png";
    static constexpr const char* kFemaleImage = "bg_sex_nv.png";
    static constexpr const char* kUnknownAge = "0";

    MyAttentionPlayerCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    static std::shared_ptr<MyAttentionPlayerCell> cellWithTableView(ui::TableView& tableView);

    void configModel(const MyAttentionPlayerModel& player);
    // Whole years from the server's birthday text to now; "0" when it reads as no date.
    static std::string ageText(const std::string& birthday);

    ui::ImageView& iconImageView() const { return *icon_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::ImageView& sexImageView() const { return *sex_; }
    ui::Label& userageLabel() const { return *age_; }
    ui::ImageView& pitchpositionImageView() const { return *position_; }
    ui::Label& locationLabel() const { return *location_; }

private:
    std::shared_ptr<ui::ImageView> icon_, sex_, position_;
    std::shared_ptr<ui::Label> name_, age_, location_;
};
