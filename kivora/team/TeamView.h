#pragma once
// The team card. The home-page variant shows the main team's logo and name over a background
// picture that stretches while the page is pulled down, and a strip of three shortcuts below.
#include <memory>

#include "kivora/team/TeamViewDelegate.h"
#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class KivoraIndicator;
class WrapperTeamAllInfo;

class TeamView : public ui::View {
public:
    static constexpr const char* kNoTeamName = "创建/加入球队";
    static constexpr const char* kLogoPlaceholder = "icon_team_nil";
    static constexpr double kStripHeight = 60;
    static constexpr double kLogoSize = 60;
    static constexpr double kLogoTop = 35;

    // Shortcut tags of `titleIndicator`.
    static constexpr int kPlayersTag = 1000;
    static constexpr int kTacticsTag = 1001;
    static constexpr int kFundTag = 1002;

    static std::shared_ptr<TeamView> initMainPageTeamViewWithFrame(const ui::Rect& frame);

    std::shared_ptr<TeamViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TeamViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The shortcut strip; its owner becomes its delegate.
    const std::shared_ptr<KivoraIndicator>& titleIndicator() const { return titleIndicator_; }

    // The main team's logo and name, or the create-or-join state without a team.
    void updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info);
    // Stretches the background picture for a pull-down below -20 points; restores it otherwise.
    void topViewImageSizeAdjustWithOffset(float offset);

    ui::ImageView* backgroundImageView() const { return background_.get(); }
    ui::ImageView* teamLogo() const { return logo_.get(); }
    ui::Label* teamNameLabel() const { return name_.get(); }

    explicit TeamView(const ui::Rect& frame);

private:
    void logoTapped();

    std::weak_ptr<TeamViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<KivoraIndicator> titleIndicator_;
};
