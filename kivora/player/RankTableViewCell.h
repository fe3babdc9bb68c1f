#pragma once
// One row of a ranking: the place badge, the picture, the name, a second line (members and area of
// a team, the area of a player) and the value of the measure shown. A row without its record (a
// stale table asking past a refilled list) shows empty texts. Main thread only.
#include <memory>
#include <string>

#include "kivora/model/DiscoverRecords.h"
#include "ui/Color.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class RankTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RankTableViewCellID";
    static constexpr const char* kInterfaceFile = "RankTableViewCell";
    static constexpr double kHeight = 70;
    static constexpr const char* kTeamPlaceholder = "icon_team_nil";
    static constexpr const char* kPlayerPlaceholder = "icon_empty_team";
    static constexpr const char* kMembersSuffix = "人";
    static constexpr const char* kSeparator = "  |  ";
    static constexpr ui::Color kFirstColor = ui::Color::rgb(236, 84, 64);
    static constexpr ui::Color kSecondColor = ui::Color::rgb(255, 189, 46);
    static constexpr ui::Color kThirdColor = ui::Color::rgb(81, 193, 98);

    RankTableViewCell();
    ~RankTableViewCell() override;

    // A queued row of the table, else the interface file's row; no selection style.
    static std::shared_ptr<RankTableViewCell> cellWithTabelView(ui::TableView& tableView);

    // The badge of row `index` (shown as index + 1), and the category and class the fill reads.
    void setCellSubviews(int index, int type, int classes);
    void setTeamModel(std::shared_ptr<const RankTeamModel> team);
    void setPlayerModel(std::shared_ptr<const RankPlayerModel> player);

    // "18场", "3球", "35" or "4次": the measure of a category, with its unit for the class.
    static std::string measureText(int value, int category, bool players);
    // The unit alone: "场", "球", "" (teams) or "次" (players).
    static std::string unitOf(int category, bool players);

    ui::Label* rankLabel() const { return rankLabel_.get(); }
    ui::ImageView* iconImageView() const { return iconImageView_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* placeLabel() const { return placeLabel_.get(); }
    ui::Label* sessonsLabel() const { return sessonsLabel_.get(); }
    int currenType() const { return currenType_; }
    int currenClass() const { return currenClass_; }

private:
    void buildInterfaceFileViews();

    std::shared_ptr<const RankTeamModel> teamModel_;
    std::shared_ptr<const RankPlayerModel> playerModel_;
    int currenType_ = 0;
    int currenClass_ = 0;
    std::shared_ptr<ui::Label> rankLabel_, nameLabel_, placeLabel_, sessonsLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
};
