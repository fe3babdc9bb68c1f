#pragma once
// Every team of one user. In the current user's own list a row opens the team page, its switch
// makes the team the main team (after a confirmation) and the bar's plus opens the join-or-create
// page; another player's list only shows the rows. The list reloads on every appearance, so it
// is fresh after a team page or a new team; a failed load keeps the rows and says so (with none yet,
// in their place).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

namespace kit {
class RefreshControl;
}
class KivoraProgressHud;
class ModelTeamMembers;
class WrappersTeamMembers;

class AllTeamViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public TweetFind2ViewCelldelegete,
                              public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "所有球队";
    static constexpr const char* kInterfaceFile = "AllTeamViewController";
    static constexpr const char* kPageName = "用户所有球队页面";
    static constexpr const char* kListPath = "apis/team/getMineTeam";
    static constexpr const char* kCreateImage = "icon－newaddteam.png";
    static constexpr const char* kChangeTitle = "提示";
    static constexpr const char* kChangeMessage = "是否更换主球队";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr ui::Color kTableColor = ui::Color::rgb(20, 20, 20);

    AllTeamViewController();
    ~AllTeamViewController() override;

    // Entry: the user, as decimal text.
    std::string userID;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Whether userID, read as an integer, is the stored user's id.
    bool isOwnList() const;
    // The pull-down's action.
    void FindAllTeam();
    // The bar's plus.
    void createTeam();

    // A row's switch: asks before changing the main team.
    void gaibianzhuqiudui(const std::shared_ptr<ModelTeamMembers>& membership) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::vector<std::shared_ptr<ModelTeamMembers>>& allteamarray() const { return allteamarray_; }
    const std::shared_ptr<WrappersTeamMembers>& wrapperteamnumber() const { return wrapperteamnumber_; }
    const std::shared_ptr<ModelTeamMembers>& modelteam() const { return modelteam_; }
    ui::TableView* table() const { return table_.get(); }
    kit::RefreshControl* pullDownControl() const;
    const ListLoader& loader() const { return loader_; }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void received(const ListLoader::Ticket& ticket, const std::string* reply);
    bool showsFailureRow() const;
    void changeMainTeam(std::int64_t teamId);
    void mainTeamChanged(std::int64_t teamId, const std::string& result);
    void startPullDown();

    std::vector<std::shared_ptr<ModelTeamMembers>> allteamarray_;
    std::shared_ptr<WrappersTeamMembers> wrapperteamnumber_;
    std::shared_ptr<ModelTeamMembers> modelteam_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<KivoraProgressHud> changeHud_;
    // A reply to an older load than the last is dropped.
    ListLoader loader_;
};
