#pragma once
// The row of one found team: logo, name, member count and area; a recommended row (section type 0)
// also shows where the recommendation comes from and a follow button. The row only marks the
// button and tells its delegate; it never talks to the server. Rows are reused between
// recommended, nearby and search positions, so every fill sets each view it uses. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kivora/model/DiscoverRecords.h"
#include "kivora/team/FindTeamTableViewCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui
class ModelSearchTeamInfo;

class FindTeamTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "findTeamCellID";
    static constexpr const char* kInterfaceFile = "FindTeamTableViewCellX";
    static constexpr double kHeight = 80;
    static constexpr const char* kLogoPlaceholder = "icon_team_nil.png";
    static constexpr const char* kFollowImage = "btn_follow";
    static constexpr const char* kFollowedImage = "btn_follow_negative";
    // "球员数：%ld人", "来自：%@", "所在地：%@".
    static constexpr const char* kMemberCountPrefix = "球员数：";
    static constexpr const char* kMemberCountSuffix = "人";
    static constexpr const char* kFromPrefix = "来自：";
    static constexpr const char* kAreaPrefix = "所在地：";
    static constexpr const char* kNoArea = "暂无";

    FindTeamTableViewCell();
    ~FindTeamTableViewCell() override;

    // A queued row of the table, else the last object of the interface file (registered on first use).
    static std::shared_ptr<FindTeamTableViewCell> cellWithTabelView(ui::TableView& tableView);
    // The name of an area of the local area tree; "暂无" for an unknown or unnamed area.
    static std::string areaName(std::int64_t areaId);
    // "所在地：" and that name.
    static std::string areaText(std::int64_t areaId);

    // A discovered team: kept, then shown by setdata (which reads the section type).
    void setTeamModel(std::shared_ptr<FindTeamModel> team);
    const std::shared_ptr<FindTeamModel>& teamModel() const { return teamModel_; }
    void setdata();
    // A searched team, shown without being kept.
    void setUpCell(const ModelSearchTeamInfo& team);

    int sectionType() const { return sectionType_; }
    void setSectionType(int type) { sectionType_ = type; }
    int rowNum() const { return rowNum_; }
    void setRowNum(int row) { rowNum_ = row; }
    void setDelegate(std::weak_ptr<FindTeamTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The follow button's action.
    void attentionBtnClick();

    ui::ImageView* teamIconImageView() const { return teamIconImageView_.get(); }
    ui::Label* teamNameLabel() const { return teamNameLabel_.get(); }
    ui::Button* teamHeadCountBtn() const { return teamHeadCountBtn_.get(); }
    ui::Label* fromLabel() const { return fromLabel_.get(); }
    ui::Label* teamArePlace() const { return teamArePlace_.get(); }
    ui::Button* attentionButton() const { return attentionButton_.get(); }

private:
    void buildInterfaceFileViews();
    void showCommon(const std::string& name, std::int64_t members, const std::string& image, std::int64_t areaId);

    std::shared_ptr<FindTeamModel> teamModel_;
    int sectionType_ = 0;
    int rowNum_ = 0;
    std::weak_ptr<FindTeamTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> teamIconImageView_;
    std::shared_ptr<ui::Label> teamNameLabel_, fromLabel_, teamArePlace_;
    std::shared_ptr<ui::Button> teamHeadCountBtn_, attentionButton_;
};
