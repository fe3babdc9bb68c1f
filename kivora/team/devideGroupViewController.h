#pragma once
// The member groups of one team, as the group-SMS sheets open them: one row per group with the
// member count the server states. A row opens the group editor; "新建" reloads the team's members
// of the current year and lets the user mark the first members of a new group in the member
// picker. The groups are read again every time the screen appears, so the editor's changes show
// when it closes. Both loads block the main thread without an overlay (the lists are small).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/team/MemberPicker.h"
#include "ui/TableView.h"

class KivoraRequestController;
struct groupModel;

class devideGroupViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public MemberPickerOwner {
public:
    static constexpr const char* kTitle = "编辑分组";
    static constexpr const char* kNewTitle = "新建";
    static constexpr const char* kNewGroupTitle = "新建分组";
    static constexpr const char* kNoPlayerChosen = "您还没有选择球员";
    static constexpr const char* kPickerReuseIdentifier = "MemberID";
    static constexpr int kPickerCellType = 0;

    using Groups = std::vector<std::shared_ptr<groupModel>>;
    using Members = MemberPicker::Members;

    // Entry: the team, and the match whose SMS sheet opened the screen (sent with the list only).
    std::int64_t teamID = 0;
    std::int64_t matchID = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Blocking loads: the groups, and a new list of the team's members of this calendar year. A
    // failed load keeps what was there and says so. True when the members arrived.
    void loadGroups();
    bool loadMembers();
    // The groups of a list reply, or nothing when it did not come, is no object holding "status",
    // is refused or carries "datas" that is no list; a reply without "datas" has none. Elements
    // of "datas" that are not objects are left out, as are such elements of a group's items.
    static std::optional<Groups> groupsFromReply(const nlohmann::json* reply);

    // "新建": the members again (so nobody is marked), then the picker.
    void newGroupClicked();
    void openEditor(const std::shared_ptr<groupModel>& group);

    const Groups& groups() const { return groups_; }
    const ListLoader& loader() const { return groupsLoader_; }
    const ListLoader& membersLoader() const { return membersLoader_; }
    const Members& members() const { return members_; }
    ui::TableView* groupTableView() const { return table_.get(); }
    MemberPicker* picker() const { return picker_.get(); }

    void memberPickerConfirmed() override;
    void memberPickerCancelled() override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    KivoraRequestController& requestController();
    bool showsFailureRow() const;

    std::shared_ptr<KivoraRequestController> request_;
    Groups groups_;
    Members members_;
    ListLoader groupsLoader_, membersLoader_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<MemberPicker> picker_;
};
