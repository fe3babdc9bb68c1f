#pragma once
// The drawer of the user's teams that slides in from the left over the whole screen: a 250-point
// panel listing the teams, a button for the full team list, one for creating a team, and an area
// beside the panel that closes it. A tap on a team makes it the main team. The drawer never
// pushes a screen: it reports each exit to its owner, who places it and slides it in.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/team/KivoraDrawerProtocol.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class View;
}  // namespace ui
class KivoraProgressHud;
class KivoraTeamManager;

class KivoraBriefAllTeamListViewController : public ui::ViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    static constexpr double kPanelWidth = 250;
    static constexpr double kHeaderHeight = 100;
    static constexpr double kRowHeight = 60;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kAllTeamsSlideDuration = 0.2;
    static constexpr const char* kNoTeams = "请到列表中添加球队";

    KivoraBriefAllTeamListViewController();
    ~KivoraBriefAllTeamListViewController() override;

    // The user, as decimal text.
    const std::string& userID() const { return userID_; }
    void setUserID(std::string userID) { userID_ = std::move(userID); }
    std::shared_ptr<KivoraDrawerProtocol> drawerProtocol() const { return drawer_.lock(); }
    void setDrawerProtocol(std::weak_ptr<KivoraDrawerProtocol> drawer) { drawer_ = std::move(drawer); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The main team the rows mark.
    std::int64_t currentTeamId() const { return currentTeamId_; }
    // The loaded memberships; a failed load keeps the last list.
    const KivoraTeamManager& teamManager() const { return *teamManager_; }
    // Loads the user's teams in the background and shows them.
    void receiveAllTeamList();

    // Exits.
    void createTeamClicked();
    void allTeamListBtnClicked();
    void backViewClicked();

    ui::TableView* tableView() const { return table_.get(); }
    ui::View* gestureAreaView() const { return closeArea_.get(); }
    ui::Button* allTeamDetailBtn() const { return allTeams_.get(); }
    ui::View* createTeamBtnView() const { return createTeam_.get(); }

    // The list.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void setUpSubViews();
    void slideOut(double duration, void (KivoraDrawerProtocol::*report)());
    void switchMainTeam(std::int64_t teamId);

    std::string userID_;
    std::weak_ptr<KivoraDrawerProtocol> drawer_;
    std::int64_t currentTeamId_ = 0;
    std::shared_ptr<KivoraTeamManager> teamManager_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::View> closeArea_;
    std::shared_ptr<ui::Button> allTeams_;
    std::shared_ptr<ui::View> createTeam_;
};
