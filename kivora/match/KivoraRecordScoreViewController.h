#pragma once
// The final score of a game on two wheels of 0 to 15, one per team, sent in one request. Success
// marks the given record scored with both numbers, posts it as "scoreUpdated" and closes 1.5 s
// later; a failure shows its text and leaves the record alone. Nothing in the app opens it yet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/PickerView.h"

class KivoraProgressHud;
class KivoraRequestController;
class ModelMatch;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KivoraRecordScoreViewController : public BaseViewController,
                                        public ui::PickerViewDataSource,
                                        public ui::PickerViewDelegate {
public:
    static constexpr const char* kTitle = "录入比分";
    static constexpr const char* kWarning = "一旦确定，比分将不能修改哦";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kSuccess = "更新成功";
    static constexpr const char* kAnalyticsPage = "比分录入页面";
    static constexpr const char* kTeamPlaceholder = "icon_team_nil.png";
    static constexpr int kHighestScore = 15;
    static constexpr double kRowHeight = 50;
    static constexpr double kCloseDelay = 1.5;

    // Entry: the game.
    std::shared_ptr<ModelMatch> model;

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    std::int32_t teamAScore() const { return teamAScore_; }
    std::int32_t teamBScore() const { return teamBScore_; }
    const std::string& serverResult() const { return serverResult_; }
    ui::PickerView* teamAPicker() const { return teamAPicker_.get(); }
    ui::PickerView* teamBPicker() const { return teamBPicker_.get(); }
    ui::Button* doneButton() const { return doneButton_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // "完成".
    void submit();

    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView&, int component) override;
    std::optional<double> widthForComponent(ui::PickerView&, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    KivoraRecordScoreViewController();

private:
    void setUpTeams();
    void setUpPickers();
    void setUpWarning();
    void setUpDoneButton();
    void submitted(const std::string& result);

    std::vector<std::string> titleArray_;
    std::int32_t teamAScore_ = 0, teamBScore_ = 0;
    std::string serverResult_;
    std::shared_ptr<ui::ImageView> teamALogo_, teamBLogo_;
    std::shared_ptr<ui::PickerView> teamAPicker_, teamBPicker_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraRequestController> requestController_;
};
