#pragma once
// The detail page of a team, loaded by its id: a table of two rows, the header (badge, name,
// averages, links, follow button) and the record (coins, goals, results). The follow button's
// changes are sent to the server from here; a follow change made from a list that shows follow
// marks tells that list.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/team/FindTeamHeadTableViewCellDelegate.h"
#include "ui/TableView.h"

class KivoraProgressHud;
class KivoraRequestController;
class WrapperTeamAllInfo;

class FindTeamViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public FindTeamHeadTableViewCellDelegate {
public:
    static constexpr const char* kTitle = "球队详情";
    static constexpr const char* kLoadPath = "apis/team/getTeamInfoById";
    static constexpr const char* kLoadFailed = "加载失败";
    static constexpr double kLoadFailedHide = 1.0;
    static constexpr const char* kFollowed = "关注球队成功！";
    static constexpr const char* kUnfollowed = "取消关注球队成功！";
    static constexpr const char* kFollowEvent = "1074";

    FindTeamViewController();
    ~FindTeamViewController() override;

    // Entry: the team, as decimal text.
    std::string teamID;
    // Entry: where it was opened from: 1 a team search or ranking, 2 an invitation in the message
    // centre, 3 the follows page, 4 the find page, a list, a message or a push; 0 elsewhere.
    std::int32_t sourceVC = 0;

    void viewDidLoad() override;

    const std::shared_ptr<WrapperTeamAllInfo>& teamAllInfo() const { return teamAllInfo_; }
    ui::TableView* mainTableView() const { return mainTableView_.get(); }
    // The last follow or unfollow result.
    const std::string& serverResult() const { return serverResult_; }

    // The header's callbacks.
    void FindFollowTeam(const std::string& teamId) override;
    void FindCancleFollowTeam(const std::string& teamId) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void creatUI();
    void netRequest();
    void changeFollow(bool follow, const std::string& teamId);

    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<KivoraProgressHud> followHud_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::string serverResult_;
};
