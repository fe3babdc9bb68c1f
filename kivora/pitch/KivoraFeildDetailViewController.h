#pragma once
// The pitch detail page "场地详情": the pitch's detail view with a favourite button, a new-game
// button for captains and administrators (the game form opens with this pitch chosen) and, for a
// pitch with a number, a call button that dials after a confirmation. The opener's record is the
// one shown and changed, so its list sees a new favourite state.
#include <memory>

#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewDelegate.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "ui/AlertView.h"

class KivoraFeildDetailView;
class ModelPitch;

class KivoraFeildDetailViewController : public BaseViewController,
                                        public KivoraFeildDetailViewDelegate,
                                        public ui::AlertViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "KivoraFeildDetailViewController";
    static constexpr const char* kTitle = "场地详情";
    static constexpr const char* kAnalyticsPage = "场地详情页面";
    static constexpr const char* kNotCaptain = "只有 队长/管理员 才能创建比赛哦。。";
    static constexpr const char* kConfirmCallTitle = FindFieldTableViewCell::kConfirmCallTitle;
    static constexpr const char* kConfirm = FindFieldTableViewCell::kConfirm;
    static constexpr const char* kCancel = FindFieldTableViewCell::kCancel;

    KivoraFeildDetailViewController();

    // Entry: the pitch to show.
    std::shared_ptr<ModelPitch> pitchModel;

    const std::shared_ptr<KivoraFeildDetailView>& feildDetailView() const { return feildDetailView_; }
    const PitchFavouriteToggle& favourite() const { return favourite_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void calendarBtnClicked() override;
    void phoneBtnClicked() override;
    void collectBtnClicked() override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    std::shared_ptr<KivoraFeildDetailViewController> self();

    std::shared_ptr<KivoraFeildDetailView> feildDetailView_;
    PitchFavouriteToggle favourite_;
};
