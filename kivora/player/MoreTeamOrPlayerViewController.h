#pragma once
// The full recommended list of the find page: the recommended teams or players beyond the first
// three the find page shows, as recommended rows (from label and follow button). A row's follow
// button follows at once (the find page's follow, no login check); a tap opens the team or player
// page for a signed-in user. The page shares the find page's list record, so a mark set here
// shows there too; a follow change on a page opened from here marks the row opened last.
#include <memory>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/team/FindPlayerTableViewCellDelegate.h"
#include "kivora/team/FindTeamTableViewCellDelegate.h"
#include "kivora/team/RecommendedFollow.h"
#include "ui/TableView.h"

class KivoraRequestController;
class ModelUser;

class MoreTeamOrPlayerViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public FindTeamTableViewCellDelegate,
                                       public FindPlayerTableViewCellDelegate {
public:
    static constexpr const char* kInterfaceFile = "MoreTeamOrPlayerViewController";
    static constexpr const char* kTeamsTitle = "推荐球队";
    static constexpr const char* kPlayersTitle = "推荐球员";
    static constexpr const char* kTeamsEvent = "37";
    static constexpr const char* kPlayersEvent = "34";
    static constexpr std::int32_t kTeamPageSource = 4;
    static constexpr std::int32_t kPlayerPageSource = 1;
    // The find page shows this many itself.
    static constexpr std::size_t kShownElsewhere = 3;

    MoreTeamOrPlayerViewController();
    ~MoreTeamOrPlayerViewController() override;

    // Entry: the find page's last discover answer, and teams (YES) or players (NO).
    std::shared_ptr<FindTeamListModel> teamListModel;
    bool isTeam = true;

    void viewDidLoad() override;
    ui::TableView* tableView() const { return table_.get(); }
    const std::string& serverResult() const { return serverResult_; }
    int lastOpened() const { return lastOpened_; }
    int followsRunning() const { return follows_.running(); }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void followTeam(const std::string& teamId) override;
    void returnTeamRowNum(int rowNum) override;
    void attentionPlayerClick(const std::string& userId) override;
    void returnRowNum(int rowNum) override;

    void setAttention();
    void cancleAttention();
    void showLogin();

private:
    std::shared_ptr<MoreTeamOrPlayerViewController> self();
    // The entry at `index`, if the list holds it.
    FindTeamListModel::Row* entry(int index);
    void mark(int index, int isFollow);
    void follow(const std::string& id);

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ModelUser> user_;
    std::shared_ptr<KivoraRequestController> request_;
    RecommendedFollow follows_;
    std::string serverResult_;
    int lastOpened_ = 0;
    base::NotificationCenter::Token followed_, unfollowed_;
};
