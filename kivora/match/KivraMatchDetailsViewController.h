#pragma once
// The score sheet of a game: both teams' scores and the own team's per-player events, sent in one
// request. On load it fetches the match and fills the shared store with one record per signed-up
// player; a sheet opened to edit (type 2) also gets the recorded events, each on the player of its
// user id, and both recorded scores. The six summary rows open the input page of their kind. The
// store is emptied whenever the sheet leaves its stack and after a successful submission, which
// opens the match-day hub. The requests block the main thread, with no overlay; a failed load
// says so in a toast rather than showing a sheet without events.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class DressesPlayerScoreModel;
class KivoraRequestController;
class ModelMatch;
namespace ui {
class Button;
class Label;
}  // namespace ui

class KivraMatchDetailsViewController : public BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "个人数据";
    static constexpr const char* kCommitTitle = "提交";
    static constexpr const char* kTooManyGoals = "亲,总球数不能超过30哦";
    static constexpr const char* kScoreMissing = "请输入比分";
    static constexpr const char* kGoalsAboveScore = "你的球员总进球数大于你的球队总球数！请修改";
    static constexpr const char* kSuccess = "更新成功";
    static constexpr const char* kNoPlayersTitle = "提示";
    static constexpr const char* kNoPlayers = "该比赛还没有报名球员";
    static constexpr const char* kAlertButton = "ok";
    static constexpr int kHighestScore = 30;
    static constexpr int kEditType = 2;
    static constexpr double kHeaderHeight = 80;

    // Entry: the match; `type` 2 edits a recorded sheet, any other value starts an empty one.
    std::shared_ptr<ModelMatch> matchModel;
    std::int32_t type = 0;

    // The event records of the store, row by row; per row goals, assists, saves, red cards, own
    // goals, yellow cards. All values are texts.
    static nlohmann::json eventRecords(std::int64_t matchId, std::int64_t teamId);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    void commitBtnClick();
    // "changeScore": the own team's score from the goals page.
    void changeMianTeamScoer(const std::string& score);

    const std::string& aScore() const { return aScore_; }
    const std::string& bScore() const { return bScore_; }
    const std::string& resultStr() const { return resultStr_; }
    const std::shared_ptr<ModelMatch>& playerMatchModel() const { return playerMatchModel_; }
    ui::TextField* mainTeamScoreTextField() const { return mainTeamScoreTextField_.get(); }
    ui::TextField* secondTeamScoreTextField() const { return secondTeamScoreTextField_.get(); }
    ui::Label* mainTeamNameLabel() const { return mainTeamNameLabel_.get(); }
    ui::Label* secondTeamNameLabel() const { return secondTeamNameLabel_.get(); }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::Button* commitButton() const { return commitButton_.get(); }
    // The sheet's load: failed when the match or its events did not read.
    const ListLoader& loader() const { return loader_; }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    bool shouldReturn(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

private:
    void setHeadViewData();
    void setUpTableView();
    void clippingTextField();
    // Each true when its reply read; `message`: the server's text of a refusal.
    bool creatPlayerBoxScoreModel(std::string& message);
    bool getHistoryPlayersBox(std::string& message);
    void toast(const std::string& text);

    std::string aScore_, bScore_, resultStr_;
    std::shared_ptr<ModelMatch> playerMatchModel_;
    std::vector<std::shared_ptr<DressesPlayerScoreModel>> editeMarr_;
    std::shared_ptr<KivoraRequestController> requestController_;
    ListLoader loader_;
    std::shared_ptr<ui::View> headBackView_;
    std::shared_ptr<ui::Label> mainTeamNameLabel_, secondTeamNameLabel_;
    std::shared_ptr<ui::TextField> mainTeamScoreTextField_, secondTeamScoreTextField_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> commitButton_;
    base::NotificationCenter::Token changeScoreObservation_;
};
