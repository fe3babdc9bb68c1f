#pragma once
// The team card, in two layouts. The home-page card shows the main team's logo and name over a
// background picture that stretches while the page is pulled down, and a strip of three shortcuts
// below. The team-page card shows logo, name, area and home pitch, the signature, four squad
// averages, the captain and up to three managers (which the captain can edit), and a follow or a
// share button. The card does no server work: every tap goes to its delegate. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/team/TeamViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KivoraIndicator;
class WrapperTeamAllInfo;

class TeamView : public BaseViewFromXib {
public:
    static constexpr const char* kNoTeamName = "创建/加入球队";
    static constexpr const char* kLogoPlaceholder = "icon_team_nil";
    static constexpr const char* kPersonPlaceholder = "bg－icon－nil";
    static constexpr const char* kVacantName = "空缺";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kDeleteTitle = "删 除";
    static constexpr double kStripHeight = 60;
    static constexpr double kLogoSize = 60;
    static constexpr double kLogoTop = 35;

    // Shortcut tags of `titleIndicator`.
    static constexpr int kPlayersTag = 1000;
    static constexpr int kTacticsTag = 1001;
    static constexpr int kFundTag = 1002;

    // The team-page card: its fixed part below the signature, and the manager slots' tags.
    static constexpr double kDetailBaseHeight = 270;
    static constexpr int kFilledSlotTag = 1000;
    static constexpr int kVacantSlotTag = 1001;
    static constexpr int kSlotButtonTagBase = 1000;
    static constexpr int kEditPanelTagBase = 10000;
    static constexpr int kSlotCount = 3;
    // Edit mode: the panels slide up after a short pause; on leaving, the overlays shrink away.
    static constexpr double kSlideDelay = 0.1;
    static constexpr double kSlideDuration = 0.15;
    static constexpr double kShrinkDuration = 0.15;
    static constexpr const char* kJoinAnalyticsEvent = "38";

    static std::shared_ptr<TeamView> initMainPageTeamViewWithFrame(const ui::Rect& frame);
    // Keeps the model (it may be null) and builds the team-page card, screen wide and 270 high;
    // its host gives it detailCardHeight.
    static std::shared_ptr<TeamView> initTeamDetailViewWithModel(std::shared_ptr<WrapperTeamAllInfo> model);

    // The signature's height in the system font 13 within `width`.
    static double signatureHeight(const std::string& signature, double width);
    // The team-page card's height: the signature measured at the screen width − 120, plus 270.
    static double detailCardHeight(const WrapperTeamAllInfo* model);

    std::shared_ptr<TeamViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TeamViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The shortcut strip of the home-page card; its owner becomes its delegate.
    const std::shared_ptr<KivoraIndicator>& titleIndicator() const { return titleIndicator_; }

