#pragma once
// The full recommended list of the find page: the recommended teams or players beyond the first
// three the find page shows, as recommended rows (from label and follow button). So far the page
// lists them; following from its rows comes later.
#include <memory>

#include "kivora/base/BaseViewController.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/team/FindPlayerTableViewCellDelegate.h"
#include "kivora/team/FindTeamTableViewCellDelegate.h"
#include "ui/TableView.h"

class MoreTeamOrPlayerViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public FindTeamTableViewCellDelegate,
                                       public FindPlayerTableViewCellDelegate {
public:
    static constexpr const char* kInterfaceFile = "MoreTeamOrPlayerViewController";
    static constexpr const char* kTeamsTitle = "推荐球队";
    static constexpr const char* kPlayersTitle = "推荐球员";
    // The find page shows this many itself.
    static constexpr std::size_t kShownElsewhere = 3;

    MoreTeamOrPlayerViewController();

    // Entry: the find page's last discover answer, and teams (YES) or players (NO).
    std::shared_ptr<FindTeamListModel> teamListModel;
    bool isTeam = true;

    void viewDidLoad() override;
    ui::TableView* tableView() const { return table_.get(); }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void followTeam(const std::string&) override {}
    void returnTeamRowNum(int) override {}
    void attentionPlayerClick(const std::string&) override {}
    void returnRowNum(int) override {}

private:
    std::shared_ptr<ui::TableView> table_;
};
