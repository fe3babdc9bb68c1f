#pragma once
// The header row of the team detail page: badge, name, area and home pitch, signature, the follow
// button, the squad's averages and the links to the schedule, the players and the album. Every tap
// goes to the delegate; the row does no server work. Setting the model rebuilds the row from
// scratch, since rows are reused. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "kivora/team/FindTeamHeadTableViewCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui
class WrapperTeamAllInfo;

class FindTeamHeadTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "findteam_id";
    static constexpr double kHeight = 263;
    static constexpr double kBackgroundHeight = 194;
    static constexpr const char* kBackgroundImage = "user_backViewImage";
    static constexpr const char* kBadgePlaceholder = "icon_team_nil";
    static constexpr const char* kNoTeamName = "创建/加入球队";
    static constexpr const char* kFollowImage = "btn_follow";
    static constexpr const char* kFollowingImage = "btn_follow_negative";
    static constexpr const char* kPlayersCaption = "球员(%d)";
    static constexpr int kScheduleTag = 100, kPlayersTag = 101, kAlbumTag = 102;

    FindTeamHeadTableViewCell();
    ~FindTeamHeadTableViewCell() override;

    static std::shared_ptr<FindTeamHeadTableViewCell> cellWithTableView(ui::TableView& tableView);

    const std::shared_ptr<WrapperTeamAllInfo>& teamModel() const { return teamModel_; }
    void setTeamModel(std::shared_ptr<WrapperTeamAllInfo> model);
    std::shared_ptr<FindTeamHeadTableViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FindTeamHeadTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // "%@ | %@" of area and pitch when both are there, the one that is, or nothing.
    static std::string areaAndPitchText(const WrapperTeamAllInfo* model);
    // Members + admins + 1 (the captain, counted even when the reply has no leader).
    static int playersCount(const WrapperTeamAllInfo* model);

    // Actions.
    void btnsJumpClick(ui::Button& button);
    void FindagendaClick();
    void FindplayerClick();
    void FindgalleryClick();
    void attentionTeamClick();

    ui::ImageView* bgImageView() const { return bgImageView_.get(); }
    ui::ImageView* teamIcon() const { return teamIcon_.get(); }
    ui::Label* teamNameLabel() const { return teamNameLabel_.get(); }
    ui::Label* areaAndFeildNameLabel() const { return areaAndFeildNameLabel_.get(); }
    ui::Label* teamSignatureLabel() const { return teamSignatureLabel_.get(); }
    ui::Button* followBtn() const { return followBtn_.get(); }
    // The averages' values: age, span, height, weight.
    ui::Label* averageValue(int column) const { return averages_[column].get(); }
    ui::Label* playersLabel() const { return playersLabel_.get(); }
    ui::Button* linkButton(int tag) const;

private:
    void creatUI();
    void buildAverages(ui::View& strip);
    void buildLinks(ui::View& bar);

    std::shared_ptr<WrapperTeamAllInfo> teamModel_;
    std::weak_ptr<FindTeamHeadTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> bgImageView_, teamIcon_;
    std::shared_ptr<ui::Label> teamNameLabel_, areaAndFeildNameLabel_, teamSignatureLabel_, playersLabel_;
    std::shared_ptr<ui::Button> followBtn_;
    std::array<std::shared_ptr<ui::Label>, 4> averages_;
    std::array<std::shared_ptr<ui::Button>, 3> links_;
};