    // The main team's logo and name, or the create-or-join state without a team.
    void updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info);
    // Stretches the background picture for a pull-down below -20 points; restores it otherwise.
    void topViewImageSizeAdjustWithOffset(float offset);

    // Follow-button switches of the team-page card, applied once by its host.
    // YES: the share icon goes and an unselected follow button comes.
    void setIsFromFind(bool isFromFind);
    // YES: the follow button shows the team as followed; NO does nothing.
    void setIsFollow(bool isFollow);
    // YES: the share icon goes and a follow button comes, already selected.
    void setFromAttention(bool fromAttention);
    bool isFromFind() const { return isFromFind_; }
    bool isFollow() const { return isFollow_; }
    bool fromAttention() const { return fromAttention_; }

    const std::shared_ptr<WrapperTeamAllInfo>& model() const { return model_; }
    ui::ImageView* backgroundImageView() const { return bg_.get(); }
    ui::ImageView* teamLogo() const { return teamIcon_.get(); }
    ui::Label* teamNameLabel() const { return nameLabel_.get(); }
    ui::Label* areaLabel() const { return areaLabel_.get(); }
    ui::Label* signatureLabel() const { return signatureLabel_.get(); }
    ui::View* topTeamLogoTopView() const { return topTeamLogoTopView_.get(); }
    ui::View* averageBackView() const { return averageBackView_.get(); }
    ui::View* middleTeamInfoBackView() const { return middleTeamInfoBackView_.get(); }
    ui::ImageView* captainImageView() const { return captainImageView_.get(); }
    // Manager slot 0, 1 or 2; nullptr for any other index.
    ui::ImageView* managerImageView(int index) const;
    ui::View* clearBackView(int index) const;
    ui::View* editManagerBtnBackView() const { return editManagerBtnBackView_.get(); }
    ui::ImageView* editBtnImgView() const { return editBtnImgView_.get(); }
    // Exists exactly while edit mode is on.
    ui::Label* cancelBtnLabel() const { return cancelBtnLabel_.get(); }
    ui::ImageView* teamShareBtnImageView() const { return teamShareBtnImageView_.get(); }
    ui::Button* followBtn() const { return followBtn_.get(); }
    // Prepared for the host; never part of the card's view tree.
    ui::ImageView* applyToJoinButtonImageView() const { return applyToJoinButtonImageView_.get(); }
    // The card makes no coin label; hosts that hide it must expect nothing here.
    ui::Label* coinLabel() const { return coinLabel_.get(); }

    explicit TeamView(const ui::Rect& frame);

private:
    // Home-page card.
    void setUpMainPageSubViews();
    // Team-page card (TeamViewDetailCard.cpp).
    void setUpDetailPageTeamLogoView();
    void setUpAverageUI(double top);
    void setUpShareArea();
    void setUpJoinStateImage(double signatureBottom);
    void addFollowButton(bool selected, void (TeamView::*action)());
    void attentionTeam();
    void attentionTeam1();
    void teamShareBtnClicked();
    void teamStateImageClicked();
    std::string teamIdText() const;
    // Staff strip and edit mode (TeamViewManagers.cpp).
    void setUpMiddleTeamManagerView(double top);
    std::shared_ptr<ui::ImageView> getImageViewAtIndex(int index);
    void editBtnClicked();
    void managerDeleteMaskShow();
    void managerDeleteMaskDismiss();
    void deleteManagerBtnClicked(ui::View& panel);
    void capTainClick();
    void tempUserClick(ui::Button& sender);
    void putPencil();

    void teamClick();
    std::shared_ptr<TeamView> self();

    float viewHeight_ = 0;
    float teamLogoHeight_ = kLogoSize;
    std::shared_ptr<WrapperTeamAllInfo> model_;
    std::shared_ptr<ui::View> topTeamLogoTopView_;
    std::shared_ptr<ui::View> indicatorBackView_;
    std::shared_ptr<ui::View> middleTeamInfoBackView_;
    std::array<std::shared_ptr<ui::ImageView>, kSlotCount> managerImageViews_;
    std::shared_ptr<ui::ImageView> editBtnImgView_;
    std::array<std::shared_ptr<ui::View>, kSlotCount> clearBackViews_;
    std::shared_ptr<ui::Label> cancelBtnLabel_;
    bool dismissing_ = false;
    std::shared_ptr<ui::View> averageBackView_;
    bool isFromFind_ = false;
    bool isFollow_ = false;
    bool fromAttention_ = false;
    std::shared_ptr<ui::View> shareArea_;
    std::shared_ptr<ui::ImageView> teamShareBtnImageView_;
    std::shared_ptr<ui::Button> followBtn_;
    std::shared_ptr<ui::ImageView> applyToJoinButtonImageView_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::weak_ptr<TeamViewDelegate> delegate_;
    std::shared_ptr<KivoraIndicator> titleIndicator_;
    std::shared_ptr<ui::ImageView> bg_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> teamIcon_;
    std::shared_ptr<ui::Label> areaLabel_;
    std::shared_ptr<ui::Label> signatureLabel_;
    std::shared_ptr<ui::ImageView> captainImageView_;
    std::shared_ptr<ui::View> editManagerBtnBackView_;
};
