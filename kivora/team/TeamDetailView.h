#pragma once
// The team page's statistics block under the card: recruiting and the team's coins, goals, the
// win/tie/loss record as rings and the average activity and appointment-keeping as bars. Details
// behind the goals, the record and the coins are for the viewer's main team only; for any other
// team a tap says so in a toast. Built once from one team reply; no server work. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/team/TeamDetailViewDelegate.h"

namespace ui {
class Label;
}
class KivoraCircleProgressView;
class KivoraProgressBar;
class WrapperTeamAllInfo;

class TeamDetailView : public BaseViewFromXib {
public:
    static constexpr double kHeight = 470;
    static constexpr const char* kGoalsToast = "查看球队净胜球详情\n您需加入此球队后，更换为主球队";
    static constexpr const char* kRecordToast = "查看球队赛程\n您需加入此球队后，更换为主球队";
    static constexpr const char* kCoinsToast = "查看球队队费详情\n您需加入此球队后，更换为主球队";
    static constexpr const char* kCoinsAnalyticsEvent = "1055";
    // The viewer state in which the recruiting row does nothing.
    static constexpr std::int64_t kInertState = 3;

    static std::shared_ptr<TeamDetailView> initTeamDeTailViewWithModel(std::shared_ptr<WrapperTeamAllInfo> model);

    // The rates the panels show, as the view computes them (0 for a zero denominator).
    static float recordShare(std::int64_t count, std::int64_t total);
    static double averageActivity(const WrapperTeamAllInfo& model);
    static double appointmentRate(const WrapperTeamAllInfo& model);
    // "%0.1f%%" of the figure × 100, or of 100 above 1.
    static std::string percentText(double figure);

    std::shared_ptr<TeamDetailViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TeamDetailViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Hidden by the host around its share picture; this view never sets it.
    const std::shared_ptr<ui::View>& editManagerBtnBackView() const { return editManagerBtnBackView_; }
    void setEditManagerBtnBackView(std::shared_ptr<ui::View> view) { editManagerBtnBackView_ = std::move(view); }

    const std::shared_ptr<WrapperTeamAllInfo>& model() const { return model_; }
    ui::View* topGoalsInfoView() const { return topGoalsInfoView_.get(); }
    ui::View* topRecordInfoView() const { return topRecordInfoView_.get(); }
    ui::View* middleTeamInfoBackView() const { return middleTeamInfoBackView_.get(); }
    ui::View* bottomButtonView() const { return bottomButtonView_.get(); }
    // The tap areas of the recruiting row (none for state 3) and the coins row.
    ui::View* recruitArea() const { return recruitArea_.get(); }
    ui::View* coinsArea() const { return coinsArea_.get(); }
    ui::Label* balanceLabel() const { return balanceLabel_.get(); }
    // Win, tie and loss.
    KivoraCircleProgressView* ring(int index) const;
    // Average activity and appointment-keeping.
    KivoraProgressBar* bar(int index) const;
    ui::Label* barValueLabel(int index) const;

    explicit TeamDetailView(const ui::Rect& frame);

private:
    ui::View& addPanel(std::shared_ptr<ui::View>& slot, double y, double height);
    void setUpMiddleTeamManagerView();
    void setupTopGoalsInfoView();
    void setupTopRecordView();
    void setUpBottmButtonViews();
    void sharePlayerTapClick();
    void iconTapClick();
    void jumpToPlayers();
    void jumpToMyGameVeiw();
    // True for the viewer's main team; otherwise shows `toast`.
    bool isMainTeamOr(const char* toast);
    void addTap(ui::View& view, void (TeamDetailView::*action)());

    std::shared_ptr<WrapperTeamAllInfo> model_;
    std::shared_ptr<ui::View> topGoalsInfoView_;
    std::shared_ptr<ui::View> topRecordInfoView_;
    std::shared_ptr<ui::View> middleTeamInfoBackView_;
    std::shared_ptr<ui::View> bottomButtonView_;
    std::shared_ptr<ui::View> editManagerBtnBackView_;
    std::weak_ptr<TeamDetailViewDelegate> delegate_;
    std::shared_ptr<ui::View> recruitArea_;
    std::shared_ptr<ui::View> coinsArea_;
    std::shared_ptr<ui::Label> balanceLabel_;
    std::shared_ptr<KivoraCircleProgressView> rings_[3];
    std::shared_ptr<KivoraProgressBar> bars_[2];
    std::shared_ptr<ui::Label> barValues_[2];
    double nextPanelY_ = 12;
};
