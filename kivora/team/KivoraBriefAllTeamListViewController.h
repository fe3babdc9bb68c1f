#pragma once
// The drawer of the user's teams that slides in from the left. Its owner places the view and
// slides it in; a tap on a team makes that team the main team.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/team/KivoraDrawerProtocol.h"
#include "ui/ViewController.h"

namespace ui {
class TableView;
class View;
}  // namespace ui
class KivoraRequestController;
class KivoraProgressHud;
class ModelTeamMembers;

class KivoraBriefAllTeamListViewController : public ui::ViewController {
public:
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kAllTeamsSlideDuration = 0.2;

    KivoraBriefAllTeamListViewController();
    ~KivoraBriefAllTeamListViewController() override;

    // The user, as decimal text.
    const std::string& userID() const { return userID_; }
    void setUserID(std::string userID) { userID_ = std::move(userID); }
    std::shared_ptr<KivoraDrawerProtocol> drawerProtocol() const { return drawer_.lock(); }
    void setDrawerProtocol(std::weak_ptr<KivoraDrawerProtocol> drawer) { drawer_ = std::move(drawer); }

    void loadView() override;
    void viewDidLoad() override;

    // The user's teams as last loaded.
    const std::vector<std::shared_ptr<ModelTeamMembers>>& teams() const { return teams_; }
    // Loads the user's teams in the background and shows them.
    void loadTeams();

    // Actions.
    void teamSelectedAtIndex(std::size_t index);
    void outsideTapped();
    void allTeamButtonClicked();
    void creatTeamButtonClicked();

    ui::TableView* tableView() const { return table_.get(); }

private:
    void slideOut(double duration, void (KivoraDrawerProtocol::*report)());
    void switchMainTeam(std::int64_t teamId);

    std::string userID_;
    std::weak_ptr<KivoraDrawerProtocol> drawer_;
    std::shared_ptr<KivoraRequestController> request_;
    std::shared_ptr<KivoraProgressHud> hud_;
    std::vector<std::shared_ptr<ModelTeamMembers>> teams_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<void> tableSource_;
    bool closing_ = false;
};
