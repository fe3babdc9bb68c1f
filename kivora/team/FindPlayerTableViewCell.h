#pragma once
// The row of one found player: avatar, name, age on the gender badge, playing position and area;
// a recommended row (section type 0) also shows where the recommendation comes from and a follow
// button. The row only marks the button and tells its delegate. Every fill sets each view it
// uses, so reused rows show the right parts. Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "base/WallClock.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/team/FindPlayerTableViewCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui
class ModelTeamPlayer;
class ModelUser;

class FindPlayerTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "findPlayerCellID";
    static constexpr const char* kInterfaceFile = "FindPlayerTableViewCell";
    static constexpr double kHeight = 80;
    static constexpr const char* kAvatarPlaceholder = "icon_empty_team";
    static constexpr const char* kMaleBadge = "bg_sex_nan.png";
    static constexpr const char* kFemaleBadge = "bg_sex_nv.png";
    static constexpr double kAvatarRadius = 5;

    FindPlayerTableViewCell();
    ~FindPlayerTableViewCell() override;

    // A queued row of the table, else the last object of the interface file (registered on first use).
    static std::shared_ptr<FindPlayerTableViewCell> cellWithTabelView(ui::TableView& tableView);

    // A discovered player: kept, then shown by setdata (which reads the section type). `now`
    // gives the age.
    void setPlayerModel(std::shared_ptr<FindPlayerModel> player,
                        base::Date now = base::now());
    const std::shared_ptr<FindPlayerModel>& playerModel() const { return playerModel_; }
    void setdata(base::Date now = base::now());
    // A searched player (a user record), kept as searchModel.
    void setSearchModel(std::shared_ptr<ModelUser> user, base::Date now = base::now());
    const std::shared_ptr<ModelUser>& searchModel() const { return searchModel_; }

    int sectionType() const { return sectionType_; }
    void setSectionType(int type) { sectionType_ = type; }
    int rowNum() const { return rowNum_; }
    void setRowNum(int row) { rowNum_ = row; }
    void setDelegate(std::weak_ptr<FindPlayerTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The follow button's action.
    void attentionBtnClick();

    ui::ImageView* playerIocnImageView() const { return playerIocnImageView_.get(); }
    ui::Label* plyaerNameLabel() const { return plyaerNameLabel_.get(); }
    ui::Button* playerSexBtn() const { return playerSexBtn_.get(); }
    ui::ImageView* playerPositionImageView() const { return playerPositionImageView_.get(); }
    ui::Label* playerPlaceLabel() const { return playerPlaceLabel_.get(); }
    ui::Button* attentionBtn() const { return attentionBtn_.get(); }
    ui::Label* fromLabel() const { return fromLabel_.get(); }

private:
    void buildInterfaceFileViews();
    void showCommon(const std::string& image, const std::string& name, const std::optional<base::Date>& birthday,
                    std::int64_t gender, std::int64_t areaId, std::int64_t position, base::Date now);

    std::shared_ptr<FindPlayerModel> playerModel_;
    std::shared_ptr<ModelUser> searchModel_;
    int sectionType_ = 0;
    int rowNum_ = 0;
    std::weak_ptr<FindPlayerTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> playerIocnImageView_, playerPositionImageView_;
    std::shared_ptr<ui::Label> plyaerNameLabel_, playerPlaceLabel_, fromLabel_;
    std::shared_ptr<ui::Button> playerSexBtn_, attentionBtn_;
};
